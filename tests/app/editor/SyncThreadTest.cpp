// "Sync" against a test console on the loopback network, with stand-ins for "DeviceControl" and
// "GUIBridge" and the editor's shipped model.
#include "support/LoopbackInterfaces.h"
#include "support/ShiftedClock.h"
#include "support/SyncTestConsole.h"

#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/ZephraCoreServices/support/ConsoleThreads.h"

#include "KMDP/IClientMeterDataAccessor.h"
#include "KMDP/kmdp_ports.h"
#include "KSDP/ksdp_ports.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "TMS/AbstractMessage.h"
#include "TMS/SystemThread.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCore/ZephraSystemInfoItems.h"
#include "devctrl/IFacade.h"
#include "devctrl/MMSBroker.h"
#include "editor/ZephraClientSyncThread.h"
#include "klib/KVariant.h"
#include "meterpool/MeterGroup.h"
#include "os/os.h"
#include "ossupport/NetworkInterfaces.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace {

using ConsoleThreadsTest::Message;
using ConsoleThreadsTest::RecordingThread;
using SyncTest::LoopbackQuery;
using SyncTest::SyncTestConsole;
using ZEPHRA::ZephraClientSyncThread;

// The result value a failed call gives in these tests: bit pattern 0x80000000, which as an int32_t
// is the most negative number, so it differs from 0 for success.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
constexpr int32_t kProperty = MMSFUNC::FieldCollectionForPZ::kPropertyRow;
// Message id that TestSyncThread picks out for itself. It must not be 0, the id under which "Sync"
// takes commands.
constexpr int32_t kRunId = 0x7FFF;

// Looks at the condition every 2 ms until it holds or the patience runs out. The deadline comes
// from steady_clock, not from the shifted clock, so a test may move SyncTest::g_clockOffset
// without shortening its own waits. The condition runs on the calling thread and must take
// whatever locks its data needs.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more look after the deadline, so that a condition that came true during the last sleep
    // still counts.
    return condition();
}

// ---- warnings ---------------------------------------------------------------------------------

std::mutex g_WarningMutex;
// Filled by whichever thread posts a warning and read by the test thread, so it is touched only
// with g_WarningMutex held. SetUp empties it for each test.
std::vector<std::string> g_Warnings;

// Takes the place of the real warning poster for the whole suite. The key is copied into a
// std::string, so the caller's text need not outlive the call.
int32_t recordWarning(const char* key)
{
    std::lock_guard<std::mutex> hold(g_WarningMutex);
    g_Warnings.emplace_back(key);
    return 0;
}

// Counts over the whole running test, as the list is emptied only in SetUp. A test that connects
// more than once takes the count beforehand and compares with that plus one.
int warningCount(const std::string& key)
{
    std::lock_guard<std::mutex> hold(g_WarningMutex);
    return static_cast<int>(std::count(g_Warnings.begin(), g_Warnings.end(), key));
}

// The thread posts a warning just after it changes the state a test waits for: wait for the
// warning to arrive, then count.
int settledWarningCount(const std::string& key, int expected)
{
    // Waits for "at least" rather than "exactly": one warning too many ends the wait at once and
    // then fails the caller's comparison. After a timeout the smaller count is returned and fails
    // it as well.
    eventually([&] { return warningCount(key) >= expected; });
    return warningCount(key);
}

// ---- the thread under test and its root -------------------------------------------------------

// Runs test code on itself for messages of kRunId, which the real thread ignores.
class TestSyncThread : public ZephraClientSyncThread {
public:
    // The thread has to stop while this derived object is whole: its handler uses m_Mutex, m_Code
    // and m_Done, which are gone by the time the base destructor runs. A task id of kNoId means
    // there is no thread to release.
    ~TestSyncThread() override
    {
        if (getTaskId() != kNoId)
            release();
    }
    // Puts the code in the one slot, sends a kRunId message to "Sync" and waits until the handler
    // sets m_Done. There is a single slot, so one caller at a time. True means the code has
    // finished, which is what lets callers capture their locals by reference. With an empty lambda
    // it serves as a barrier behind messages sent before it.
    bool runOnThread(std::function<void()> code)
    {
        {
            // The lock ends with this block, before the message goes out, because the handler on
            // the other thread takes the same mutex.
            std::lock_guard<std::mutex> hold(m_Mutex);
            m_Code = std::move(code);
            m_Done = false;
        }
        TMS::AbstractMessage message;
        message.prepare(TMS::AbstractMessage::KIND_USER, kRunId);
        if (message.sendWithWaitingTo("Sync") != 0)
            return false;
        return eventually([this] {
            std::lock_guard<std::mutex> hold(m_Mutex);
            return m_Done;
        });
    }
    // Set on the "Sync" thread and polled by SetUp on the test thread, hence atomic.
    std::atomic<bool> modelSeen { false };

protected:
    // The real handler sees every message first and its result is what is returned, so the added
    // step for kRunId does not alter how "Sync" answers.
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override
    {
        const int32_t result = ZephraClientSyncThread::onReceiveMessage(message);
        if (message.getId() == kRunId) {
            std::function<void()> code;
            {
                // The code is copied under the lock but run without it. Holding the mutex during
                // the run would block the waiting test thread inside its poll, and its timeout
                // could not take effect.
                std::lock_guard<std::mutex> hold(m_Mutex);
                code = m_Code;
            }
            code();
            // Done is set only after the code has returned, and under the mutex that the waiter
            // also takes, so results the code wrote are visible to the test once runOnThread
            // returns true.
            std::lock_guard<std::mutex> hold(m_Mutex);
            m_Done = true;
        }
        return result;
    }
    // The flag is raised after the base class has dealt with the change, so a test that sees
    // modelSeen knows the real reaction to MMSState 1 is over and not merely under way.
    int32_t onChangeSystemInfo() override
    {
        const int32_t result = ZephraClientSyncThread::onChangeSystemInfo();
        KVariant state;
        if (getSystemInfo(state, "MMSState", 0) == 0 && state.getInteger() == 1)
            modelSeen = true;
        return result;
    }

private:
    std::mutex m_Mutex;
    std::function<void()> m_Code;
    bool m_Done = false;
};

