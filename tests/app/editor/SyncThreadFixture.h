#pragma once

// The fixture of the "Sync" tests: the thread under test under a root of its own, stand-ins for
// "DeviceControl" and "GUIBridge", a test console on the loopback network and the editor's
// shipped model, with the warnings the thread posts recorded.

#include "support/LoopbackInterfaces.h"
#include "support/ShiftedClock.h"
#include "support/SyncTestConsole.h"

#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/ZephraCoreServices/support/ConsoleThreads.h"

#include "KMDP/kmdp_ports.h"
#include "KSDP/ksdp_ports.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "TMS/AbstractMessage.h"
#include "TMS/SystemThread.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCore/ZephraSystemInfoItems.h"
#include "editor/ZephraClientSyncThread.h"
#include "klib/KVariant.h"
#include "meterpool/MeterPool.h"
#include "os/os.h"
#include "ossupport/NetworkInterfaces.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace EditorSyncTest {

using ConsoleThreadsTest::Message;
using ConsoleThreadsTest::RecordingThread;
using SyncTest::LoopbackQuery;
using SyncTest::SyncTestConsole;
using ZEPHRA::ZephraClientSyncThread;

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
constexpr int32_t kProperty = MMSFUNC::FieldCollectionForPZ::kPropertyRow;
constexpr int32_t kRunId = 0x7FFF;
// The editor's own pause after a console refused it.
constexpr uint32_t kRefusalPauseMs = 500;

// The default patience is a bound only a hang reaches, also with every core busy.
inline bool eventually(
    const std::function<bool()>& condition, std::chrono::milliseconds patience = std::chrono::seconds(180))
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

// ---- warnings ---------------------------------------------------------------------------------

inline std::mutex g_WarningMutex;
inline std::vector<std::string> g_Warnings;

inline int32_t recordWarning(const char* key)
{
    std::lock_guard<std::mutex> hold(g_WarningMutex);
    g_Warnings.emplace_back(key);
    return 0;
}

inline int warningCount(const std::string& key)
{
    std::lock_guard<std::mutex> hold(g_WarningMutex);
    return static_cast<int>(std::count(g_Warnings.begin(), g_Warnings.end(), key));
}

// The thread posts a warning just after it changes the state a test waits for: wait for the
// warning to arrive, then count.
inline int settledWarningCount(const std::string& key, int expected)
{
    eventually([&] { return warningCount(key) >= expected; });
    return warningCount(key);
}

// ---- the thread under test and its root -------------------------------------------------------

// Runs test code on itself for messages of kRunId, which the real thread ignores.
class TestSyncThread : public ZephraClientSyncThread {
public:
    ~TestSyncThread() override
    {
        if (getTaskId() != kNoId)
            release();
    }
    bool runOnThread(std::function<void()> code)
    {
        {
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
    std::atomic<bool> modelSeen { false };

protected:
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override
    {
        const int32_t result = ZephraClientSyncThread::onReceiveMessage(message);
        if (message.getId() == kRunId) {
            std::function<void()> code;
            {
                std::lock_guard<std::mutex> hold(m_Mutex);
                code = m_Code;
            }
            code();
            std::lock_guard<std::mutex> hold(m_Mutex);
            m_Done = true;
        }
        return result;
    }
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

class TestRoot : public TMS::SystemThread {
public:
    explicit TestRoot(TMS::AbstractThread& sync)
        : TMS::SystemThread(1)
        , m_Sync(sync)
    {
    }
    ~TestRoot() override
    {
        if (getTaskId() != kNoId)
            release();
    }

protected:
    int32_t onInitialize(const TMS::ParameterMap& parameters) override
    {
        if (ZEPHRA::declareSystemInfoItems(*this) != 0)
            return kFailed;
        m_Sync.initialize("Sync", 0, 1, 20000, 20000, 100, 10, TMS::AbstractMessage::emptyParameters());
        addChildThread(&m_Sync);
        return TMS::SystemThread::onInitialize(parameters);
    }

private:
    TMS::AbstractThread& m_Sync;
};

inline TMS::AbstractMessage command(
    const char* name, std::map<std::string, std::string> parameters = {}, int32_t id = 0)
{
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, id);
    message.setStringParameter("CommandName", name);
    for (const auto& [key, value] : parameters)
        message.setStringParameter(key.c_str(), value.c_str());
    return message;
}

inline bool hasCommand(const std::vector<Message>& messages, const Message& wanted)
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
    static void SetUpTestSuite()
    {
        s_UserData = std::make_unique<ComctrlTest::ScratchFolder>("sync-editor");
        writeSettings(s_UserData->path());
        for (const ZephraClientSyncThread::BankRow& row : ZephraClientSyncThread::kBanks)
            std::filesystem::create_directories(s_UserData->path() + "/" + row.folder);
        s_Threads = std::make_unique<ConsoleThreadsTest::ThreadLayer>();
        s_Fields = std::make_unique<ConsoleTest::ShippedFields>(
            std::initializer_list<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 });
        s_Fields->registerWithBroker();
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
        ASSERT_EQ(vsockStart(), VSOCK_OK);
        KSDP::setDiscoveryPortForTests(SyncTest::freeLoopbackPort(SOCK_DGRAM));
        KMDP::setMeterPortsForTests(SyncTest::freeLoopbackPort(SOCK_DGRAM), SyncTest::freeLoopbackPort(SOCK_DGRAM));
        ZephraClientSyncThread::setWarningPosterForTests(&recordWarning);
    }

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

