// The root thread "System" of the editor with its four real children.
#include "TmsTestSupport.h"

#include "TMS/ThreadRepository.h"
#include "devctrl/MMSBroker.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "editor/ZephraClientSystemThread.h"
#include "klib/KVariant.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace TmsTest;
using TMS::AbstractThread;
using ZEPHRA::ZephraClientSystemThread;

namespace {

// Each test runs a real root thread with its children and judges it from two sides: the shared
// items each thread sees and the lines on the console. SetUp brings the root to its running phase
// and starts it. The tests then commit changes as the owning child through announce() and wait
// with settled(), which makes one more change and waits until every thread sees it. That wait has
// to come before a check that something did not happen. The names list the root first, then the
// children by rising start stage.
const char* const kThreadNames[] = { "System", "DebugConsole", "DeviceControl", "GUIBridge", "Sync" };

class SystemThreadTest : public TmsFixture {
protected:
    void SetUp() override
    {
        TmsFixture::SetUp();
        // With the broker taken, "DeviceControl" runs without building a model, and the test
        // announces the model's states in its place.
        ASSERT_EQ(DeviceControl::MMSBroker::getInstance()->initialize(&m_ModelLock, nullptr), 0);
        m_Root = std::make_unique<ZephraClientSystemThread>();
        ASSERT_EQ(m_Root->initializeRoot(), 0);
        // The root reaches this phase some time after initializeRoot() returns, so it is waited
        // for; start() is called only after that.
        ASSERT_TRUE(eventually([this] { return m_Root->getPhase() == TMS::SystemThread::PHASE_RUNNING; }));
        ASSERT_EQ(m_Root->start(TMS::AbstractMessage::emptyParameters()), 0);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the root goes while the broker is still taken, and m_ModelLock,
        // whose address the broker was given, is still alive when finalize() runs.
        m_Root.reset();
        EXPECT_EQ(DeviceControl::MMSBroker::getInstance()->finalize(), 0);
    }

    static AbstractThread* thread(const char* name) { return TMS::ThreadRepository::findThread(name); }

    // Commits the item from the thread that owns it in the running editor.
    static void announce(const char* owner, const char* item, uint32_t value)
    {
        AbstractThread* writer = thread(owner);
        // The fatal asserts here return from announce() only; the calling test goes on.
        ASSERT_EQ(writer->setSystemInfo(item, 0, KVariant(value)), 0);
        ASSERT_EQ(writer->commitSystemInfo(), 0);
    }

    static bool everyThreadSees(const char* item, int32_t expected)
    {
        for (const char* name : kThreadNames) {
            KVariant value;
            // A failed read counts like a wrong value, and the first thread that disagrees settles
            // the answer.
            if (thread(name)->getSystemInfo(value, item, 0) != 0 || value.getInteger() != expected)
                return false;
        }
        return true;
    }

    // Once a later change has reached every thread, the root has folded in the ones before it.
    static bool settled()
    {
        static uint32_t marker = 0;
        // The marker runs 1, 2, 1 and so on, so each call commits a value that differs from the
        // last one and from the initial 0. Repeating a value would let the wait below succeed at
        // once, without proving that anything had travelled.
        marker = marker == 1 ? 2 : 1;
        announce("DebugConsole", "DSPState", marker);
        return eventually([] { return everyThreadSees("DSPState", static_cast<int32_t>(marker)); });
    }