// Stands at the top of the thread tree under the name "System": it declares the system info items,
// brings "Sync" up as its child and is the place where tests set values such as RunMode and read
// EditorState.
class TestRoot : public TMS::SystemThread {
public:
    explicit TestRoot(TMS::AbstractThread& sync)
        : TMS::SystemThread(1)
        , m_Sync(sync)
    {
    }
    ~TestRoot() override
    {
        // Released here for the same reason as in TestSyncThread, and only if TearDown has not
        // done it already, for instance when SetUp gave up half way.
        if (getTaskId() != kNoId)
            release();
    }

protected:
    int32_t onInitialize(const TMS::ParameterMap& parameters) override
    {
        // The items are declared before the child is initialized, so that "Sync" finds them. If
        // that fails, initialization ends without touching the child.
        if (ZEPHRA::declareSystemInfoItems(*this) != 0)
            return kFailed;
        // The name given here is the address that runOnThread and post send to.
        m_Sync.initialize("Sync", 0, 1, 20000, 20000, 100, 10, TMS::AbstractMessage::emptyParameters());
        addChildThread(&m_Sync);
        return TMS::SystemThread::onInitialize(parameters);
    }

private:
    // Not owned. The fixture declares m_Sync before m_Root, so the child outlives this reference.
    TMS::AbstractThread& m_Sync;
};

// Builds a message the way "Sync" expects a command: the name in "CommandName", the rest as string
// parameters. The id stays 0 for a real command; another id makes "Sync" ignore it, which the
// gating test uses.
TMS::AbstractMessage command(const char* name, std::map<std::string, std::string> parameters = {}, int32_t id = 0)
{
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, id);
    message.setStringParameter("CommandName", name);
    for (const auto& [key, value] : parameters)
        message.setStringParameter(key.c_str(), value.c_str());
    return message;
}

// A message matches if it holds every wanted key with the same value; further parameters do not
// matter. Wanting only CommandName = Scene would match any Scene command, so callers add Operation
// to tell ClearGarbageFiles from ListCompensation. An empty list of messages gives false.
bool hasCommand(const std::vector<Message>& messages, const Message& wanted)
{
    for (const Message& message : messages) {
        bool all = true;
        for (const auto& [key, value] : wanted) {
            const auto found = message.find(key);
            all = all && found != message.end() && found->second == value;
        }
        if (all)
            return true;
    }
    return false;
}