    static void writeSettings(const std::string& userData)
    {
        const std::string folder = userData + "/settings";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/SystemSetting.ini")
            << "[ProductInfo]\nApplicationType = EDITOR\n[Setting]\nUserDataPath = " << userData << "\n";
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
        EXPECT_EQ(product.load(), 0);
        std::filesystem::current_path(previous);
        EXPECT_EQ(product.setMixerType(6), 0);
    }

    void SetUp() override
    {
        // The meter pool is the process's own: each test starts from levels at rest, whatever
        // an earlier test left there.
        ZEPHRA::ZephraMeterPool::getInstance().resetLevels();
        METERPOOL::peakHoldOn = false;
        // So are the product's mixer type and the pause after a refusal, which a test may change.
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);
        ZephraClientSyncThread::setRefusalPauseForTests(kRefusalPauseMs);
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
        ZephraClientSyncThread::setNetworkInterfacesForTests(&m_Interfaces);
        ASSERT_EQ(m_Root.initialize("System", 0, 0, 20000, 20000, 100, 10, TMS::AbstractMessage::emptyParameters()), 0);
        ASSERT_TRUE(eventually([this] { return m_Root.getPhase() == TMS::SystemThread::PHASE_RUNNING; }));
        ASSERT_EQ(m_Root.start(TMS::AbstractMessage::emptyParameters()), 0);
        announce("MMSState", 1);
        ASSERT_TRUE(eventually([this] { return m_Sync.modelSeen.load(); }));
        post(command("SetInterface", { { "Interface", "lan" } }));
    }

    void TearDown() override
    {
        m_Root.release();
        m_Console.reset();
        ZephraClientSyncThread::setConsolePortForTests(0);
        ZephraClientSyncThread::setNetworkInterfacesForTests(nullptr);
        osSetTimeHook(nullptr);
    }

    // Returns once "Sync" has taken the new value in.
    void announce(const char* item, uint32_t value)
    {
        ASSERT_EQ(m_Root.setSystemInfo(item, 0, KVariant(value)), 0);
        ASSERT_EQ(m_Root.commitSystemInfo(), 0);
        ASSERT_TRUE(eventually([&] {
            KVariant seen;
            return m_Sync.getSystemInfo(seen, item, 0) == 0 && seen.getInteger() == static_cast<int32_t>(value);
        }));
        ASSERT_TRUE(m_Sync.runOnThread([] {}));
    }

    // Sent as the GUI does; returns once "Sync" has handled it.
    void post(const TMS::AbstractMessage& message)
    {
        ASSERT_EQ(message.sendWithWaitingTo("Sync"), 0);
        ASSERT_TRUE(m_Sync.runOnThread([] {}));
    }

    int32_t editorState()
    {
        KVariant value;
        return m_Root.getSystemInfo(value, "EditorState", 0) == 0 ? value.getInteger() : -1;
    }

    bool reachesState(int32_t state)
    {
        return eventually([&] { return editorState() == state; });
    }

    // The number the popup gives its attempt; "ConnectFailed" brings it back.
    static constexpr const char* kAttempt = "3";

    void requestConnection(const char* direction, const char* password = SyncTest::kPasswordDigest)
    {
        std::map<std::string, std::string> parameters
            = { { "Direction", direction }, { "TargetIP", "127.0.0.1" }, { "Attempt", kAttempt } };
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

    void connectFully(const char* direction)
    {
        requestConnection(direction);
        answerPreparation();
        ASSERT_TRUE(reachesState(6));
    }
    // "DeviceControl" was told "Synchronized": the show it kept for the console's is let go, and a
    // link ending now is told as a disconnection, not by the show's put-back.
    bool showArrived()
    {
        return eventually([&] {
            return hasCommand(m_DeviceControl.messages(), { { "CommandName", "Synchronize" }, { "Status", "Synchronized" } });
        });
    }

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
        MMSFUNC::FieldCollectionForPZ fields;
        const KVariant value = MMSFUNC::MMSAddress(&fields, kProperty, "Property", "UserAccount/Unit/Password").value();
        bool ok = false;
        const char* text = value.getString(&ok);
        return ok && text != nullptr ? text : "";
    }

    inline static std::unique_ptr<ComctrlTest::ScratchFolder> s_UserData;
    inline static std::unique_ptr<ConsoleThreadsTest::ThreadLayer> s_Threads;
    inline static std::unique_ptr<ConsoleTest::ShippedFields> s_Fields;

    RecordingThread m_DeviceControl;
    RecordingThread m_GUIBridge;
    std::unique_ptr<SyncTestConsole> m_Console;
    LoopbackQuery m_Query { { "lan" } };
    OSSUPPORT::NetworkInterfaces m_Interfaces { m_Query, &vsockGetInterfaces, &SyncTest::editorApplication };
    TestSyncThread m_Sync;
    TestRoot m_Root { m_Sync };
};

} // namespace EditorSyncTest