    DeviceControl::MMSMutex m_ModelLock;
    std::unique_ptr<ZephraClientSystemThread> m_Root;
};

TEST_F(SystemThreadTest, ChildrenRunAtTheirStagesAndKnowTheSharedItems)
{
    const std::vector<std::pair<const char*, int>> stages
        = { { "DebugConsole", 1 }, { "DeviceControl", 2 }, { "GUIBridge", 3 }, { "Sync", 4 } };
    for (const auto& [name, stage] : stages) {
        AbstractThread* child = thread(name);
        ASSERT_FALSE(child->isNull()) << name;
        EXPECT_EQ(child->getStartStage(), stage) << name;
        EXPECT_EQ(child->getStatus(), AbstractThread::RUN) << name;
        EXPECT_EQ(child->getParent(), m_Root.get()) << name;
    }
    // A fresh root shows 0 for these items in all five threads, which is the starting point the
    // ProductState checks of the other tests rely on.
    for (const char* item : { "ProductState", "RunMode", "DebugState", "PanelState/PNFD", "PanelState/IsProper",
             "MMSState", "DSPState", "HUIState", "GUIState", "EditorState", "UpdateState/MAIN", "UpdateState/PNFDC",
             "UpdateState/FPGA", "UpdateState/DSP", "UpdateState/DANTE" })
        EXPECT_TRUE(everyThreadSees(item, 0)) << item;
}

TEST_F(SystemThreadTest, TheProductStartsOnlyOnceModelAndGUIAreBothUp)
{
    announce("GUIBridge", "GUIState", 1);
    // Without this wait the next check could pass merely because the root had not handled GUIState
    // yet.
    ASSERT_TRUE(settled());
    EXPECT_TRUE(everyThreadSees("ProductState", 0)) << "the GUI alone is not enough";

    announce("DeviceControl", "MMSState", 1);
    EXPECT_TRUE(eventually([] { return everyThreadSees("ProductState", 1); }));

    announce("DeviceControl", "MMSState", 2);
    // ProductState is already 1, so waiting for that value would prove nothing; the later marker
    // shows that MMSState 2 has been handled.
    ASSERT_TRUE(settled());
    EXPECT_TRUE(everyThreadSees("ProductState", 1)) << "a stopping model does not take the product back";
}

TEST_F(SystemThreadTest, AStoppingModelDoesNotStartTheProduct)
{
    announce("GUIBridge", "GUIState", 1);
    // MMSState goes from 0 straight to 2 here, so a root that took any nonzero value for a running
    // model would fail this test.
    announce("DeviceControl", "MMSState", 2);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(everyThreadSees("ProductState", 0));
}

TEST_F(SystemThreadTest, AMessageToSystemIsLoggedOnceAndOtherwiseIgnored)
{
    // Lets the changes of the start-up pass before the console is cleared, so that they do not
    // count as lines of the message.
    ASSERT_TRUE(settled());
    m_Console.clear();
    TMS::AbstractMessage message;
    ASSERT_EQ(message.prepare(TMS::AbstractMessage::KIND_USER, 7), 0);
    ASSERT_EQ(message.setStringParameter("CommandName", "Disconnect"), 0);
    ASSERT_EQ(message.sendWithWaitingTo("System"), 0);
    const std::string line = "[i] AbstractThread[System] - onReceiveMessage(USER:7)\n";
    ASSERT_TRUE(eventually([this, &line] { return m_Console.text().find(line) != std::string::npos; }));
    ASSERT_TRUE(settled());
    // Everything "System" logged up to the change that followed the message.
    std::vector<std::string> rootLines;
    std::istringstream text(m_Console.text());
    // Reading stops at the first line that names DSPState, the change settled() made after the
    // message. getline() drops the line end, so it is put back for the comparison with the
    // expected line.
    for (std::string printed; std::getline(text, printed) && printed.find("[DSPState]") == std::string::npos;) {
        if (printed.find("[System]") != std::string::npos)
            rootLines.push_back(printed + "\n");
    }
    ASSERT_EQ(rootLines.size(), 1u) << m_Console.text();
    EXPECT_NE(rootLines[0].find(line), std::string::npos);
    EXPECT_EQ(m_Root->getStatus(), AbstractThread::RUN);
}

TEST_F(SystemThreadTest, ReleaseGoesFromTheHighestStageDownAndTheRootGoesLast)
{
    m_Console.clear();
    ASSERT_EQ(m_Root->release(), 0);
    const std::string text = m_Console.text();
    const auto at = [&text](const std::string& piece) { return text.find(piece); };
    const std::string released = "[i] SystemThread[System]::releaseChildThreads - ";
    ASSERT_NE(at(released + "Sync\n"), std::string::npos) << text;
    // find() gives npos, the largest value, for a missing piece. A missing GUIBridge line would
    // pass here but fail as the left side of the next comparison.
    EXPECT_LT(at(released + "Sync\n"), at(released + "GUIBridge\n"));
    EXPECT_LT(at(released + "GUIBridge\n"), at(released + "DeviceControl\n"));
    EXPECT_LT(at(released + "DeviceControl\n"), at(released + "DebugConsole\n"));
    EXPECT_LT(at(released + "DebugConsole\n"), at("[i] AbstractThread[System] - onFinalize\n"));
    for (const char* name : kThreadNames)
        EXPECT_TRUE(thread(name)->isNull()) << name;

    m_Console.clear();
    // Destroys the root after its explicit release; TearDown then resets an empty pointer, which
    // does nothing.
    m_Root.reset();
    EXPECT_EQ(m_Console.text().find("[E]"), std::string::npos) << "a released root waits for nothing";
}

} // namespace
