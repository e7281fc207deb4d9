/*
 * Tests a root thread that starts its children stage by stage, releases them in the opposite order
 * and spreads system information among them. The children are initialised and added by a hook that
 * runs while the root itself initialises, and the root then moves on to its running phase by
 * itself. Order is checked through a journal shared by all threads and through the captured
 * console, as both outlast the release that empties the thread logs. The information tests commit
 * a change on one thread and wait until the whole tree has seen it.
 */
#include "TmsTestSupport.h"

#include "TMS/SystemInfoDeclaration.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadRepository.h"

#include <memory>
#include <string>
#include <vector>

using namespace TMS;
using namespace TmsTest;

namespace {

const SystemInfoDeclaration kItems[] = {
    { "ProductState", 1, 0, SystemInfoDeclaration::TYPE_UNSIGNED, "0", "4", "0" },
    { "RunMode", 1, 0, SystemInfoDeclaration::TYPE_UNSIGNED, "0", "2", "0" },
    { "MMSState", 1, 0, SystemInfoDeclaration::TYPE_UNSIGNED, "0", "2", "0" },
};

// Lower stages start first and are released last. The order of the entries in a list matters only
// among children of the same stage.
struct ChildSpec {
    const char* name;
    uint8_t stage;
};

// A root with children that it initialises and adds during its own initialisation, as the
// application's root does. Children are declared before the root so that they outlive it.
class SystemThreadTest : public TmsFixture {
protected:
    // Builds the tree and starts it, but does not wait for it. Callers have to wait for the
    // running phase before they look at the children or at the result lists.
    void build(const std::vector<ChildSpec>& specs, bool declareItems = false)
    {
        // The children must exist before the root is initialised, because the hook picks them from
        // this list by index.
        for (size_t i = 0; i < specs.size(); ++i)
            m_Children.push_back(std::make_unique<TestThread>(5, &m_Journal));
        m_Root = std::make_unique<TestRoot>(1, &m_Journal);
        // The specs are captured by value because the hook outlives this call: a root that is
        // initialised again runs the same hook once more.
        m_Root->onInitializeHook = [this, specs, declareItems](TestRoot& root) {
            if (declareItems)
                m_Declared = root.addSystemInfo(kItems, 3);
            // A child is initialised before it is added, as addChildThread fails for a thread that
            // is not. Results are only collected here, so a failure shows up in the test that
            // looks at them.
            for (size_t i = 0; i < specs.size(); ++i) {
                m_Initialized.push_back(m_Children[i]->init(specs[i].name, specs[i].stage));
                m_Added.push_back(root.addChildThread(m_Children[i].get()));
            }
        };
        ASSERT_EQ(m_Root->init("System"), 0);
    }

    bool allChildrenRunning()
    {
        // Polls the phase, since the stages are started by the root's own task while the test goes
        // on.
        return eventually([this] { return m_Root->getPhase() == SystemThread::PHASE_RUNNING; });
    }

    // An entry that was never written gives a negative index. The check on DESTROY relies on this.
    int journalIndex(const std::string& entry) const { return m_Journal.indexOf(entry); }

