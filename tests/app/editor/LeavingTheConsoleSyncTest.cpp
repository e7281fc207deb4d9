// "Sync" at the edges of a synchronisation: an attempt or a synchronisation that stops moving
// ends by itself, only a synchronisation that reached its end lets "DeviceControl" give up the
// show it kept, and the bank files end equal on both sides.
#include "SyncThreadFixture.h"

#include <set>

namespace EditorSyncTest {
namespace {

namespace fs = std::filesystem;

int countCommand(const std::vector<Message>& messages, const Message& wanted)
{
    return static_cast<int>(std::count_if(messages.begin(), messages.end(),
        [&](const Message& message) { return hasCommand({ message }, wanted); }));
}

const Message kSynchronized = { { "CommandName", "Synchronize" }, { "Status", "Synchronized" } };
const Message kCompensation = { { "CommandName", "Scene" }, { "Operation", "ListCompensation" } };
const Message kClearGarbage = { { "CommandName", "Scene" }, { "Operation", "ClearGarbageFiles" } };
const char* const kArriving = "Arriving.tz8s";

class LeavingTheConsoleSyncTest : public SyncThreadTest {
protected:
    static std::vector<std::string> warnings()
    {
        std::lock_guard<std::mutex> hold(g_WarningMutex);
        return g_Warnings;
    }
    // The console has said it has scene files to send.
    static bool consoleCountersHeard()
    {
        const MMSFUNC::FieldCollectionForPZ fields;
        ZEPHRA::DirSyncCounters counts;
        return counts.readFromModel(fields, 0, ZEPHRA::DirSyncCounters::kFromConsole) == 0
            && counts.banks[0].initSync > 0;
    }

    bool attemptEnded()
    {
        return eventually([&] { return hasCommand(m_GUIBridge.messages(), { { "CommandName", "ConnectFailed" } }); });
    }

    // What "Sync" has sent the GUI so far has arrived once a mark sent after it has.
    void drainToGUI()
    {
        ASSERT_TRUE(m_Sync.runOnThread([] { command("Mark").sendWithWaitingTo("GUIBridge"); }));
        ASSERT_TRUE(eventually([&] { return hasCommand(m_GUIBridge.messages(), { { "CommandName", "Mark" } }); }));
    }

    int keepAlivesSeen()
    {
        const std::vector<std::string> events = m_Console->events();
        return static_cast<int>(std::count(events.begin(), events.end(), "KeepAlive"));
    }

