#pragma once

// The device-control thread in a thread tree of its own, in a scratch folder per test.
#include "ZephraDeviceControl/ZephraDeviceControlThread.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_LoadMirrorForPZ.h"
#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"
#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "MMSFunc/mmsf_LoadItemSelector.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "TmsTestSupport.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCore/ZephraSystemInfoItems.h"
#include "ZephraDeviceControl/ZephraDeviceHooks.h"
#include "ZephraDeviceControl/ZephraMMSWakeupFunction.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraInitialValues.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraNetworkSettings.h"
#include "ZephraCoreServices/ZephraSaveLoadProgress.h"
#include "devctrl/IFacade.h"
#include "devctrl/MMSBroker.h"
#include "klib/KVariant.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace DeviceControlTesting {

namespace fs = std::filesystem;
using namespace TmsTest;
using ZEPHRA::ZephraDeviceControlThread;
using FC = MMSFUNC::FieldCollectionForPZ;

constexpr uint32_t kSyncKeyOffset = 0x10000;

inline const FC* fields()
{
    static const FC collection;
    return &collection;
}

// One received message: its command name and parameters as text.
struct Received {
    std::string command;
    std::map<std::string, std::string> parameters;
};

inline std::string textOf(const KVariant& value)
{
    if (value.getString())
        return value.getString();
    return std::to_string(static_cast<uint32_t>(value.getInteger()));
}

// A named thread of the tree that records the user events and messages it receives.
class RecordingThread : public TestThread {
public:
    RecordingThread()
        : TestThread(5)
    {
        onMessageHook = [this](const TMS::AbstractMessage& message) {
            Received received;
            for (const auto& parameter : message.getParameters())
                received.parameters[parameter.first] = textOf(parameter.second);
            received.command = received.parameters["CommandName"];
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Received.push_back(received);
        };
    }
    std::vector<Received> received()
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Received;
    }
    bool hasEvent(uint32_t bit) const
    {
        const std::vector<uint32_t> events = userEvents();
        return std::find(events.begin(), events.end(), bit) != events.end();
    }

private:
    std::mutex m_Lock;
    std::vector<Received> m_Received;
};

// The thread with a way to run test code on itself (a user message of id kRunId).
class TestDeviceControl : public ZephraDeviceControlThread {
public:
    static constexpr int32_t kRunId = 0x7FFF;

    bool runOnThread(std::function<void()> code)
    {
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Code = std::move(code);
            m_Done = false;
        }
        TMS::AbstractMessage message;
        message.prepare(TMS::AbstractMessage::KIND_USER, kRunId);
        if (message.sendWithWaitingTo(kThreadName) != 0)
            return false;
        std::unique_lock<std::mutex> hold(m_Lock);
        return m_Ran.wait_for(hold, kPatience, [this] { return m_Done; });
    }

protected:
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override
    {
        if (message.getId() != kRunId)
            return ZephraDeviceControlThread::onReceiveMessage(message);
        std::function<void()> code;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            code = std::move(m_Code);
        }
        if (code)
            code();
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Done = true;
        m_Ran.notify_all();
        return 0;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Ran;
    std::function<void()> m_Code;
    bool m_Done = false;
};

// The finished save and load reports that reach the installed progress operation.
inline KVariant valueOf(int32_t row, const char* path)
{
    return MMSFUNC::MMSAddress(fields(), row, nullptr, path).value();
}

inline std::string textAt(int32_t row, const char* path)
{
    const KVariant value = valueOf(row, path);
    return value.getString() ? value.getString() : "";
}

// Each test gets a scratch folder holding the settings, the system data (definitions and a
// factory preset), the user data and the loader's temporary folder (where loads mirror and bank
// changes hold their files: the default is the user's, shared by every test program), and runs
// there.
class DeviceControlTest : public TmsFixture {
protected:
    static void SetUpTestSuite()
    {
        s_Origin = fs::current_path();
        // Once per program; the test folder holds no settings yet, the tests load their own.
        ZEPHRA::ZephraProductInfo::getInstance().initialize();
        MMSFUNC::bindConsoleStorage();
        ZEPHRA::installInitialValues();
    }
    static void TearDownTestSuite() { fs::current_path(s_Origin); }