class SyncThreadTest : public ::testing::Test {
protected:
    // The order matters: product settings and bank folders exist before the thread layer and the
    // model are built, and the fields are registered with the broker before the facades are
    // opened. TearDownTestSuite undoes this backwards.
    static void SetUpTestSuite()
    {
        s_UserData = std::make_unique<ComctrlTest::ScratchFolder>("sync-editor");
        writeSettings(s_UserData->path());
        // Made up front because std::ofstream does not create missing folders, and a test writes
        // files straight into the banks.
        for (const ZephraClientSyncThread::BankRow& row : ZephraClientSyncThread::kBanks)
            std::filesystem::create_directories(s_UserData->path() + "/" + row.folder);
        s_Threads = std::make_unique<ConsoleThreadsTest::ThreadLayer>();
        s_Fields = std::make_unique<ConsoleTest::ShippedFields>(
            std::initializer_list<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 });
        s_Fields->registerWithBroker();
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
        ASSERT_EQ(vsockStart(), VSOCK_OK);
        // Ports that are free at run time take the place of the fixed ones, so the suite does not
        // collide with another program or a second run on the same host.
        KSDP::setDiscoveryPortForTests(SyncTest::freeLoopbackPort(SOCK_DGRAM));
        KMDP::setMeterPortsForTests(SyncTest::freeLoopbackPort(SOCK_DGRAM), SyncTest::freeLoopbackPort(SOCK_DGRAM));
        ZephraClientSyncThread::setWarningPosterForTests(&recordWarning);
    }

    // Goes backwards through the setup: hooks and ports first, then sockets and facades, and only
    // then the fields and threads those rest on. The scratch folder goes last, when nothing above
    // it is left to use it.
    static void TearDownTestSuite()
    {
        ZephraClientSyncThread::setWarningPosterForTests(nullptr);
        KMDP::setMeterPortsForTests(0, 0);
        KSDP::setDiscoveryPortForTests(0);
        EXPECT_EQ(vsockStop(), VSOCK_OK);
        EXPECT_EQ(MMSFUNC::closeFacades(), 0);
        s_Fields.reset();
        s_Threads.reset();
        s_UserData.reset();
    }

    // Writes a small settings file that makes the product an editor with its user data in the
    // scratch folder, and loads it into the product singleton.
    static void writeSettings(const std::string& userData)
    {
        const std::string folder = userData + "/settings";
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before load() reads it.
        std::ofstream(folder + "/SystemSetting.ini")
            << "[ProductInfo]\nApplicationType = EDITOR\n[Setting]\nUserDataPath = " << userData << "\n";
        // load() takes no path, so the folder with the settings is made the current one around the
        // call. The current path belongs to the whole process, hence it is put back at once.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
        EXPECT_EQ(product.load(), 0);
        std::filesystem::current_path(previous);
        // Type 6 is the editor type that accepts the test console's product name "TZ8"; the
        // refusal test switches to 5 and must return to this value.
        EXPECT_EQ(product.setMixerType(6), 0);
    }

    void SetUp() override
    {
        // Set back before the hook goes in; otherwise a test would start with the seconds an
        // earlier one had skipped.
        SyncTest::g_clockOffset = 0;
        osSetTimeHook(&SyncTest::shiftedClock);
        {
            std::lock_guard<std::mutex> hold(g_WarningMutex);
            g_Warnings.clear();
        }
        ASSERT_EQ(m_DeviceControl.start("DeviceControl"), 0);
        ASSERT_EQ(m_GUIBridge.start("GUIBridge"), 0);
        m_Console = std::make_unique<SyncTestConsole>();
        ASSERT_TRUE(m_Console->ready());
        ZephraClientSyncThread::setConsolePortForTests(m_Console->port());
        m_Sync.setNetworkInterfacesForTests(&m_Interfaces);
        ASSERT_EQ(m_Root.initialize("System", 0, 0, 20000, 20000, 100, 10, TMS::AbstractMessage::emptyParameters()), 0);
        ASSERT_TRUE(eventually([this] { return m_Root.getPhase() == TMS::SystemThread::PHASE_RUNNING; }));
        ASSERT_EQ(m_Root.start(TMS::AbstractMessage::emptyParameters()), 0);
        announce("MMSState", 1);
        // announce() shows that the value can be read; this wait shows that the thread's own
        // change handler has run with it.
        ASSERT_TRUE(eventually([this] { return m_Sync.modelSeen.load(); }));
        // "lan" is the one interface m_Query offers. The client runs on a chosen interface, so
        // without this command a later Connect would have no client to work with.
        post(command("SetInterface", { { "Interface", "lan" } }));
    }

    // The root is released while the console and the shifted clock are still in place, so the
    // thread does not lose its peer or see time jump back while it shuts down.
    void TearDown() override
    {
        m_Root.release();
        m_Console.reset();
        ZephraClientSyncThread::setConsolePortForTests(0);
        osSetTimeHook(nullptr);
    }

    // Returns once "Sync" has taken the new value in.
    void announce(const char* item, uint32_t value)
    {
        // Setting and committing are two steps. The ASSERT macros leave only the function they
        // stand in, which must return void; after a failure here the test body itself goes on.
        ASSERT_EQ(m_Root.setSystemInfo(item, 0, KVariant(value)), 0);
        ASSERT_EQ(m_Root.commitSystemInfo(), 0);
        ASSERT_TRUE(eventually([&] {
            KVariant seen;
            return m_Sync.getSystemInfo(seen, item, 0) == 0 && seen.getInteger() == static_cast<int32_t>(value);
        }));
        // The value can be readable before "Sync" has finished reacting to it, so an empty run on
        // the thread follows.
        ASSERT_TRUE(m_Sync.runOnThread([] {}));
    }

    // Sent as the GUI does; returns once "Sync" has handled it.
    void post(const TMS::AbstractMessage& message)
    {
        ASSERT_EQ(message.sendWithWaitingTo("Sync"), 0);
        // Acts as a barrier: this message queues behind the command, so once it has run the
        // command has been handled and a test may check at once that nothing happened. Effects on
        // other threads or on the console still have to be waited for.
        ASSERT_TRUE(m_Sync.runOnThread([] {}));
    }

    // Reads the state as the root sees it. The tests rely on 0 for not connected, 2 for a TCP
    // connect under way and 6 for synchronized; -1 stands for an item that cannot be read and
    // equals none of them.
    int32_t editorState()
    {
        KVariant value;
        return m_Root.getSystemInfo(value, "EditorState", 0) == 0 ? value.getInteger() : -1;
    }

    // Polling can miss a state that passes between two looks, so wait only for one that lasts,
    // such as 0, 6, or 2 with a connect that hangs.
    bool reachesState(int32_t state)
    {
        return eventually([&] { return editorState() == state; });
    }

    // A null password leaves the parameter out, while "" sends an empty one; the refusal test
    // needs both. The default is the digest the test console holds, so it passes the check.
    void requestConnection(const char* direction, const char* password = SyncTest::kPasswordDigest)
    {
        std::map<std::string, std::string> parameters = { { "Direction", direction }, { "TargetIP", "127.0.0.1" } };
        if (password != nullptr)
            parameters["Password"] = password;
        post(command("Connect", parameters));
    }

    // Plays "DeviceControl": answers the preparation once it is asked for.
    void answerPreparation()
    {
        ASSERT_TRUE(eventually([&] {
            return hasCommand(m_DeviceControl.messages(), { { "CommandName", "PrepareToSync" } });
        }));
        post(command("Re:PrepareToSync"));
    }

    // Covers the whole way to state 6: the request, the device control's part played by the test,
    // and the memory synchronization that follows. A test that only calls requestConnection stops
    // short of the preparation.
    void connectFully(const char* direction)
    {
        requestConnection(direction);
        answerPreparation();
        ASSERT_TRUE(reachesState(6));
    }

    // Copies the log line by line while the thread may still be writing; a line that cannot be
    // fetched is left out. The buffer is zeroed, so it holds a valid string in any case.
    std::vector<std::string> syncLog()
    {
        std::vector<std::string> lines;
        TMS::ThreadLogger& logger = m_Sync.getLogger();
        for (uint32_t i = 0; i < logger.getCount(); ++i) {
            char line[TMS::ThreadLogger::kLineSize] = {};
            if (logger.getLine(i, line, sizeof line) == 0)
                lines.emplace_back(line);
        }
        return lines;
    }

    // Gives the position of the first line containing the text, or -1. Comparing two positions
    // tells which line was logged first. Lines of earlier connections count too, so a test that
    // cares about one attempt clears the log beforehand.
    int logIndex(const std::string& text)
    {
        const std::vector<std::string> lines = syncLog();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        }
        return -1;
    }

    // The editor's copy of the console's password digest.
    static std::string editorPassword()
    {
        // Reads the editor's own model, not the console's, which m_Console->property() covers. A
        // value that is not readable as a string also comes back as "".
        MMSFUNC::FieldCollectionForPZ fields;
        const KVariant value = MMSFUNC::MMSAddress(&fields, kProperty, "Property", "UserAccount/Unit/Password").value();
        bool ok = false;
        const char* text = value.getString(&ok);
        return ok && text != nullptr ? text : "";
    }

    static std::unique_ptr<ComctrlTest::ScratchFolder> s_UserData;
    static std::unique_ptr<ConsoleThreadsTest::ThreadLayer> s_Threads;
    static std::unique_ptr<ConsoleTest::ShippedFields> s_Fields;

    RecordingThread m_DeviceControl;
    RecordingThread m_GUIBridge;
    std::unique_ptr<SyncTestConsole> m_Console;
    // Members are built in this order and destroyed in reverse: m_Interfaces works on m_Query,
    // m_Sync is given m_Interfaces, and m_Root refers to m_Sync. Each must therefore stay below
    // the one it uses.
    LoopbackQuery m_Query { { "lan" } };
    OSSUPPORT::NetworkInterfaces m_Interfaces { m_Query, &vsockGetInterfaces, &SyncTest::editorApplication };
    TestSyncThread m_Sync;
    TestRoot m_Root { m_Sync };
};

std::unique_ptr<ComctrlTest::ScratchFolder> SyncThreadTest::s_UserData;
std::unique_ptr<ConsoleThreadsTest::ThreadLayer> SyncThreadTest::s_Threads;
std::unique_ptr<ConsoleTest::ShippedFields> SyncThreadTest::s_Fields;

// ---- connection -------------------------------------------------------------------------------

