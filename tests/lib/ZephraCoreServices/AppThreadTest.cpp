/*
 * Tests how an application thread turns changed system information and numbered user events into
 * calls of its virtual hooks. RecordingThread overrides the hooks and notes each call as text, and
 * the fixture feeds it values without ever starting the thread. The tests then compare the
 * recorded calls, in order, with the expected ones. Values stay in the thread's own copy between
 * two publishes of the same test, so later steps build on earlier ones.
 */
#include "ZephraCoreServices/ZephraAppThread.h"

#include "LogLines.h"
#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The names must match the ones publish() is given, and the number of rows must match the count of
// 3 passed to addItems.
const ::SystemInfoDeclaration kItems[] = {
    { "ProductState", 1, 0, ::SystemInfoDeclaration::TYPE_UNSIGNED, "0", "4", "0" },
    { "RunMode", 1, 0, ::SystemInfoDeclaration::TYPE_UNSIGNED, "0", "2", "0" },
    { "MMSState", 1, 0, ::SystemInfoDeclaration::TYPE_UNSIGNED, "0", "2", "0" },
};

// Records every hook call as "name:argument"; the facade control does not reach the broker.
class RecordingThread : public ZEPHRA::ZephraAppThread {
public:
    RecordingThread()
        : ZephraAppThread(5)
    {
    }
    ~RecordingThread() override = default;

    using ZephraAppThread::onChangeSystemInfo;
    using ZephraAppThread::onUserEvent;

    // In call order; publish() empties it before running the hook, while the event test reads it
    // from the start.
    std::vector<std::string> calls;

protected:
    // The overrides all answer 0 through record(), so these tests never show the thread a failing
    // hook.
    int32_t onRun(int32_t runMode) override { return record("run", runMode); }
    int32_t onFacadeControl(int32_t state) override { return record("facade", state); }
    int32_t onModelChanged() override { return record("event", 0); }
    int32_t onRecalled() override { return record("event", 1); }
    int32_t onSceneListChanged() override { return record("event", 2); }
    int32_t onLibraryListChanged() override { return record("event", 3); }
    int32_t onFileListChanged() override { return record("event", 4); }
    int32_t onProjectChanged() override { return record("event", 5); }
    int32_t onSceneEditReset() override { return record("event", 6); }
    int32_t onNetworkSettingsChanged() override { return record("event", 7); }
    int32_t onUserAccessChanged() override { return record("event", 8); }
    int32_t onLibraryListsRefreshed() override { return record("event", 9); }
    // The ids that arrive here are 16 to 31, so the cast to a signed number does not change them.
    int32_t onOtherEvent(uint32_t id) override { return record("other", static_cast<int32_t>(id)); }

private:
    int32_t record(const char* name, int32_t value)
    {
        calls.push_back(std::string(name) + ":" + std::to_string(value));
        return 0;
    }
};

class AppThreadTest : public ::testing::Test {
protected:
    // The thread is not started: its copy of the system information gets a lock of the test's.
    void SetUp() override
    {
        // The lock is attached before the items are added, since no running thread supplies one.
        m_Thread.getOwnSystemInfo().attach(&m_Lock);
        ASSERT_EQ(m_Thread.getOwnSystemInfo().addItems(kItems, 3), 0);
    }

    // Publishes the values as the thread loop would, then runs the hook.
    std::vector<std::string> publish(std::initializer_list<std::pair<const char*, uint32_t>> values)
    {
        TMS::SystemInfoLocalData changes;
        for (const auto& value : values)
            EXPECT_EQ(changes.set(value.first, 0, KVariant(value.second)), 0);
        EXPECT_EQ(m_Thread.applySystemInfo(changes), 0);
        // Cleared after the values are applied, so what is returned comes from this one run of the
        // hook.
        m_Thread.calls.clear();
        m_Thread.onChangeSystemInfo();
        return m_Thread.calls;
    }

    // Declared before m_Thread and therefore destroyed after it: the thread's system information
    // holds a pointer to this lock.
    TMS::TMSMutex m_Lock { "AppThreadTest" };
    RecordingThread m_Thread;
};

using Calls = std::vector<std::string>;

TEST_F(AppThreadTest, TheModelStateOpensAndClosesTheFacadesOncePerChange)
{
    EXPECT_EQ(publish({ { "MMSState", 1 } }), Calls { "facade:1" });
    EXPECT_EQ(publish({ { "MMSState", 1 } }), Calls {}) << "the same value again";
    EXPECT_EQ(publish({ { "MMSState", 2 } }), Calls { "facade:2" });
}

TEST_F(AppThreadTest, RunHappensOnlyWhileTheProductStateIsOne)
{
    EXPECT_EQ(publish({ { "RunMode", 2 } }), Calls {}) << "product state 0";
    // The run mode of 2 published while the product state was 0 was kept, so the change of state
    // alone now produces "run:2".
    EXPECT_EQ(publish({ { "ProductState", 1 } }), Calls { "run:2" });
    EXPECT_EQ(publish({ { "RunMode", 1 } }), Calls { "run:1" });
    // Both values change at once, but with product state 0 the new run mode is not passed on.
    EXPECT_EQ(publish({ { "ProductState", 0 }, { "RunMode", 0 } }), Calls {});
}

TEST_F(AppThreadTest, NumberedEventsReachOneHandlerEachAndUnusedOnesAreReported)
{
    LogLines log(m_Thread.getLogger());
    // The 32 bits split in three: 0 to 9 have a handler each, 10 to 15 are logged as unknown, and
    // 16 to 31 go to onOtherEvent.
    for (uint32_t bit = 0; bit < 32; ++bit)
        m_Thread.onUserEvent(bit);
    Calls expected;
    for (int32_t bit = 0; bit <= 9; ++bit)
        expected.push_back("event:" + std::to_string(bit));
    for (int32_t bit = 16; bit < 32; ++bit)
        expected.push_back("other:" + std::to_string(bit));
    // Bits 10 to 15 are absent from the expected calls, which shows that they reach no hook at
    // all.
    EXPECT_EQ(m_Thread.calls, expected);

    EXPECT_EQ(log.count("[E] ZephruAppThread::onReceiveEvent - unknown event ID = 12\n"), 1u) << log.text();
    EXPECT_EQ(log.count("unknown event ID"), 6u) << "10 to 15 only";
}

} // namespace