    // Declared first and so destroyed last, because the children and the root hold a pointer to
    // it.
    Journal m_Journal;
    std::vector<std::unique_ptr<TestThread>> m_Children;
    std::unique_ptr<TestRoot> m_Root;
    std::vector<int32_t> m_Initialized;
    std::vector<int32_t> m_Added;
    // Stays at -1 until the hook has declared the items, so a hook that did not run cannot pass
    // for a success.
    int32_t m_Declared = -1;
};

TEST_F(SystemThreadTest, FourStagesStartInOrderAndReleaseHighestFirst)
{
    build({ { "DebugConsole", 1 }, { "DeviceControl", 2 }, { "GUIBridge", 3 }, { "Sync", 4 } });
    ASSERT_TRUE(allChildrenRunning());
    EXPECT_EQ(m_Root->getStatus(), AbstractThread::STOP) << "the children start while the root is stopped";
    ASSERT_EQ(m_Root->start(AbstractMessage::emptyParameters()), 0);
    ASSERT_EQ(m_Root->release(), 0);

    // The root's log is gone with the release; the journal and the captured console keep the order.
    const std::string console = m_Console.text();
    const auto at = [&console](const std::string& text) { return console.find(text); };
    const std::string start = "[i] SystemThread[System]::startChildThreads - (stage = ";
    const std::string release = "[i] SystemThread[System]::releaseChildThreads - (stage = ";
    ASSERT_NE(at(start + "1)"), std::string::npos);
    EXPECT_LT(at(start + "1)"), at(start + "2)"));
    EXPECT_LT(at(start + "2)"), at(start + "3)"));
    EXPECT_LT(at(start + "3)"), at(start + "4)"));
    ASSERT_NE(at(release + "4)"), std::string::npos);
    EXPECT_LT(at(release + "4)"), at(release + "3)"));
    EXPECT_LT(at(release + "3)"), at(release + "2)"));
    EXPECT_LT(at(release + "2)"), at(release + "1)"));
    EXPECT_NE(at("[i] SystemThread[System]::releaseChildThreads - Sync\n"), std::string::npos);

    // A child of a later stage may enter RUN only after the child of the stage before it has done
    // so.
    EXPECT_LT(journalIndex("RUN:DebugConsole"), journalIndex("RUN:DeviceControl"));
    EXPECT_LT(journalIndex("RUN:DeviceControl"), journalIndex("RUN:GUIBridge"));
    EXPECT_LT(journalIndex("RUN:GUIBridge"), journalIndex("RUN:Sync"));
    EXPECT_LT(journalIndex("DESTROY:Sync"), 0) << "DESTROY is entered without the hook";
    // Each child must be fully closed before the next lower stage begins to close. The root comes
    // last, so the children have their parent during their whole shutdown.
    EXPECT_LT(journalIndex("CLOSED:Sync"), journalIndex("CLOSING:GUIBridge"));
    EXPECT_LT(journalIndex("CLOSED:GUIBridge"), journalIndex("CLOSING:DeviceControl"));
    EXPECT_LT(journalIndex("CLOSED:DeviceControl"), journalIndex("CLOSING:DebugConsole"));
    EXPECT_LT(journalIndex("CLOSED:DebugConsole"), journalIndex("CLOSING:System"));

    EXPECT_EQ(m_Root->getStatus(), AbstractThread::UNINITIALIZED);
    for (const auto& child : m_Children) {
        EXPECT_EQ(child->getStatus(), AbstractThread::UNINITIALIZED);
        EXPECT_EQ(child->getParent(), nullptr);
    }
    EXPECT_EQ(m_Root->release(), 0) << "a second release does nothing";
}

TEST_F(SystemThreadTest, StagesWithoutChildrenAreSkipped)
{
    // The children are listed out of order and stage 3 is empty. The start must follow the stage
    // numbers, 1, 2 and then 4, without a log line for the gap.
    build({ { "Fourth", 4 }, { "First", 1 }, { "Second", 2 } });
    ASSERT_TRUE(allChildrenRunning());
    EXPECT_LT(journalIndex("RUN:First"), journalIndex("RUN:Second"));
    EXPECT_LT(journalIndex("RUN:Second"), journalIndex("RUN:Fourth"));
    const std::string console = m_Console.text();
    EXPECT_EQ(console.find("startChildThreads - (stage = 3)"), std::string::npos);
    EXPECT_NE(console.find("startChildThreads - (stage = 4)"), std::string::npos);
    ASSERT_EQ(m_Root->release(), 0);
}

TEST_F(SystemThreadTest, ChildrenOfOneStageStartOneAfterTheOtherBeforeTheNextStage)
{
    build({ { "A", 1 }, { "B", 1 }, { "C", 2 } });
    ASSERT_TRUE(allChildrenRunning());
    EXPECT_LT(journalIndex("RUN:A"), journalIndex("RUN:B"));
    EXPECT_LT(journalIndex("RUN:B"), journalIndex("RUN:C"));
    EXPECT_TRUE(m_Root->isStageRunning(1));
    EXPECT_TRUE(m_Root->isStageRunning(3)) << "a stage without children counts as running";
    ASSERT_EQ(m_Root->release(), 0);
}

TEST_F(SystemThreadTest, ChildrenAreAddedOnceAndOnlyWhenInitialised)
{
    TestThread notInitialised;
    build({ { "Child", 1 } });
    ASSERT_TRUE(allChildrenRunning());
    ASSERT_EQ(m_Added, (std::vector<int32_t> { 0 }));
    int32_t again = 0;
    int32_t uninitialised = 0;
    int32_t nullThread = 0;
    TestThread& child = *m_Children[0];
    // A thread that is already a child is refused, while one that is not initialised fails. The
    // null thread falls into the second group, as its status is always UNINITIALIZED.
    ASSERT_TRUE(child.runOnThread([&] {
        again = m_Root->addChildThread(&child);
        uninitialised = m_Root->addChildThread(&notInitialised);
        nullThread = m_Root->addChildThread(getNullThread());
    }));
    EXPECT_EQ(again, TMS_E_REFUSED);
    EXPECT_EQ(uninitialised, TMS_E_FAILED);
    EXPECT_EQ(nullThread, TMS_E_FAILED);
    EXPECT_EQ(m_Root->removeChildThread(&notInitialised), TMS_E_REFUSED);
    ASSERT_EQ(m_Root->release(), 0);
}

TEST_F(SystemThreadTest, RootWithoutChildrenReleasesInItsFirstRound)
{
    build({});
    // The start request comes only after the root has reached STOP. There are no children to wait
    // for, so the release can run through at once.
    ASSERT_TRUE(eventually([this] { return m_Root->getStatus() == AbstractThread::STOP; }));
    ASSERT_EQ(m_Root->start(AbstractMessage::emptyParameters()), 0);
    ASSERT_EQ(m_Root->release(), 0);
    EXPECT_EQ(m_Root->getPhase(), SystemThread::PHASE_RELEASED);
    EXPECT_EQ(m_Root->getStatus(), AbstractThread::UNINITIALIZED);
}

TEST_F(SystemThreadTest, ReleasedRootCanBeBuiltAgain)
{
    build({ { "Child", 1 } });
    ASSERT_TRUE(allChildrenRunning());
    ASSERT_EQ(m_Root->release(), 0);
    // The hook appends to both lists, so the results of the first build have to go before the root
    // is initialised again. The same root and child objects are reused.
    m_Initialized.clear();
    m_Added.clear();
    ASSERT_EQ(m_Root->init("System"), 0);
    ASSERT_TRUE(allChildrenRunning());
    EXPECT_EQ(m_Added, (std::vector<int32_t> { 0 }));
    EXPECT_EQ(m_Children[0]->getStatus(), AbstractThread::RUN);
    ASSERT_EQ(m_Root->release(), 0);
    EXPECT_EQ(m_Children[0]->getStatus(), AbstractThread::UNINITIALIZED);
}

// ---- System information across the tree ------------------------------------------------

class SystemInfoTreeTest : public SystemThreadTest {
protected:
    // Builds a root with a Writer in stage 1 and a Reader in stage 2, then starts the root. The
    // order matters: the marks can be cleared only once the items have reached all three threads.
    void SetUp() override
    {
        SystemThreadTest::SetUp();
        build({ { "Writer", 1 }, { "Reader", 2 } }, true);
        ASSERT_TRUE(allChildrenRunning());
        ASSERT_EQ(m_Root->start(AbstractMessage::emptyParameters()), 0);
        ASSERT_EQ(m_Declared, 0);
        m_Threads = { m_Root.get(), m_Children[0].get(), m_Children[1].get() };
        // Joining marks every item changed; read the marks away.
        ASSERT_TRUE(eventually([this] { return everyThreadSees("RunMode", 0); }));
        // Reading with true clears each mark, so a mark found later must come from the change made
        // by the test.
        for (AbstractThread* thread : m_Threads) {
            for (const SystemInfoDeclaration& item : kItems)
                thread->isSystemInfoChanged(item.name, 0, true);
        }
    }
    // Releasing the root releases both children too, so no separate release is needed here.
    void TearDown() override { ASSERT_EQ(m_Root->release(), 0); }