TEST_F(SyncThreadTest, ReachesSynchronizedInBothDirectionsAndDisconnectsBackToNotConnected)
{
    // One row for each direction. On connecting, syncDir is the number told to the console, and
    // only ClientToServer clears garbage files; on disconnecting, only ServerToClient asks for the
    // list compensation.
    struct Case {
        const char* direction;
        const char* syncDir;
        bool clearsGarbage;
        bool compensates;
    };
    const Case cases[]
        = { { "ClientToServer", "SYNCDIR:1", true, false }, { "ServerToClient", "SYNCDIR:2", false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // Emptied so that the wait for PrepareToSync sees this round's request and not the one
        // from the previous direction.
        m_DeviceControl.clear();
        // Both directions run in one test, so the warnings add up: the second round starts from 1
        // and expects 2.
        const int connectedBefore = warningCount("WMID_EDITOR_CONNECTED");
        const int disconnectedBefore = warningCount("WMID_EDITOR_DISCONNECTED");
        connectFully(c.direction);

        const std::vector<Message> toDevice = m_DeviceControl.messages();
        EXPECT_TRUE(hasCommand(
            toDevice, { { "CommandName", "PrepareToSync" }, { "UnitId", "0" }, { "SyncDirection", c.direction } }));
        EXPECT_EQ(hasCommand(toDevice, { { "CommandName", "Scene" }, { "Operation", "ClearGarbageFiles" } }),
            c.clearsGarbage);
        // The positions in the log show the order of the phases: temporary synchronization,
        // preparation, memories, synchronized. The first has to be at least 0, because a missing
        // line gives -1 and would pass as "earlier".
        const int temporarily = logIndex("[i] Synchronizing Temporarily");
        const int preparing = logIndex("[i] Preparing to Synchronize Memories");
        const int memories = logIndex("[i] Synchronizing Memories");
        const int synchronized = logIndex("[i] Synchronized");
        EXPECT_GE(temporarily, 0);
        EXPECT_LT(temporarily, preparing);
        EXPECT_LT(preparing, memories);
        EXPECT_LT(memories, synchronized);
        EXPECT_GE(logIndex("[i] Started to Synchronize Scenes and Libraries"), synchronized);
        EXPECT_EQ(settledWarningCount("WMID_EDITOR_CONNECTED", connectedBefore + 1), connectedBefore + 1);
        bool toldType = false;
        // The console keeps the events of both rounds, but the wanted text differs by its SYNCDIR
        // number, so the first round's event cannot stand in for the second's.
        for (const auto& [name, text] : m_Console->eventsWithTexts())
            toldType = toldType || (name == "SetClientType" && text == std::string("TYPE:Editor ") + c.syncDir);
        EXPECT_TRUE(toldType);
        // The digest is emptied here after the check and never sent to the console.
        EXPECT_EQ(editorPassword(), "");
        EXPECT_EQ(m_Console->property("UserAccount/Unit/Password"), SyncTest::kPasswordDigest);

        // From here on only what the disconnection sends is recorded, which the check for
        // ListCompensation below depends on.
        m_DeviceControl.clear();
        post(command("Disconnect"));
        ASSERT_TRUE(reachesState(0));
        EXPECT_EQ(settledWarningCount("WMID_EDITOR_DISCONNECTED", disconnectedBefore + 1), disconnectedBefore + 1);
        // The console notices the closed connection on its own side and a little later than the
        // editor changes its state, so this is polled.
        EXPECT_TRUE(eventually([&] { return !m_Console->isConnected(); }));
        EXPECT_EQ(
            hasCommand(m_DeviceControl.messages(), { { "CommandName", "Scene" }, { "Operation", "ListCompensation" } }),
            c.compensates);
        EXPECT_EQ(m_Console->property("UserAccount/Unit/Password"), SyncTest::kPasswordDigest);
    }
}

// Runs each row against a new console and pins the order of the checks: another editor comes
// before a wrong password, and a wrong password before a wrong product or protocol. The first that
// applies is the one reported.
TEST_F(SyncThreadTest, AConsoleThatFailsTheCheckIsDroppedWithItsReason)
{
    // A null path leaves the console's properties as they are. A null password sends none. The
    // session selects which entry of the property is set, as with entry 3 of ClientType.
    struct Case {
        const char* what;
        const char* path;
        uint32_t session;
        const char* value;
        const char* password;
        int32_t mixerType;
        const char* reason; // to "GUIBridge"; null: the refusal warning
        const char* logged; // the one warning line
    };
    // Versions and names are compared exactly: "1.0 " with its blank is refused where "1.0" is
    // expected. Type 6 expects "TZ8" and type 5 "TZ8S", so the same console fails by changing
    // either side. In the last row the line break in the name is logged as "?", so text from the
    // console cannot begin a log line.
    const Case cases[] = {
        { "wrong password", nullptr, 0, nullptr, "AAAAAAAAAAAAAAAAAAAAAA==", 6, "WrongPassword",
            "(wrong password): product name \"TZ8\", protocol version \"1.0\"" },
        { "no password", nullptr, 0, nullptr, nullptr, 6, "WrongPassword", "(wrong password)" },
        { "empty password", nullptr, 0, nullptr, "", 6, "WrongPassword", "(wrong password)" },
        { "other editor wins over a wrong password", "Status/CommSession/ClientType", 3, "Editor", "wrong", 6,
            "OtherEditorConnected", "(another editor connected): product name \"TZ8\"" },
        { "a wrong password wins over a wrong product", nullptr, 0, nullptr, "wrong", 5, "WrongPassword",
            "(wrong password): product name \"TZ8\"" },
        { "a wrong password wins over a wrong protocol", "Specification/Unit/ProtocolVersion", 0, "2.0", "wrong", 6,
            "WrongPassword", "(wrong password): product name \"TZ8\", protocol version \"2.0\"" },
        { "protocol with a blank", "Specification/Unit/ProtocolVersion", 0, "1.0 ", SyncTest::kPasswordDigest, 6,
            nullptr, "(wrong protocol version, 1.0 expected): product name \"TZ8\", protocol version \"1.0 \"" },
        { "type 6 console for a type 5 editor", nullptr, 0, nullptr, SyncTest::kPasswordDigest, 5, nullptr,
            "(wrong product name, TZ8S expected): product name \"TZ8\", protocol version \"1.0\"" },
        { "type 6 console named otherwise", "Specification/Unit/ProductName", 0, "TZ8S", SyncTest::kPasswordDigest, 6,
            nullptr, "(wrong product name, TZ8 expected): product name \"TZ8S\"" },
        { "a name that would start a line of its own", "Specification/Unit/ProductName", 0, "TZ8\n[i] Synchronized",
            SyncTest::kPasswordDigest, 6, nullptr, "product name \"TZ8?[i] Synchronized\"" },
    };
    // Takes out the wait that goes with a refusal, so the rows follow each other quickly. The
    // setting is static and would reach later tests, so 500 is put back at the end.
    ZephraClientSyncThread::setRefusalPauseForTests(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_GUIBridge.clear();
        // The old console goes before the new one is made. Each row thus starts without the
        // property the previous row set, and on a new port that has to be handed over again.
        m_Console.reset();
        m_Console = std::make_unique<SyncTestConsole>();
        ASSERT_TRUE(m_Console->ready());
        ZephraClientSyncThread::setConsolePortForTests(m_Console->port());
        if (c.path != nullptr) {
            ASSERT_TRUE(m_Console->setProperty(c.path, c.session, c.value));
        }
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(c.mixerType), 0);
        // The check below wants exactly one warning line, so the lines of earlier rows must be
        // gone.
        ASSERT_EQ(m_Sync.getLogger().clear(), 0);
        const int refusedBefore = warningCount("WMID_EDITOR_REFUSED");
        const int disconnectedBefore = warningCount("WMID_EDITOR_DISCONNECTED");

        requestConnection("ServerToClient", c.password);
        // Marks the end of the attempt. The refusal count is then read without a further wait,
        // which relies on that warning being posted before this one.
        ASSERT_TRUE(eventually([&] { return warningCount("WMID_EDITOR_DISCONNECTED") == disconnectedBefore + 1; }));
        EXPECT_TRUE(reachesState(0));
        // The check comes before the preparation, so a refused console must not make the device
        // control do anything. The recording is not cleared between rows and so covers the earlier
        // ones too.
        EXPECT_FALSE(hasCommand(m_DeviceControl.messages(), { { "CommandName", "PrepareToSync" } }));
        // A refusal is told in one of two ways and not both: a reason sent to "GUIBridge" for a
        // password or another editor, or the refusal warning for a product or protocol mismatch.
        if (c.reason != nullptr) {
            EXPECT_TRUE(eventually([&] {
                return hasCommand(
                    m_GUIBridge.messages(), { { "CommandName", "Disconnected" }, { "Reason", c.reason } });
            }));
            EXPECT_EQ(warningCount("WMID_EDITOR_REFUSED"), refusedBefore);
        } else {
            EXPECT_EQ(warningCount("WMID_EDITOR_REFUSED"), refusedBefore + 1);
            EXPECT_FALSE(hasCommand(m_GUIBridge.messages(), { { "CommandName", "Disconnected" } }));
        }
        // Whatever the reason, the GUI hears that the attempt ended.
        EXPECT_TRUE(
            eventually([&] { return hasCommand(m_GUIBridge.messages(), { { "CommandName", "ConnectFailed" } }); }));
        EXPECT_EQ(editorPassword(), "");
        EXPECT_EQ(m_Console->property("UserAccount/Unit/Password"), SyncTest::kPasswordDigest);
        // One warning says why; the password never reaches the log.
        std::vector<std::string> warnings;
        for (const std::string& line : syncLog()) {
            EXPECT_EQ(line.find(SyncTest::kPasswordDigest), std::string::npos) << line;
            // rfind with position 0 can match only at the start of the line, so this asks for
            // "begins with [W]".
            if (line.rfind("[W]", 0) == 0)
                warnings.push_back(line);
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("[W] ZephraClientSyncThread::checkConsole - console refused (", 0), 0u)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
    }
    ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);
    ZephraClientSyncThread::setRefusalPauseForTests(500);
}