    void SetUp() override
    {
        TmsFixture::SetUp();
        m_Scratch = s_Origin
            / ("device-control-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Scratch);
        fs::create_directories(m_Scratch / "system" / "Descriptor");
        fs::create_directories(m_Scratch / "system" / "FactoryPreset" / "Current");
        std::ofstream(m_Scratch / "system" / "FactoryPreset" / "Current" / "preset.txt") << "factory";
        // One user-data folder for the whole program: the project locations are registered
        // once per process, from the settings of the first test that loads or saves.
        m_User = s_Origin / ("device-control-user-" + std::to_string(::getpid()));
        fs::remove_all(m_User);
        linkDefinitions("");
        std::ofstream(m_Scratch / "SystemSetting.ini")
            << "[ProductInfo]\nApplicationType = EDITOR\n\n[Setting]\nSystemDataPath = "
            << (m_Scratch / "system").string() << "\nUserDataPath = " << m_User.string()
            << "\nStoragePath = " << (m_Scratch / "projects").string() << "\n";
        fs::create_directories(m_Scratch / "projects" / "Archive");
        fs::current_path(m_Scratch);
        MMSFUNC::selectedItemLoaderInstance();
        loader().setTemporaryFolder((m_Scratch / "temp").string(), m_Scratch.string());
        ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
        ASSERT_EQ(product.load(), 0);
        ASSERT_EQ(product.setMixerType(6), 0);
    }

    void TearDown() override
    {
        stop();
        loader().setTemporaryFolder(
            MMSFUNC::LoadMirrorForPZ::defaultTemporaryFolder(), MMSFUNC::LoadMirrorForPZ::defaultGenericDataLocation());
        fs::current_path(s_Origin);
        fs::remove_all(m_Scratch);
        fs::remove_all(m_User);
    }

    static MMSFUNC::SelectedItemLoaderForPZ& loader()
    {
        return *dynamic_cast<MMSFUNC::SelectedItemLoaderForPZ*>(MMSFUNC::getSelectedItemLoader());
    }

    // Every definition but the one named.
    void linkDefinitions(const std::string& leftOut)
    {
        for (const auto& entry : fs::directory_iterator(TZ8_DESCRIPTOR_DIR)) {
            const fs::path target = m_Scratch / "system" / "Descriptor" / entry.path().filename();
            fs::remove(target);
            if (entry.path().filename() != leftOut)
                fs::create_symlink(entry.path(), target);
        }
    }

    // A channel preset of library bank A under a new name, stored on "DeviceControl".
    void storePreset(const char* title)
    {
        ASSERT_TRUE(m_DeviceControl->runOnThread([title] {
            MMSFUNC::ListItemHandle stored;
            EXPECT_EQ(ZEPHRA::ZephraLibraryListFacade().getLibraryList(0)->store(
                          &stored, nullptr, "CH", 0, title, "", "", "", 0, 0),
                0);
        }));
    }

    // A test that runs the real link names the recording stand-in of "Sync" otherwise and adds
    // its own "Sync" to the tree.
    virtual const char* standInSyncName() const { return "Sync"; }
    virtual void addLinkThread(TestRoot&) { }

    // The tree: "DeviceControl" at stage 2, a recording "GUIBridge" and "Sync" at stage 1.
    void start()
    {
        m_DeviceControl = std::make_unique<TestDeviceControl>();
        m_GUI = std::make_unique<RecordingThread>();
        m_Sync = std::make_unique<RecordingThread>();
        m_Diag = std::make_unique<RecordingThread>();
        m_Root = std::make_unique<TestRoot>();
        m_Root->onInitializeHook = [this](TestRoot& root) {
            ZEPHRA::declareSystemInfoItems(root);
            EXPECT_EQ(m_GUI->init("GUIBridge", 1), 0);
            EXPECT_EQ(m_Sync->init(standInSyncName(), 1), 0);
            addLinkThread(root);
            EXPECT_EQ(m_Diag->init("Diag", 1), 0);
            EXPECT_EQ(m_DeviceControl->initializeThread(), 0);
            for (TMS::AbstractThread* child : { static_cast<TMS::AbstractThread*>(m_GUI.get()),
                     static_cast<TMS::AbstractThread*>(m_Sync.get()), static_cast<TMS::AbstractThread*>(m_Diag.get()),
                     static_cast<TMS::AbstractThread*>(m_DeviceControl.get()) })
                EXPECT_EQ(root.addChildThread(child), 0);
        };
        ASSERT_EQ(m_Root->init("System", 100), 0);
        ASSERT_TRUE(eventually([this] { return m_Root->getPhase() == TMS::SystemThread::PHASE_RUNNING; }));
        ASSERT_EQ(m_Root->start(TMS::AbstractMessage::emptyParameters()), 0);
        // Announced and heard: the device-control thread's own copy holds it once broadcast.
        // The root's tick brings back the system information it held while it was stopped.
        ASSERT_TRUE(eventually([this] { return ownModelState(*m_DeviceControl) == 1; })) << m_Console.text();
    }

    void stop()
    {
        if (m_Root)
            m_Root->release();
        m_Root.reset();
        m_GUI.reset();
        m_Sync.reset();
        m_Diag.reset();
        m_DeviceControl.reset();
    }

    static int32_t ownModelState(TMS::AbstractThread& thread)
    {
        KVariant value;
        return thread.getOwnSystemInfo().getValue(value, "MMSState", 0) < 0 ? -1 : value.getInteger();
    }

    int32_t modelState()
    {
        KVariant value;
        return m_Root->getSharedSystemInfo().getValue(value, "MMSState", 0) < 0 ? -1 : value.getInteger();
    }

    // Sends a command to "DeviceControl" and waits until it was handled (a reply arrives).
    void send(const TMS::AbstractMessage& message) { ASSERT_EQ(message.sendWithWaitingTo("DeviceControl"), 0); }

    std::vector<Received> repliesOf(RecordingThread& thread, const std::string& command, size_t count = 1)
    {
        std::vector<Received> found;
        eventually([&] {
            found.clear();
            for (const Received& received : thread.received())
                if (received.command == command)
                    found.push_back(received);
            return found.size() >= count;
        });
        return found;
    }

    static TMS::AbstractMessage command(
        const char* name, std::initializer_list<std::pair<const char*, const char*>> texts = {})
    {
        TMS::AbstractMessage message;
        message.prepare(TMS::AbstractMessage::KIND_USER, 0);
        message.setStringParameter("CommandName", name);
        for (const auto& text : texts)
            message.setStringParameter(text.first, text.second);
        return message;
    }

    size_t consoleCount(const std::string& piece) const
    {
        const std::string text = m_Console.text();
        size_t found = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++found;
        return found;
    }

    inline static fs::path s_Origin;
    fs::path m_Scratch;
    fs::path m_User;
    std::unique_ptr<TestDeviceControl> m_DeviceControl;
    std::unique_ptr<RecordingThread> m_GUI;
    std::unique_ptr<RecordingThread> m_Sync;
    std::unique_ptr<RecordingThread> m_Diag;
    std::unique_ptr<TestRoot> m_Root;
};

} // namespace DeviceControlTesting