    bool everyThreadSees(const char* name, uint32_t expected)
    {
        // A thread that does not know the item yet counts as not having seen the value. This makes
        // the function fit for polling while a change is still on its way.
        for (AbstractThread* thread : m_Threads) {
            KVariant value;
            if (thread->getSystemInfo(value, name, 0) != 0 || value.getInteger() != static_cast<int32_t>(expected))
                return false;
        }
        return true;
    }

    // Sets and commits on the task of the given thread, so its pending changes are touched by no
    // other task. The result stays at -1 if the work never ran.
    int32_t commitFrom(TestThread& thread, const char* name, uint32_t value)
    {
        int32_t result = -1;
        EXPECT_TRUE(thread.runOnThread([&] {
            thread.setSystemInfo(name, 0, KVariant(value));
            result = thread.commitSystemInfo();
        }));
        return result;
    }

    // Waits until the root and both children have handled one more change.
    bool everyThreadHandledAChange(int rootBefore, int writerBefore, int readerBefore)
    {
        // Each counter has to pass its own earlier value, so the counts must be taken before the
        // commit. Otherwise a quick change could be included in them already and the wait would
        // run out.
        return eventually([&] {
            return m_Root->systemInfoChanges() > rootBefore && m_Children[0]->systemInfoChanges() > writerBefore
                && m_Children[1]->systemInfoChanges() > readerBefore;
        });
    }