// Time is moved through g_clockOffset, in milliseconds, so ten seconds of silence take a fraction
// of that. The short real sleeps give the thread turns in which to notice the new time.
TEST_F(SyncThreadTest, ASilentConsoleIsDroppedAfterTenSecondsAndAQuietLinkSendsKeepAlive)
{
    connectFully("ServerToClient");
    // Nothing sent for a second: a keep-alive goes out.
    m_Console->pause(true);
    // Taken before the clock moves, so that the search starts at this index and an older KeepAlive
    // does not count.
    const size_t before = m_Console->events().size();
    SyncTest::g_clockOffset += 1000;
    m_Console->pause(false);
    ASSERT_TRUE(eventually([&] {
        const std::vector<std::string> events = m_Console->events();
        return std::find(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(), "KeepAlive")
            != events.end();
    }));
    EXPECT_EQ(editorState(), 6);
    // The console's answer to it arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // Nothing received for ten seconds: the link is dropped.
    m_Console->pause(true);
    // The limit counts from the last thing received: 5000 ms is within it and the link must hold,
    // while 5000 + 5100 = 10100 ms is past 10000 and must end it. Checking in the middle shows
    // that the link is not dropped at just any silence.
    SyncTest::g_clockOffset += 5000;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(editorState(), 6) << "not yet ten seconds since the console was last heard";
    SyncTest::g_clockOffset += 5100;
    EXPECT_TRUE(reachesState(0));
    EXPECT_EQ(settledWarningCount("WMID_EDITOR_DISCONNECTED", 1), 1);
    m_Console->pause(false);
}

// Gives an exact number where hasCommand only tells whether there is one. A message without a
// CommandName is not counted.
int countCommands(const std::vector<Message>& messages, const char* name)
{
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [name](const Message& message) {
        const auto found = message.find("CommandName");
        return found != message.end() && found->second == name;
    }));
}

// Covers three outcomes: a bad address ends the attempt with ConnectFailed, a missing one is
// passed over silently, and a Connect during a connection leaves that connection alone.
TEST_F(SyncThreadTest, ConnectTakesOnlyAConsoleAddressOfFourDecimalOctetsAndOnlyWhileNotConnected)
{
    // The first five are not four plain decimal octets: a letter, too few parts, a trailing dot,
    // 256, a trailing blank. The others are well formed but name no single host: addresses
    // beginning with 0, multicast from 224 to 239, and broadcast.
    const char* refused[] = { "1x2.3.4.5", "127.0.0", "127.0.0.1.", "256.0.0.1", "127.0.0.1 ", "0.0.0.0", "0.1.2.3",
        "224.0.0.1", "239.192.0.164", "255.255.255.255" };
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        m_GUIBridge.clear();
        post(command("Connect", { { "Direction", "ClientToServer" }, { "TargetIP", address } }));
        EXPECT_EQ(editorState(), 0);
        // The popup waiting for this attempt hears that it ended.
        EXPECT_TRUE(eventually([&] { return countCommands(m_GUIBridge.messages(), "ConnectFailed") == 1; }));
    }
    EXPECT_FALSE(m_Console->isConnected());

    // Without a target (the device control's after a project load) it is no attempt at all.
    ASSERT_EQ(m_Sync.getLogger().clear(), 0);
    m_GUIBridge.clear();
    // An empty target and a missing one are treated alike: no state change and no line in the log.
    post(command("Connect", { { "Direction", "ClientToServer" }, { "TargetIP", "" } }));
    post(command("Connect"));
    EXPECT_EQ(logIndex("cannot connect to"), -1);
    EXPECT_EQ(editorState(), 0);

    connectFully("ClientToServer");
    post(command("Connect", { { "Direction", "ClientToServer" }, { "TargetIP", "127.0.0.1" } }));
    EXPECT_EQ(editorState(), 6);
    // The recording was last cleared before the two attempts without a target, so the zero holds
    // for them as well as for the second Connect.
    EXPECT_EQ(countCommands(m_GUIBridge.messages(), "ConnectFailed"), 0) << "the link under way is not ended";
}