    // The clock moves on by step; returns once the editor has sent a keep-alive since, which the
    // console answers.
    bool moveOnWithKeepAlive(uint32_t step)
    {
        const int before = keepAlivesSeen();
        SyncTest::g_clockOffset += step;
        return eventually([&] { return keepAlivesSeen() > before || editorState() == 0; });
    }
};

// Nothing moves on for ten seconds: no answer at all, or only answers to keep-alives. The
// attempt ends as "Connection Failed!" and the state before.
TEST_F(LeavingTheConsoleSyncTest, AnAttemptOrASynchronisationThatStopsMovingEndsAfterTenSeconds)
{
    const struct {
        const char* what;
        bool paused; // accepted by the host, never read
        int32_t stuckIn;
    } rows[] = { { "a console that never answers", true, 3 },
        { "a console that answers keep-alives only", false, 4 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        m_GUIBridge.clear();
        // One console at a time: each holds the console model.
        m_Console.reset();
        m_Console = std::make_unique<SyncTestConsole>();
        ASSERT_TRUE(m_Console->ready());
        ZephraClientSyncThread::setConsolePortForTests(m_Console->port());
        m_Console->pause(row.paused);
        m_Console->answerClientType(false);
        ASSERT_EQ(m_Sync.getLogger().clear(), 0);
        // An attempt that never reached "Synchronized" is logged as a failed connection.
        const int failed = warningCount("WMID_EDITOR_CONNECT_FAILED");

        requestConnection("ServerToClient");
        if (!row.paused)
            answerPreparation();
        ASSERT_TRUE(reachesState(row.stuckIn));
        if (!row.paused) {
            // Keep-alives go and come back: the link is alive, the synchronisation stands still.
            // The real time a busy machine takes counts as well: the check stops well short of ten
            // seconds.
            constexpr uint32_t kShortOfTheTimeOut = 4000;
            uint32_t moved = 0;
            for (; moved + 1500 <= ZephraClientSyncThread::kStepTimeoutMs - kShortOfTheTimeOut; moved += 1500)
                ASSERT_TRUE(moveOnWithKeepAlive(1500));
            EXPECT_EQ(editorState(), row.stuckIn) << "not yet ten seconds without a step";
            for (; moved <= ZephraClientSyncThread::kStepTimeoutMs && editorState() != 0; moved += 1500)
                ASSERT_TRUE(moveOnWithKeepAlive(1500));
        } else {
            SyncTest::g_clockOffset += ZephraClientSyncThread::kStepTimeoutMs + 100;
        }
        EXPECT_TRUE(reachesState(0));
        EXPECT_TRUE(attemptEnded());
        EXPECT_EQ(settledWarningCount("WMID_EDITOR_CONNECT_FAILED", failed + 1), failed + 1);
        EXPECT_GE(logIndex("no synchronisation step for"), 0);
        EXPECT_FALSE(hasCommand(m_DeviceControl.messages(), kSynchronized));
        EXPECT_TRUE(eventually([&] { return !m_Console->isConnected(); }));
        m_Console->pause(false);
    }
}

// Cut before the end, only the link's end reaches "DeviceControl", which then puts the show back;
// "Synchronized" comes once, at the end. One notice per end: an attempt says it failed, a link
// whose show had arrived that it ended, and a cut while the console's show arrives leaves the
// telling to the put-back's box.
TEST_F(LeavingTheConsoleSyncTest, OnlyASynchronisationThatReachedItsEndLetsTheKeptShowGo)
{
    const struct {
        const char* step;
        bool prepared;
        bool clientTypeAnswered;
        int32_t cutIn;
        bool arrived;
        const char* told; // by "Sync"; none for a put-back
    } rows[] = { { "console properties read, preparation asked", false, false, 3, false, "WMID_EDITOR_CONNECT_FAILED" },
        { "prepared, client type unanswered", true, false, 4, false, "WMID_EDITOR_CONNECT_FAILED" },
        { "synchronised, the console's show arriving", true, true, 6, false, nullptr },
        { "synchronised", true, true, 6, true, "WMID_EDITOR_DISCONNECTED" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        m_DeviceControl.clear();
        m_GUIBridge.clear();
        // One console at a time: each holds the console model.
        m_Console.reset();
        m_Console = std::make_unique<SyncTestConsole>();
        ASSERT_TRUE(m_Console->ready());
        ZephraClientSyncThread::setConsolePortForTests(m_Console->port());
        m_Console->answerClientType(row.clientTypeAnswered);
        const bool arriving = row.cutIn == 6 && !row.arrived;
        // A file to send, of which the console hands over none: its counters stay above 0.
        if (arriving) {
            std::ofstream(m_Console->bankFolder(0) + "/" + kArriving) << "scene";
            m_Console->sendBanks(50, 0);
        }
        const std::vector<std::string> warningsBefore = warnings();

        requestConnection("ServerToClient");
        if (row.prepared)
            answerPreparation();
        else
            ASSERT_TRUE(eventually(
                [&] { return hasCommand(m_DeviceControl.messages(), { { "CommandName", "PrepareToSync" } }); }));
        ASSERT_TRUE(reachesState(row.cutIn));
        const bool completed = row.cutIn == 6;
        if (row.arrived)
            EXPECT_TRUE(eventually([&] { return hasCommand(m_DeviceControl.messages(), kSynchronized); }));
        if (arriving)
            ASSERT_TRUE(eventually([&] { return m_Console->filesSent() == 0 && consoleCountersHeard(); }));
        m_Console.reset();
        ASSERT_TRUE(reachesState(0));
        EXPECT_TRUE(eventually([&] { return hasCommand(m_DeviceControl.messages(), kCompensation); }));
        EXPECT_EQ(countCommand(m_DeviceControl.messages(), kSynchronized), row.arrived ? 1 : 0);
        drainToGUI();
        EXPECT_EQ(hasCommand(m_GUIBridge.messages(), { { "CommandName", "ConnectFailed" } }), !completed);
        std::vector<std::string> told = warnings();
        told.erase(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(warningsBefore.size()));
        told.erase(std::remove(told.begin(), told.end(), "WMID_EDITOR_CONNECTED"), told.end());
        EXPECT_EQ(told, row.told != nullptr ? std::vector<std::string> { row.told } : std::vector<std::string> {});
        if (arriving)
            fs::remove(ZephraClientSyncThread::bankFolder(0) + "/" + kArriving);
    }
    m_Console = std::make_unique<SyncTestConsole>();
}

TEST_F(LeavingTheConsoleSyncTest, APreparationThatCouldNotKeepTheShowEndsTheAttempt)
{
    requestConnection("ServerToClient");
    ASSERT_TRUE(
        eventually([&] { return hasCommand(m_DeviceControl.messages(), { { "CommandName", "PrepareToSync" } }); }));
    TMS::AbstractMessage refused = command("Re:PrepareToSync");
    refused.setIntParameter("Result", kFailed);
    post(refused);
    EXPECT_TRUE(reachesState(0));
    EXPECT_TRUE(attemptEnded());
    const std::vector<std::string> events = m_Console->events();
    EXPECT_EQ(std::find(events.begin(), events.end(), "SetClientType"), events.end());
}

// The banks after a console -> editor synchronisation hold a scene file no slot names; the next
// editor -> console synchronisation clears it as garbage, and the console loses it too, whether
// the clearing ends before or after the banks start.
TEST_F(LeavingTheConsoleSyncTest, BothSidesHoldTheSameBankFilesAfterTheGarbageIsCleared)
{
    const std::string editorBank = ZephraClientSyncThread::bankFolder(0);
    const std::string consoleBank = m_Console->bankFolder(0);
    const auto listing = [](const std::string& folder) {
        std::map<std::string, std::string> files;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    };
    const struct {
        const char* when;
        bool clearedBeforeSynchronized;
    } rows[] = { { "cleared as soon as asked", true }, { "cleared once the banks run", false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.when);
        m_DeviceControl.clear();
        for (const std::string& folder : { editorBank, consoleBank }) {
            std::ofstream(folder + "/Named.tz8s") << "named scene";
            std::ofstream(folder + "/Unnamed.tz8s") << "no slot names it";
        }
        const auto clearGarbage = [&] {
            ASSERT_TRUE(eventually([&] { return hasCommand(m_DeviceControl.messages(), kClearGarbage); }));
            fs::remove(editorBank + "/Unnamed.tz8s");
            post(command("Re:ClearGarbageFiles"));
        };
        requestConnection("ClientToServer");
        answerPreparation();
        if (row.clearedBeforeSynchronized)
            clearGarbage();
        ASSERT_TRUE(reachesState(6));
        if (!row.clearedBeforeSynchronized)
            clearGarbage();
        EXPECT_TRUE(eventually([&] { return listing(consoleBank) == listing(editorBank); }));
        EXPECT_EQ(listing(editorBank).count("Named.tz8s"), 1u);
        post(command("Disconnect"));
        ASSERT_TRUE(reachesState(0));
        // The console takes the next connection once it has seen this one close.
        ASSERT_TRUE(eventually([&] { return !m_Console->isConnected(); }));
        for (const std::string& folder : { editorBank, consoleBank })
            fs::remove(folder + "/Named.tz8s");
    }
}

} // namespace
} // namespace EditorSyncTest