    // Holds the root, the Writer and the Reader in this order. The pointers are borrowed from the
    // members above.
    std::vector<AbstractThread*> m_Threads;
};

TEST_F(SystemInfoTreeTest, CommitReachesEveryThreadMarkedOnce)
{
    ASSERT_EQ(commitFrom(*m_Children[0], "RunMode", 1), 0);
    ASSERT_TRUE(eventually([this] { return everyThreadSees("RunMode", 1); }));
    for (AbstractThread* thread : m_Threads) {
        // The first look leaves the mark in place, so polling cannot use it up. The next read
        // clears it, and the one after that finds it gone.
        EXPECT_TRUE(eventually([&] { return thread->isSystemInfoChanged("RunMode", 0, false); })) << thread->getName();
        EXPECT_TRUE(thread->isSystemInfoChanged("RunMode", 0, true));
        EXPECT_FALSE(thread->isSystemInfoChanged("RunMode", 0, true));
        EXPECT_FALSE(thread->isSystemInfoChanged("MMSState", 0, false));
    }
    EXPECT_TRUE(logContains(*m_Root, "    [RunMode] = 1*\n"));
}

TEST_F(SystemInfoTreeTest, EqualValueChangesNothingAnywhere)
{
    // An absent mark proves nothing while the change is still travelling. The counters show that
    // each thread has handled it before the marks are checked.
    const int root = m_Root->systemInfoChanges();
    const int writer = m_Children[0]->systemInfoChanges();
    const int reader = m_Children[1]->systemInfoChanges();
    ASSERT_EQ(commitFrom(*m_Children[1], "ProductState", 0), 0);
    ASSERT_TRUE(everyThreadHandledAChange(root, writer, reader));
    for (AbstractThread* thread : m_Threads)
        EXPECT_FALSE(thread->isSystemInfoChanged("ProductState", 0, false)) << thread->getName();
}

TEST_F(SystemInfoTreeTest, ChangeOfAnUndeclaredElementIsDroppedButStillWakes)
{
    const int root = m_Root->systemInfoChanges();
    int32_t result = 0;
    // RunMode has only element 0, so element 1 is dropped and the commit reports a failure. The
    // root is still woken, which its counter shows, and the stored value stays 0.
    ASSERT_TRUE(m_Children[0]->runOnThread([&] {
        m_Children[0]->setSystemInfo("RunMode", 1, KVariant(uint32_t(2)));
        result = m_Children[0]->commitSystemInfo();
    }));
    EXPECT_EQ(result, TMS_E_FAILED);
    EXPECT_TRUE(eventually([&] { return m_Root->systemInfoChanges() > root; }));
    EXPECT_TRUE(everyThreadSees("RunMode", 0));
}

TEST_F(SystemInfoTreeTest, RootCommitsToItself)
{
    // Nothing else touches the root's pending changes meanwhile.
    m_Root->setSystemInfo("MMSState", 0, KVariant(uint32_t(2)));
    ASSERT_EQ(m_Root->commitSystemInfo(), 0);
    EXPECT_TRUE(eventually([this] { return everyThreadSees("MMSState", 2); }));
}

} // namespace