// A listener whose queue is full: the host drops further connection requests, so a connect to
// it stays pending.
class FullListener {
public:
    // Binding to port 0 lets the system choose one, and getsockname reads it back. If a step
    // fails, m_port stays 0, which the test checks before going on.
    FullListener()
    {
        m_server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_server < 0 || ::bind(m_server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_server, 0) != 0
            || ::getsockname(m_server, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // A backlog of 0 can still admit a connection, so several clients take up what room there
        // is. They are never accepted and stay open until the destructor, which keeps the queue
        // full.
        for (int& client : m_clients) {
            // Non-blocking, because a blocking connect to a full queue would hold up the
            // constructor. The result is of no interest: some of these are meant to stay pending.
            client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        // Lets the loopback handshakes finish, so the queue is full before the test connects.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After an early return some descriptors are still -1; close() on those merely reports an
    // error.
    ~FullListener()
    {
        for (int client : m_clients)
            ::close(client);
        ::close(m_server);
    }
    uint16_t port() const { return m_port; }

private:
    int m_server = -1;
    int m_clients[4] = { -1, -1, -1, -1 };
    uint16_t m_port = 0;
};

TEST_F(SyncThreadTest, ATcpConnectThatNeverCompletesIsDroppedAfterTenSeconds)
{
    FullListener listener;
    ASSERT_NE(listener.port(), 0);
    // Replaces the port of the fixture's console, so the editor connects to the full listener.
    // TearDown resets it.
    ZephraClientSyncThread::setConsolePortForTests(listener.port());
    requestConnection("ClientToServer");
    ASSERT_TRUE(reachesState(2));
    // State 2 is also passed on the way to a normal connection. Still being in it after 200 ms
    // shows that the connect hangs.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(editorState(), 2) << "the connect is still pending";
    // 10100 ms is just past the ten seconds allowed, counted here without a single byte having
    // been received.
    SyncTest::g_clockOffset += 10100;
    EXPECT_TRUE(reachesState(0));
    ASSERT_EQ(settledWarningCount("WMID_EDITOR_DISCONNECTED", 1), 1);
    // Leaves time for a late second report, which a count taken straight away would miss.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(warningCount("WMID_EDITOR_DISCONNECTED"), 1) << "the dropped attempt reports nothing more";
    EXPECT_EQ(warningCount("WMID_EDITOR_CONNECTED"), 0);
}

// ---- gating -----------------------------------------------------------------------------------

TEST_F(SyncThreadTest, CommandsAreIgnoredOutsideNormalRunningAndWithAMessageId)
{
    // The same command with id 3 instead of 0 is not taken as a command, so the state stays 0.
    post(command("Connect", { { "Direction", "ClientToServer" }, { "TargetIP", "127.0.0.1" } }, 3));
    EXPECT_EQ(editorState(), 0);
    announce("RunMode", 1);
    requestConnection("ClientToServer");
    EXPECT_EQ(editorState(), 0);
    EXPECT_FALSE(m_Console->isConnected());
    announce("RunMode", 0);
    // The same request succeeds once RunMode is 0 again, which shows that the mode and the id held
    // it back and not the address or the console.
    connectFully("ClientToServer");
}

// No Disconnect command is sent here: the change of RunMode alone has to end the link, with the
// same warning and the console let go.
TEST_F(SyncThreadTest, StoppingTheClientWhileConnectedCleansUpFirst)
{
    connectFully("ServerToClient");
    announce("ProductState", 1);
    announce("RunMode", 2);
    ASSERT_TRUE(reachesState(0));
    EXPECT_EQ(settledWarningCount("WMID_EDITOR_DISCONNECTED", 1), 1);
    EXPECT_TRUE(eventually([&] { return !m_Console->isConnected(); }));
}

TEST_F(SyncThreadTest, AnAddressChangeOfTheChosenInterfaceRestartsOrStopsTheClient)
{
    announce("ProductState", 1);
    // Delete for the chosen interface stops the client, so the Connect after it has nothing to run
    // on and the state remains 0.
    post(command("ChangeIPAddress", { { "Interface", "lan" }, { "Action", "Delete" } }));
    requestConnection("ClientToServer");
    EXPECT_EQ(editorState(), 0) << "no client after Delete";
    // Called from the test thread. A result of 0 means the change was taken on; the empty run that
    // follows gives "Sync" its turn before the connection is tried. A null interface name is
    // refused.
    EXPECT_EQ(m_Sync.onAddressChanged("lan", 1), 0);
    ASSERT_TRUE(m_Sync.runOnThread([] {}));
    connectFully("ClientToServer");
    EXPECT_EQ(m_Sync.onAddressChanged(nullptr, 1), kFailed);
}

// With two interfaces the name decides: "eth9" is not among them and fails, while "wlan" starts
// the client although the fixture runs on "lan".
TEST_F(SyncThreadTest, ClientStartNeedsTheNamedInterfaceWhenThereAreSeveral)
{
    LoopbackQuery two({ "lan", "wlan" });
    OSSUPPORT::NetworkInterfaces interfaces(two, &vsockGetInterfaces, &SyncTest::editorApplication);
    int32_t unknown = 0;
    int32_t named = 0;
    // The client belongs to the "Sync" thread, so it is stopped, started and given its interfaces
    // there and not from the test thread.
    ASSERT_TRUE(m_Sync.runOnThread([&] {
        m_Sync.setNetworkInterfacesForTests(&interfaces);
        // SetUp has left a client running on "lan"; it is stopped so that both starts begin from
        // the same point.
        m_Sync.stopClient();
        unknown = m_Sync.startClient("eth9");
        named = m_Sync.startClient("wlan");
        m_Sync.stopClient();
        // Has to happen before this function returns: the local interfaces object dies then, and
        // the thread would keep a pointer to it.
        m_Sync.setNetworkInterfacesForTests(&m_Interfaces);
    }));
    EXPECT_EQ(unknown, kFailed);
    EXPECT_EQ(named, 0);
}

// ---- commands and console events --------------------------------------------------------------

TEST_F(SyncThreadTest, CommandsSendTheirEventsAndOthersSendNothing)
{
    connectFully("ClientToServer");
    const size_t before = m_Console->events().size();
    // This command and the two after it belong to the quiet ones: an ended Recall, a RecallUndo
    // and SendSynchronized. The started Recall that follows is the one expected as RecallScene.
    post(command("Scene", { { "Operation", "Recall" }, { "Status", "End" }, { "NumberString", "7" } }));
    post(command("Scene", { { "Operation", "RecallUndo" }, { "Status", "Start" } }));
    post(command("SendSynchronized"));
    post(command("Scene", { { "Operation", "Recall" }, { "Status", "Start" }, { "NumberString", "7" } }));
    ASSERT_TRUE(eventually([&] { return m_Console->events().size() > before; }));
    post(command("Transport", { { "Operation", "Play" }, { "FileName", "a.wav" } }));
    ASSERT_TRUE(eventually([&] { return m_Console->events().size() > before + 1; }));
    post(command("PlayList", { { "Operation", "Sort" }, { "ModeName", "Name" }, { "Direction", "Up" } }));
    ASSERT_TRUE(eventually([&] { return m_Console->events().size() > before + 2; }));
    // Keep-alives and status notices come at their own times and would shift the positions, so
    // they are left out before the last three events are compared.
    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& event : m_Console->eventsWithTexts())
        if (event.first != "KeepAlive" && event.first != "NotifySyncStatus")
            sent.push_back(event);
    ASSERT_GE(sent.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> last(sent.end() - 3, sent.end());
    // The parameters appear under other names in the event text: NumberString as NUMBER, Operation
    // as OPERATE, FileName as FILENAME, ModeName as MODE and Direction as DIR.
    EXPECT_EQ(last[0], std::make_pair(std::string("RecallScene"), std::string("NUMBER:7")));
    EXPECT_EQ(last[1], std::make_pair(std::string("Transport"), std::string("OPERATE:Play FILENAME:a.wav")));
    EXPECT_EQ(last[2], std::make_pair(std::string("PlayList"), std::string("OPERATE:Sort MODE:Name DIR:Up")));
}

TEST_F(SyncThreadTest, ConsoleEventsAreAnsweredByName)
{
    struct Case {
        const char* name;
        int32_t result;
    };
    // The result says whether the name is one that is answered: 0 for a known name, failure for an
    // unknown or null one.
    const Case cases[] = { { "KeepAlive", 0 }, { "onSynchronized", 0 }, { "Unknown", kFailed }, { nullptr, kFailed } };
    for (const Case& c : cases) {
        // Starts at 1, which is neither outcome, so a value left unset cannot pass for an answer.
        int32_t result = 1;
        ASSERT_TRUE(m_Sync.runOnThread([&] { result = m_Sync.execute(240, c.name, ""); }));
        EXPECT_EQ(result, c.result) << (c.name != nullptr ? c.name : "null");
    }
    // Advances the state but is not answered.
    int32_t result = 0;
    ASSERT_TRUE(m_Sync.runOnThread([&] { result = m_Sync.execute(240, "onSetClientType", ""); }));
    EXPECT_EQ(result, kFailed);
}

TEST_F(SyncThreadTest, SelectedChannelsFromTheModelGoToTheConsoleBelow224Only)
{
    MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress toConsole(&fields, MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, "StaticSetup",
        "Editor/Synchronize/SyncSelectedCH/EditorToConsole");
    MMSFUNC::MMSAddress selected(
        &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "ConsoleSetup", "Common/SelectedCH");
    // Switched on before connecting, because in this direction the connection itself already sends
    // the selection once.
    ASSERT_EQ(toConsole.setValue(KVariant(static_cast<int32_t>(1)), 0), 0);
    connectFully("ClientToServer");
    auto selections = [&] {
        int n = 0;
        for (const std::string& name : m_Console->events())
            n += name == "ChangeSelectedCH" ? 1 : 0;
        return n;
    };
    // The connection itself sends the selection once in this direction.
    ASSERT_TRUE(eventually([&] { return selections() == 1; }));
    const int before = selections();
    // 224 comes first and must send nothing, being just outside the range; 5 is inside and sends
    // one event. Two changes therefore raise the count by exactly one.
    for (uint32_t channel : { 224u, 5u }) {
        ASSERT_EQ(selected.setValue(KVariant(channel), 0), 0);
        // Signals the model event on the thread itself, so that it looks at the changed selection.
        ASSERT_TRUE(m_Sync.runOnThread([&] { m_Sync.setUserEvent(ZephraClientSyncThread::kModelEvent); }));
    }
    EXPECT_TRUE(eventually([&] { return selections() == before + 1; }));
    // Gives a second, unwanted event time to arrive before the count is checked again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(selections(), before + 1);
    // The model is shared by the suite, so the setting goes back to off for the tests that follow.
    ASSERT_EQ(toConsole.setValue(KVariant(static_cast<int32_t>(0)), 0), 0);
}

// Partner values the link plug-ins write (change kind 1) are computed by the console's own
// plug-ins: only the addressed values travel as live changes.
TEST_F(SyncThreadTest, LinkChangesAreNotSentAsLiveChanges)
{
    connectFully("ClientToServer");
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    DeviceControl::IFacade* editor = nullptr;
    // A facade of the test's own on the editor's model, through which it can write with chosen
    // flags. It is closed again at the end.
    ASSERT_EQ(broker->openFacade(&editor, "Mixing", 0, 0, 1, 0x7E000000u), 0);
    const char* path = "InputChannel/Fader/Level";
    // Writes one channel's fader level by path. The path length includes the terminating zero,
    // here and in the read below.
    const auto write = [&](uint32_t channel, int32_t level, uint8_t flags) {
        const uint32_t indexes[] = { channel, 0, 0 };
        EXPECT_GE(editor->setValueByPath(KVariant(level), nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1),
                      indexes, 3, 7, 0, 0, flags, nullptr),
            0);
    };
    const auto onConsole = [&](uint32_t channel) {
        const uint32_t indexes[] = { channel, 0, 0 };
        KVariant value;
        m_Console->writer(0)->getValueByPath(
            &value, nullptr, nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1), indexes, 3, 0);
        return value.getInteger();
    };
    constexpr uint8_t kLinkWrite = 0x04;
    // The link write goes in before the plain one and both share one model event. Once channel 4
    // shows -2345 on the console, the changes have been gone through, and channel 3 not showing
    // -1234 means it was held back.
    write(3, -1234, kLinkWrite);
    write(4, -2345, 0);
    ASSERT_TRUE(m_Sync.runOnThread([&] { m_Sync.setUserEvent(ZephraClientSyncThread::kModelEvent); }));
    EXPECT_TRUE(eventually([&] { return onConsole(4) == -2345; })) << "a plain change travels";
    EXPECT_NE(onConsole(3), -1234) << "a link change stays";
    EXPECT_EQ(broker->closeFacade(&editor, "Mixing"), 0);
}

// ---- meters -----------------------------------------------------------------------------------

TEST_F(SyncThreadTest, MeterBlocksGoToTheirPointOfTheRightKind)
{
    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    int32_t withPeaks = -1;
    int32_t otherKind = -1;
    // Picks the points from the shipped model by kind instead of naming numbers: one of kind 1 or
    // 2 that has peaks, and one of kind 3. If either is missing, the test stops at the assertions
    // below.
    for (int32_t point = 0; point < ZEPHRA::ZephraMeterPool::kCategoryCount; ++point) {
        const METERPOOL::MeterGroup* group = pool.group(static_cast<uint32_t>(point));
        if (group == nullptr)
            continue;
        if (withPeaks < 0 && (group->kind() == 1 || group->kind() == 2) && group->hasPeaks())
            withPeaks = point;
        if (otherKind < 0 && group->kind() == 3)
            otherKind = point;
    }
    ASSERT_GE(withPeaks, 0);
    ASSERT_GE(otherKind, 0);
    const uint8_t data[2] = { 100, 120 };
    struct Case {
        uint8_t control;
        int32_t point;
        int32_t result;
    };
    // The type has to suit the point: 0 and 1 go to the first point and 2 to the one of kind 3,
    // while crossing them fails. Type 3 is refused, and so are the points 91 and 255.
    const Case cases[] = {
        { 0x80, withPeaks, 0 }, // levels, another block follows
        { 0x01, withPeaks, 0 }, // peaks
        { 0x02, withPeaks, kFailed }, // levels of the other kind
        { 0x02, otherKind, 0 },
        { 0x00, otherKind, kFailed },
        { 0x03, withPeaks, kFailed },
        { 0x00, 91, kFailed },
        { 0x00, 255, kFailed },
    };
    for (const Case& c : cases) {
        KMDP::KMDPBlockHeader header {};
        header.control = c.control;
        // Only the low five bits are the type: 0x80 & 0x1F = 0, so a levels block with the top bit
        // set is still handled as levels.
        header.type = static_cast<uint8_t>(c.control & 0x1F);
        header.meterPoint = static_cast<uint8_t>(c.point);
        header.elementCount = 2;
        int32_t result = 1;
        ASSERT_TRUE(m_Sync.runOnThread([&] { result = m_Sync.putMeterBlock(&header, data, sizeof data); }));
        EXPECT_EQ(result, c.result) << int(c.control) << " at " << c.point;
    }
    // Positions past the point's end are left out, not written beyond it.
    KMDP::KMDPBlockHeader past {};
    // Control and type stay 0, so this is a levels block. Its second position would be 0xFFFF + 1
    // = 0x10000, which no longer fits 16 bits and must not come round to 0. The block still counts
    // as handled.
    past.meterPoint = static_cast<uint8_t>(withPeaks);
    past.firstElement = 0xFFFF;
    past.elementCount = 2;
    int32_t result = 1;
    ASSERT_TRUE(m_Sync.runOnThread([&] { result = m_Sync.putMeterBlock(&past, data, sizeof data); }));
    EXPECT_EQ(result, 0);
}

} // namespace

namespace {

// Choosing an interface ends the connection even when the name is the same as before. That a new
// connection then succeeds shows that the client was started again.
TEST_F(SyncThreadTest, ANewInterfaceWhileConnectedLetsTheConsoleGoFirst)
{
    connectFully("ServerToClient");
    post(command("SetInterface", { { "Interface", "lan" } }));
    EXPECT_TRUE(reachesState(0));
    EXPECT_EQ(settledWarningCount("WMID_EDITOR_DISCONNECTED", 1), 1);
    EXPECT_TRUE(eventually([&] { return !m_Console->isConnected(); }));
    connectFully("ClientToServer");
}

TEST_F(SyncThreadTest, UnicastMetersAreAskedForAndReachTheMeterPool)
{
    MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress unicast(
        &fields, MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, "StaticSetup", "Editor/LevelMeter/Unicast/On");
    // Set before connecting, since the first request goes out on reaching Synchronized.
    ASSERT_EQ(unicast.setValue(KVariant(static_cast<uint32_t>(1)), 0), 0);
    connectFully("ServerToClient");

    // Asked for on reaching Synchronized, then once a period.
    const auto requests = [&] {
        int count = 0;
        for (const auto& [name, text] : m_Console->eventsWithTexts()) {
            if (name == "RequestMeter") {
                EXPECT_EQ(text, "metertype:unicast operation:start target:all interval:30 duration:10000");
                ++count;
            }
        }
        return count;
    };
    EXPECT_TRUE(eventually([&] { return requests() == 1; }));
    // 8000 is less than the requested duration of 10000, so the second request comes before the
    // first has run out. It is also short of the ten seconds of silence that would drop the link.
    SyncTest::g_clockOffset += 8000;
    EXPECT_TRUE(eventually([&] { return requests() == 2; }));

    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    int32_t point = -1;
    for (int32_t each = 0; each < ZEPHRA::ZephraMeterPool::kCategoryCount && point < 0; ++each) {
        const METERPOOL::MeterGroup* group = pool.group(static_cast<uint32_t>(each));
        if (group != nullptr && group->kind() == 1)
            point = each;
    }
    ASSERT_GE(point, 0);
    // Kept from before the first datagram, to compare with after the disconnection.
    const uint8_t rest = pool.group(static_cast<uint32_t>(point))->level(0);
    // From the console 127.0.0.1, product "TZ8": one block of levels for the point's first meter.
    std::vector<uint8_t> datagram = { 'K', 'M', 'D', 'P', 127, 0, 0, 1, 0, 0, 0, 0, 'T', 'Z', '8', 0, 0, 0, 0, 0 };
    // The point is the one found above, and the last byte, 100, is the level the test waits to see
    // in the pool.
    const std::vector<uint8_t> block = { 0x00, static_cast<uint8_t>(point), 0, 0, 0, 0, 0, 1, 100 };
    datagram.insert(datagram.end(), block.begin(), block.end());
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(sender, 0);
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(KMDP::meterPort(true));
    // Sent again on each look, because a datagram can be lost or come before the receiver is
    // ready. The send result is therefore not checked; the level in the pool decides.
    EXPECT_TRUE(eventually([&] {
        ::sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return pool.group(static_cast<uint32_t>(point))->level(0) == 100;
    }));
    ::close(sender);

    post(command("Disconnect"));
    ASSERT_TRUE(reachesState(0));
    // Read without waiting, so the levels have to be reset by the time the state shows 0.
    EXPECT_EQ(pool.group(static_cast<uint32_t>(point))->level(0), rest) << "levels reset on disconnection";
    ASSERT_EQ(unicast.setValue(KVariant(static_cast<uint32_t>(0)), 0), 0);
}

// Switches library synchronization off on a live connection and puts one file in a library bank
// and one in a scene bank of the editor. Only the scene may reach the console.
TEST_F(SyncThreadTest, LibrarySyncOffKeepsTheLibraryBanksButNotTheSceneBanksFromTheConsole)
{
    connectFully("ClientToServer");
    post(command("LibSync", { { "Switch", "Off" } }));
    const std::string userData = s_UserData->path();
    const std::string preset = "0123456789ABCDEF0123456789ABCDEF.tz8p";
    const std::string scene = "FEDCBA9876543210FEDCBA9876543210.tz8s";
    // The preset is written first. When the scene has arrived and another 300 ms have gone by, the
    // preset has had at least as long to travel, so its absence means something.
    std::ofstream(userData + "/Library/BankA/" + preset) << "preset";
    std::ofstream(userData + "/SceneList/BankA/" + scene) << "scene";
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(m_Console->bankFolder(0) + "/" + scene); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(m_Console->bankFolder(2) + "/" + preset));
    // The user data folder serves the whole suite, and a file left here could be synchronized by a
    // later test.
    std::filesystem::remove(userData + "/Library/BankA/" + preset);
    std::filesystem::remove(userData + "/SceneList/BankA/" + scene);
}

} // namespace
