/*
 * Drives a running device-control thread from outside and checks what comes back. Most tests start
 * the fixture's thread tree, send commands or write model fields, and then read the replies
 * recorded by the other threads, the fields, the files in the scratch folders and the console
 * text. As the work happens on other threads, results are either polled for or fenced by an empty
 * task on the device-control thread, which runs after the messages sent before it. Ends of saves
 * and loads pass through a process-wide notifier into a global list under a lock.
 */
#include "DeviceControlFixture.h"

#include "FileCache/fcache_PathText.h"
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"

namespace {

using namespace DeviceControlTesting;

// recordProgress fills this by position, and all four fields have one type, so a changed order
// here would swap values without a compile error.
struct ProgressReport {
    uint32_t type, current, maximum, result;
};
// Guards the list below, since a report can arrive on another thread than the one that reads it.
std::mutex g_progressLock;
std::vector<ProgressReport> g_finishedReports;

// The notifier is a plain function pointer that carries no object, which is why the list is
// global. Calls with stopped at 0 are steps on the way and are dropped: a save that reports ten
// steps and one end leaves one entry.
int32_t recordProgress(uint32_t type, uint32_t current, uint32_t maximum, const char*, const char*, uint32_t stopped,
    uint32_t result)
{
    std::lock_guard<std::mutex> hold(g_progressLock);
    if (stopped != 0)
        g_finishedReports.push_back({ type, current, maximum, result });
    return 0;
}

// Hands out a copy, so a test can count and index the reports without the lock while further ones
// arrive.
std::vector<ProgressReport> finishedReports()
{
    std::lock_guard<std::mutex> hold(g_progressLock);
    return g_finishedReports;
}

// Records the progress ends from no reports on, while it lives (the notifier is the process's).
class RecordedProgress {
public:
    // The list outlives a test, so the reports of an earlier one are dropped here. Emptying comes
    // before installing, because the other order could lose a first report, and the inner block
    // gives the lock back before the notifier is set.
    RecordedProgress()
    {
        {
            std::lock_guard<std::mutex> hold(g_progressLock);
            g_finishedReports.clear();
        }
        ZEPHRA::setSaveLoadProgressNotifier(&recordProgress);
    }
    // As a local of the test body this ends before TearDown stops the tree, so reports from the
    // shutdown are not recorded.
    ~RecordedProgress() { ZEPHRA::setSaveLoadProgressNotifier(nullptr); }
    // The destructor of a copy would take the notifier away while the first object still counts on
    // it.
    RecordedProgress(const RecordedProgress&) = delete;
    RecordedProgress& operator=(const RecordedProgress&) = delete;
};

TEST_F(DeviceControlTest, FirstStartCopiesThePresetsAndASecondStartLeavesThem)
{
    start();
    EXPECT_TRUE(fs::exists(m_User / "preset_copied")) << "created with its missing folders";
    EXPECT_TRUE(fs::exists(m_User / "Current" / "preset.txt")) << "the factory folder was copied";
    for (const char* image : { "Current/CurrentBackupFile.bup", "CurrentList/CurrentListBackupFile.bup",
             "CurrentUnloadable/CurrentUnloadableBackupFile.bup", "System/SystemBackupFile.bup" }) {
        EXPECT_TRUE(fs::exists(m_User / image)) << image;
        EXPECT_TRUE(fs::exists(m_User / (std::string(image) + ".old"))) << image;
    }
    EXPECT_EQ(m_DeviceControl->getFanOnThreshold(), 550) << "sheet type 0";
    EXPECT_EQ(m_DeviceControl->getFanOffThreshold(), 500);
    const KVariant city = MMSFUNC::MMSAddress(fields(), FC::kStaticSetupRow, nullptr, "DateTime/CityName").value();
    ASSERT_NE(city.getString(), nullptr);
    EXPECT_STREQ(city.getString(), "Tokyo") << "the definition's empty city is unknown";
    stop();
    // Counted after stop() because the shutdown writes too: four images with two writes each at
    // the first start make 8, and one more write each at the end makes 4, so 12.
    EXPECT_EQ(consoleCount("ZephraBackupFunc::backupMMS - memory backuped."), 8u + 4u)
        << "two per restore, and each image at the end";

    // Only TearDown removes the user data, so the second start meets the marker and images of the
    // first. The two changes tell the outcomes apart: a new copy would bring preset.txt back, and
    // an emptied folder would lose mine.txt.
    fs::remove(m_User / "Current" / "preset.txt");
    std::ofstream(m_User / "Current" / "mine.txt") << "mine";
    start();
    EXPECT_FALSE(fs::exists(m_User / "Current" / "preset.txt")) << "the marker keeps the folders";
    EXPECT_TRUE(fs::exists(m_User / "Current" / "mine.txt"));
    // One line for each of the four images that the first run left on disk.
    EXPECT_EQ(consoleCount("Memories were restored from backup file."), 4u) << m_Console.text();
}

TEST_F(DeviceControlTest, AMissingDefinitionIsLoggedAndTheModelIsStillAnnounced)
{
    // SetUp has already linked every definition. This call takes the links away and makes them
    // again except for the one named, and it must come before start(), since the thread builds its
    // fields while it initialises.
    linkDefinitions("mms_Diagnostics.xml");
    start();
    EXPECT_TRUE(logContains(*m_DeviceControl,
        "[E] ZephraDeviceControlThread::onInitialize - Cannot build 'MMS Field[Diagnostics]:[Diagnostics]' by "
        "[mms_Diagnostics.xml] !"));
    int32_t state = 0;
    // The result 0 shows that the broker knows the field by name although its definition could not
    // be read.
    EXPECT_EQ(DeviceControl::MMSBroker::getInstance()->getFieldState(&state, "Diagnostics"), 0) << "registered empty";
    EXPECT_EQ(m_DeviceControl->getPublishedModelState(), 1);
}

TEST_F(DeviceControlTest, AWriteWakesTheGUIBridgeAndTheSyncSubscription)
{
    start();
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    DeviceControl::IFacade* guiFacade = nullptr;
    DeviceControl::IFacade* syncFacade = nullptr;
    // The GUI side subscribes under a fixed key, so this facade can be opened from the test's own
    // thread.
    ASSERT_EQ(broker->openFacade(&guiFacade, "Setup", 1, 0, 1, ZEPHRA::MMSWakeupFunction::kGUISubscriber), 0);
    // The key is made from the task id of the Sync thread, so the facade is opened there: a task
    // id of 5 would give 0x10005.
    ASSERT_TRUE(m_Sync->runOnThread([&] {
        const uint32_t key = m_Sync->getTaskId() + kSyncKeyOffset;
        EXPECT_EQ(broker->openFacade(&syncFacade, "Setup", 1, 0, 1, key), 0);
    }));
    // The write comes from a thread that opened neither facade, so both wakeups have to come
    // through the subscriptions.
    std::thread writer([] {
        EXPECT_EQ(MMSFUNC::MMSAddress(fields(), FC::kSetupRow, nullptr, "Scene/EditFlag").setValue(KVariant(1), 0x42), 0);
    });
    writer.join();
    EXPECT_TRUE(eventually([&] { return m_GUI->hasEvent(0); })) << "subscriber 0x80000000 is the GUI bridge";
    EXPECT_TRUE(eventually([&] { return m_Sync->hasEvent(0); })) << "task id + 0x10000 names the Sync task";
    // A facade left open holds up the release of the tree, as the shutdown test shows, so both are
    // given back before TearDown. The second is closed on the thread that opened it.
    EXPECT_EQ(broker->closeFacade(&guiFacade, "Setup"), 0);
    ASSERT_TRUE(m_Sync->runOnThread([&] { EXPECT_EQ(broker->closeFacade(&syncFacade, "Setup"), 0); }));
}

TEST_F(DeviceControlTest, ShutDownWaitsForAFacadeHeldElsewhere)
{
    start();
    DeviceControl::IFacade* held = nullptr;
    ASSERT_EQ(DeviceControl::MMSBroker::getInstance()->openFacade(&held, "Mixing", 0, 0, 1, 0x7000), 0);
    // The release blocks until the facade is closed further down. Called on the test's own thread
    // it would never let the test reach that close.
    std::thread releasing([this] { m_Root->release(); });
    // The state goes from 1, announced, to 2 while holders are waited for, and to 0 once the
    // fields are gone.
    EXPECT_TRUE(eventually([this] { return modelState() == 2; })) << "the holder is asked to let go";
    EXPECT_EQ(m_DeviceControl->getPublishedModelState(), 2);
    EXPECT_NE(m_DeviceControl->getField(FC::kMixingRow), nullptr) << "still held";
    EXPECT_EQ(DeviceControl::MMSBroker::getInstance()->closeFacade(&held, "Mixing"), 0);
    releasing.join();
    EXPECT_EQ(m_DeviceControl->getPublishedModelState(), 0);
    for (int32_t row = 0; row < ZephraDeviceControlThread::kFieldCount; ++row)
        EXPECT_EQ(m_DeviceControl->getField(row), nullptr) << row;
    // One line for the whole wait, however long the holder took, and not one for each try.
    EXPECT_EQ(consoleCount("[i] ZephraDeviceControlThread::onFinalize - Waiting all facade releasing for "
                           "'MMS Field[Mixing]'. err = 0x80000004"),
        1u);
}

TEST_F(DeviceControlTest, InitializeAndBackupAnswerTheGUIBridge)
{
    start();
    const auto systemImage = m_User / "System" / "SystemBackupFile.bup";
    // Taken before the commands, so that an unchanged time can show that the refused ones left
    // this image alone.
    const auto written = fs::last_write_time(systemImage);

    send(command("Initialize", { { "Target", "Dante" } }));
    send(command("Backup", { { "Target", "Current" }, { "Reason", "test" } }));
    const std::vector<Received> initialized = repliesOf(*m_GUI, "Re:Initialize");
    ASSERT_EQ(initialized.size(), 1u);
    EXPECT_EQ(initialized[0].parameters.at("Target"), "Dante");
    // Integer parameters are recorded as unsigned decimal text, so the failure code 0x80000000 is
    // compared as "2147483648".
    EXPECT_EQ(initialized[0].parameters.at("Result"), std::to_string(0x80000000u));
    const std::vector<Received> backup = repliesOf(*m_GUI, "Re:Backup");
    ASSERT_EQ(backup.size(), 1u);
    EXPECT_EQ(backup[0].parameters.at("Result"), std::to_string(0x80000000u));
    EXPECT_EQ(backup[0].parameters.at("Reason"), "test");
    EXPECT_TRUE(logContains(*m_DeviceControl, "[E] ZephraDeviceControlThread::onReceiveMessage - initialize failed!"));
    EXPECT_EQ(fs::last_write_time(systemImage), written) << "nothing written";

    send(command("Backup", { { "Target", "System" } }));
    // The recorder keeps everything since the start, so the earlier refusal is still entry 0 and
    // the new answer is entry 1.
    const std::vector<Received> system = repliesOf(*m_GUI, "Re:Backup", 2);
    ASSERT_EQ(system.size(), 2u);
    EXPECT_EQ(system[1].parameters.at("Result"), "0");
}

TEST_F(DeviceControlTest, PrepareToSyncInTheEditorWaitsOnlyWhenReceiving)
{
    start();
    // Sends from the Sync thread, which is also where the answers are looked for.
    const auto prepare = [this](const char* direction) {
        ASSERT_TRUE(m_Sync->runOnThread([direction] {
            TMS::AbstractMessage message = command("PrepareToSync", { { "SyncDirection", direction } });
            message.setIntParameter("UnitId", 3);
            message.sendWithWaitingTo("DeviceControl");
        }));
    };
    prepare("ClientToServer");
    ASSERT_EQ(repliesOf(*m_Sync, "Re:PrepareToSync").size(), 1u);
    // Not receiving: nothing prepared, so no wait (not timed: a busy machine is slow either way).
    EXPECT_EQ(m_DeviceControl->getUnitMask(), 0u);
    EXPECT_FALSE(m_GUI->hasEvent(2));

    // Only a lower bound is checked: the answer must take at least a second, and a busy machine
    // can only make it later.
    const auto began = std::chrono::steady_clock::now();
    prepare("ServerToClient");
    const std::vector<Received> replies = repliesOf(*m_Sync, "Re:PrepareToSync", 2);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(1000));
    EXPECT_EQ(replies[1].parameters.at("UnitId"), "3");
    for (uint32_t event : { 2u, 3u, 9u })
        EXPECT_TRUE(eventually([&] { return m_GUI->hasEvent(event); })) << event;
    // The mask holds one bit per unit: unit 3 gives 1 << 3 = 8. After the other direction it was
    // still 0.
    EXPECT_EQ(m_DeviceControl->getUnitMask(), 1u << 3);
}

TEST_F(DeviceControlTest, DiagnosticCommandsAnswerAsTheHostAllows)
{
    start();
    // The answers are compared by position further down, so this order and the order of the
    // expected pairs must stay the same.
    for (const char* name : { "USB_VBUS_OFF", "RTC", "BATT", "TEMP_SENSOR", "VER_PLATFORM" }) {
        TMS::AbstractMessage message;
        // command() prepares its messages with id 0, and these need another id, so they are built
        // by hand.
        message.prepare(TMS::AbstractMessage::KIND_USER, 0x10000000);
        message.setStringParameter("CommandName", name);
        message.setIntParameter("SequenceNo", 7);
        send(message);
    }
    std::vector<Received> results;
    ASSERT_TRUE(eventually([&] {
        // Each poll reads the whole record again, so without clearing the same answers would be
        // counted twice.
        results.clear();
        // The diagnosis thread gets two kinds of message: answers, which carry a Result, and
        // display lines, which have a Message but no Result. Only the answers are collected here.
        for (const Received& received : m_Diag->received())
            if (received.parameters.count("Result"))
                results.push_back(received);
        return results.size() >= 5;
    }));
    const std::vector<std::pair<std::string, std::string>> expected
        = { { "USB_VBUS_OFF", "0" }, { "RTC", "0" }, { "BATT", "1" }, { "TEMP_SENSOR", "1" }, { "VER_PLATFORM", "1" } };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(results[i].command, expected[i].first);
        EXPECT_EQ(results[i].parameters.at("Result"), expected[i].second) << expected[i].first;
        EXPECT_EQ(results[i].parameters.at("SequenceNo"), "7");
    }
    EXPECT_EQ(results[4].parameters.at("Message"), "V1.05") << "the letter a is left out";
    EXPECT_TRUE(eventually([&] {
        for (const Received& received : m_Diag->received())
            if (!received.parameters.count("Result") && received.parameters.count("Message")
                && received.parameters.at("Message") == "VER_PLATFORM V1.05")
                return true;
        return false;
    })) << "the line for the diagnosis window";
}

TEST_F(DeviceControlTest, APasswordChangeWritesTheCurrentImageInTheSameDrain)
{
    start();
    // Starting the tree has already written images, so only a rise above this count speaks for the
    // password write.
    const size_t before = consoleCount("ZephraBackupFunc::backupMMS - memory backuped.");
    std::thread writer([] {
        MMSFUNC::MMSAddress password(fields(), FC::kSecurityRow, nullptr, "UserAccount/TZ8/Account/Password");
        // A failed ASSERT leaves only this lambda, not the test; the writer thread then ends
        // without writing.
        ASSERT_GT(password.depth(), 0u);
        password.setUserLevelExempt();
        EXPECT_EQ(password.setStringValue("secret", 0x42), 0);
    });
    writer.join();
    // The ten-second tick is far away: only the drain can write it now.
    EXPECT_TRUE(eventually([&] { return consoleCount("ZephraBackupFunc::backupMMS - memory backuped.") > before; },
        std::chrono::milliseconds(5000)));
}

// A selection that loaded wrote the model itself (ProjectCommandsSaveChangeFolderAndLoadThroughTheFileList).
TEST_F(DeviceControlTest, LoadProjectRestoresTheImagesAfterAWholeProjectOrAFailedLoad)
{
    start();
    // Sends the same command in two forms: with selectors written into the message only parts are
    // asked for, without them the whole project.
    const auto load = [this](bool withSelectors) {
        TMS::AbstractMessage message = command("LoadProject", { { "FileName", "Show.tz8" } });
        if (withSelectors) {
            MMSFUNC::LoadItemSelector selection(4);
            selection.fillSelectors(1);
            ASSERT_EQ(selection.writeToMessage(message), 0);
        }
        ASSERT_TRUE(m_Sync->runOnThread([&] { message.sendWithWaitingTo("DeviceControl"); }));
        ASSERT_TRUE(m_DeviceControl->runOnThread([] {})) << "the load ran before this";
    };
    const std::string restored = "Memories were restored from backup file.";
    // All counts are taken against this base, because the console text also holds what the start
    // wrote.
    const size_t before = consoleCount(restored);
    load(true);
    // Nothing was saved in this test, so there is no Show.tz8 to read and the selection cannot
    // load.
    EXPECT_EQ(consoleCount(restored), before + 2) << "a failed selection: the memories of before the load";
    load(false);
    EXPECT_EQ(consoleCount(restored), before + 4) << "Current and CurrentList";
    // Connect is the last message of each load, so once two have arrived the whole sequence is on
    // record and can be compared.
    ASSERT_EQ(repliesOf(*m_Sync, "Connect", 2).size(), 2u);
    const std::vector<Received> syncMessages = m_Sync->received();
    std::vector<std::string> names;
    for (const Received& received : syncMessages)
        names.push_back(received.command);
    EXPECT_EQ(names, (std::vector<std::string> { "Disconnect", "Connect", "Disconnect", "Connect" }));
    for (uint32_t event : { 1u, 2u, 3u, 5u, 8u, 9u })
        EXPECT_TRUE(eventually([&] { return m_GUI->hasEvent(event); })) << event;
}

TEST_F(DeviceControlTest, InitializeAllReturnsTheConsoleNetworkToItsFactoryAddress)
{
    start();
    // Step 22 made this thread the observer: a second one is refused.
    EXPECT_EQ(ZEPHRA::ZephraNetworkSettings::getInstance(0).update(nullptr), static_cast<int32_t>(0x80000000u));
    // Event 7 may already have come during the start. A later one could not be told from it, so
    // the check below then accepts the earlier event.
    const bool hadEvent = m_GUI->hasEvent(7);
    send(command("Initialize", { { "Target", "All" } }));
    // Waits for the message first, so the addresses are read only once the initialisation has
    // passed them on.
    const std::vector<Received> configured = repliesOf(*m_Sync, "ConfigNetwork");
    ASSERT_EQ(configured.size(), 1u) << m_Console.text();
    EXPECT_EQ(configured[0].parameters.at("IPAddress"), "192.168.0.2");
    EXPECT_EQ(configured[0].parameters.at("Netmask"), "255.255.255.0");
    EXPECT_EQ(configured[0].parameters.at("Gateway"), "192.168.0.1");
    ASSERT_EQ(repliesOf(*m_GUI, "Re:Initialize").size(), 1u);
    EXPECT_TRUE(hadEvent || eventually([this] { return m_GUI->hasEvent(7); })) << "the observer was told";
    stop();
    // Released with the thread, so a later start registers again.
    EXPECT_EQ(ZEPHRA::ZephraNetworkSettings::getInstance(0).update(nullptr), 0);
}

TEST_F(DeviceControlTest, ProjectCommandsSaveChangeFolderAndLoadThroughTheFileList)
{
    WmsgTest::WarningRecorder warnings;
    const RecordedProgress progress;
    start();
    // Runs one project command to its end: the Sync thread sends it, and the empty task that
    // follows can run only after it was handled. The checks after each call therefore read files
    // and counts without polling.
    const auto run = [this](const char* name, std::initializer_list<std::pair<const char*, const char*>> texts) {
        TMS::AbstractMessage message = command(name, texts);
        ASSERT_TRUE(m_Sync->runOnThread([&] { message.sendWithWaitingTo("DeviceControl"); }));
        ASSERT_TRUE(m_DeviceControl->runOnThread([] {})) << "handled";
    };
    const fs::path projects = m_Scratch / "projects";
    run("SaveProject", { { "FileNameWithoutExtension", "Show" }, { "Comment", "first" } });
    EXPECT_TRUE(fs::exists(projects / "Show.tz8f")) << m_Console.text();
    // The temporary path behind c_str() lives until the whole call ends, and by then the message
    // has been built and sent.
    run("SaveProject", { { "Path", (projects / "Archive").c_str() }, { "FileNameWithoutExtension", "Copy" },
                           { "Comment", "" } });
    EXPECT_TRUE(fs::exists(projects / "Archive" / "Copy.tz8f")) << m_Console.text();
    EXPECT_EQ(warnings.count("WMID_FILE_SAVE_FINISH"), 2);
    const std::vector<ProgressReport> saved = finishedReports();
    ASSERT_EQ(saved.size(), 2u) << "the progress operation hears each save end";
    // Type 1 stands for a save, while loads report 0, as the end of this test shows. Equal current
    // and maximum mean the progress ran to its full length.
    for (const ProgressReport& report : saved) {
        EXPECT_EQ(report.type, 1u);
        EXPECT_EQ(report.current, report.maximum);
        EXPECT_EQ(report.result, 0u);
    }

    const std::string restored = "Memories were restored from backup file.";
    size_t before = consoleCount(restored);
    run("LoadProject", { { "FileName", "Show.tz8f" } });
    EXPECT_EQ(warnings.count("WMID_FILE_LOAD_FINISH"), 1) << m_Console.text();
    // A whole project restores two images, Current and CurrentList, which makes two lines for each
    // load.
    EXPECT_EQ(consoleCount(restored), before + 2);
    run("LoadProject", { { "FileName", "Copy.tz8f" }, { "Path", (projects / "Archive").c_str() } });
    EXPECT_EQ(warnings.count("WMID_FILE_LOAD_FINISH"), 2) << m_Console.text();

    run("ChangeDir", { { "Path", "Archive" } });
    const std::string failed = "[E] ZephraDeviceControlThread::onReceiveMessage - change directory failed!";
    EXPECT_EQ(consoleCount(failed), 0u) << m_Console.text();
    // The list re-reads a changed folder on its next tick.
    const auto listed = [this](const char* name) {
        // Looks the file up on the device-control thread, which works on the list, and asks again
        // until the list has caught up. findHandle returns a handle and not a yes or no, so its
        // name is compared with the one asked for.
        return eventually([&] {
            bool found = false;
            m_DeviceControl->runOnThread([&] {
                MMSFUNC::ExclusiveFileList* list = ZEPHRA::ZephraFileListFacade().getFileList();
                found = list && list->findHandle(name).name() == name;
            });
            return found;
        });
    };
    EXPECT_TRUE(listed("Copy.tz8f"));
    // A load with a selection from the list's own folder, found by its name.
    before = consoleCount(restored);
    TMS::AbstractMessage message = command("LoadProject", { { "FileName", "Copy.tz8f" } });
    MMSFUNC::LoadItemSelector selection(4);
    selection.fillSelectors(1);
    ASSERT_EQ(selection.writeToMessage(message), 0);
    ASSERT_TRUE(m_Sync->runOnThread([&] { message.sendWithWaitingTo("DeviceControl"); }));
    ASSERT_TRUE(m_DeviceControl->runOnThread([] {}));
    EXPECT_EQ(warnings.count("WMID_FILE_LOAD_FINISH"), 3) << m_Console.text();
    EXPECT_EQ(consoleCount(restored), before);

    // Two steps up lead above projects/ whether they are counted from there or from
    // projects/Archive, so the path must be refused.
    run("ChangeDir", { { "Path", "../../outside" } });
    EXPECT_EQ(consoleCount(failed), 1u) << "the list stays inside its root";
    // A medium that arrives takes the list back to its root.
    ASSERT_TRUE(m_DeviceControl->runOnThread([this] { m_DeviceControl->onMountStateChanged(1); }));
    EXPECT_TRUE(listed("Show.tz8f"));
    const size_t ends = finishedReports().size();
    // Two saves and three loads so far make five ends.
    EXPECT_GE(ends, 5u) << "and each load end";
    // A load that fails before any file is read still ends in one failed completion.
    run("LoadProject", { { "FileName", "Absent.tz8f" } });
    // Still three: a failed load posts no finish message, and its end shows only in the progress
    // report.
    EXPECT_EQ(warnings.count("WMID_FILE_LOAD_FINISH"), 3);
    const std::vector<ProgressReport> absent = finishedReports();
    ASSERT_EQ(absent.size(), ends + 1);
    EXPECT_EQ(absent.back().type, 0u);
    EXPECT_NE(absent.back().result, 0u);
}

// Failures the file layer reports and those it does not: each names its file in one line.
TEST_F(DeviceControlTest, AFailedSaveOrLoadSaysWhichFileFailedInOneErrorLine)
{
    const RecordedProgress progress;
    start();
    // The table below keeps bare pointers into this string and into the literals, so the string
    // has to outlive the loop.
    const std::string missing = (m_Scratch / "missing").string();
    // A project of the list is named by its whole path.
    MMSFUNC::ExclusiveFileList* list = ZEPHRA::ZephraFileListFacade().getFileList();
    ASSERT_NE(list, nullptr);
    const std::string absent = FILECACHE::joinPath(list->getFolder(), "Absent.tz8f");
    // Each row holds a command that must fail, the type of its progress report (1 for a save, 0
    // for a load) and the error line. For the two rows with the missing folder only the first
    // digits of the code, 0x8000, are compared, as the rest is left to the file layer; the other
    // two rows fix the whole code.
    const struct {
        const char* command;
        std::vector<std::pair<const char*, const char*>> texts;
        uint32_t type;
        std::string line;
    } rows[] = {
        { "SaveProject", { { "Path", missing.c_str() }, { "FileNameWithoutExtension", "Gone" }, { "Comment", "" } }, 1,
            "- save of [" + missing + "/Gone.tz8f] failed (0x8000" },
        { "SaveProject", { { "FileNameWithoutExtension", "../Out" }, { "Comment", "" } }, 1,
            "- save of [../Out.tz8f] failed (0x80000000)!" },
        { "LoadProject", { { "Path", missing.c_str() }, { "FileName", "Gone.tz8f" } }, 0,
            "- load of [" + missing + "/Gone.tz8f] failed (0x8000" },
        { "LoadProject", { { "FileName", "Absent.tz8f" } }, 0, "- load of [" + absent + "] failed (0x80000000)!" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        TMS::AbstractMessage message = command(row.command);
        for (const auto& text : row.texts)
            message.setStringParameter(text.first, text.second);
        // Taken anew for each row, so that every failure must add exactly one end, neither none
        // nor two.
        const size_t ends = finishedReports().size();
        ASSERT_TRUE(m_Sync->runOnThread([&] { message.sendWithWaitingTo("DeviceControl"); }));
        ASSERT_TRUE(m_DeviceControl->runOnThread([] {}));
        const std::vector<ProgressReport> reports = finishedReports();
        ASSERT_EQ(reports.size(), ends + 1);
        EXPECT_EQ(reports.back().type, row.type);
        EXPECT_NE(reports.back().result, 0u);
        // The line differs from row to row, so counting over the whole console text still gives
        // one for each.
        EXPECT_EQ(consoleCount("[E] ZephraDeviceControlThread " + row.line), 1u) << m_Console.text();
    }
}

TEST_F(DeviceControlTest, AStoredSceneBecomesTheLastSceneAndClearsTheEditMark)
{
    start();
    // Raises the event directly on the device-control thread, so no scene file is needed to reach
    // the end of a store.
    ASSERT_TRUE(m_DeviceControl->runOnThread([this] {
        // The mark is set first, since a 0 afterwards would otherwise prove nothing.
        MMSFUNC::MMSAddress(fields(), FC::kSetupRow, nullptr, "Scene/EditFlag").setValue(KVariant(1), 0x42);
        m_DeviceControl->onSceneEvent(1, "B07", MMSFUNC::kListActionStoreEnded, 0x11);
    }));
    EXPECT_EQ(textAt(FC::kSetupRow, "Scene/LastScene"), "B07");
    EXPECT_EQ(valueOf(FC::kSetupRow, "Scene/EditFlag").getInteger(), 0);
    ASSERT_EQ(repliesOf(*m_Sync, "Scene").size(), 1u);
    EXPECT_EQ(m_Sync->received().back().parameters.at("Operation"), "UpdateSelect");
}

TEST_F(DeviceControlTest, AFinishedRecallCountsPostsAndWhileSynchronisedOnlyCounts)
{
    WmsgTest::WarningRecorder warnings;
    start();
    ASSERT_TRUE(m_DeviceControl->runOnThread(
        [this] { m_DeviceControl->onSceneEvent(0, "A05", MMSFUNC::kListActionRecallEnded, 0x11); }));
    EXPECT_EQ(warnings.lastText("WMID_RECALLED_SCENE"), "SCENE #A05 Recalled");
    EXPECT_EQ(valueOf(FC::kConsoleStatusRow, "Scene/RecallCount").getInteger(), 1);
    EXPECT_EQ(valueOf(FC::kConsoleStatusRow, "Scene/RecallStatus").getInteger(), 2);
    EXPECT_EQ(textAt(FC::kSetupRow, "Scene/LastScene"), "A05");
    EXPECT_TRUE(eventually([this] { return m_GUI->hasEvent(1); })) << "the recall reaches the other threads";

    // The new value is passed on to the other threads only with the commit.
    ASSERT_TRUE(m_Sync->runOnThread([this] {
        m_Sync->setSystemInfo("EditorState", 0, KVariant(6u));
        m_Sync->commitSystemInfo();
    }));
    // Each thread reads its own copy of the system information. The second recall is raised only
    // when the copy of the device-control thread holds 6; before that it would still be treated as
    // not synchronised.
    ASSERT_TRUE(eventually([this] {
        KVariant state;
        return m_DeviceControl->getOwnSystemInfo().getValue(state, "EditorState", 0) == 0 && state.getInteger() == 6;
    }));
    ASSERT_TRUE(m_DeviceControl->runOnThread(
        [this] { m_DeviceControl->onSceneEvent(1, "B09", MMSFUNC::kListActionRecallEnded, 0x11); }));
    // The count goes from 1 to 2, while the last scene and the number of messages stay as the
    // first recall left them.
    EXPECT_EQ(valueOf(FC::kConsoleStatusRow, "Scene/RecallCount").getInteger(), 2);
    EXPECT_EQ(textAt(FC::kSetupRow, "Scene/LastScene"), "A05") << "synchronised: the console names the scene";
    EXPECT_EQ(warnings.count("WMID_RECALLED_SCENE"), 1);
}

TEST_F(DeviceControlTest, AFadeTimeOfZeroSwitchesEveryFadeFlagOff)
{
    start();
    MMS::IField* fading = m_DeviceControl->getField(ZephraDeviceControlThread::kFadingRow);
    // Switches on the flag of one mix and two overall flags, so there is something to clear. The
    // test sets no fade time itself and relies on the one the started model has.
    ASSERT_TRUE(m_DeviceControl->runOnThread([&] {
        MMSFUNC::MMSAddress flag(fading, nullptr, "Fading/Mix/On");
        flag.setIndex(1, 3);
        EXPECT_EQ(flag.setValue(KVariant(1), 0), 0);
        MMSFUNC::MMSAddress(fields(), FC::kConsoleStatusRow, nullptr, "Fading/On").setValue(KVariant(1), 0);
        MMSFUNC::MMSAddress(fields(), FC::kSceneInfoRow, nullptr, "Fading/On").setValue(KVariant(1), 0);
        EXPECT_EQ(m_DeviceControl->applyFadeTargets(), 0);
    }));
    for (const char* family : { "InputChannel", "StInChannel", "FxRtnChannel", "Mix", "Matrix", "FxBus", "Stereo" }) {
        const std::string path = std::string("Fading/") + family + "/On";
        MMSFUNC::MMSAddress inFading(fading, nullptr, path.c_str());
        MMSFUNC::MMSAddress inStatus(fields(), FC::kConsoleStatusRow, nullptr, path.c_str());
        // The wildcard stands at position 1, where setIndex above chose a single mix, so one read
        // returns the flags of the whole family.
        inFading.setWildcard(1);
        inStatus.setWildcard(1);
        for (MMSFUNC::MMSAddress* address : { &inFading, &inStatus }) {
            std::vector<KVariant> flags;
            // A negative result is a failed read; without this check a path that cannot be read
            // would leave no flags to compare and pass unnoticed.
            ASSERT_GE(address->getValues(MMSFUNC::MMSAddress::kAccessValue, flags), 0) << path;
            for (const KVariant& flag : flags)
                EXPECT_EQ(flag.getInteger(), 0) << path;
        }
    }
    EXPECT_EQ(valueOf(FC::kConsoleStatusRow, "Fading/On").getInteger(), 0);
}

TEST_F(DeviceControlTest, SceneCommandsReachTheBankOfTheirCategory)
{
    WmsgTest::WarningRecorder warnings;
    start();
    const auto scene = [this](int32_t category, std::initializer_list<std::pair<const char*, const char*>> texts) {
        TMS::AbstractMessage message = command("Scene", texts);
        message.setIntParameter("Category", category);
        message.setIntParameter("Factor", 0x11);
        send(message);
        // The empty task makes sure the command has been handled before the fields are read.
        ASSERT_TRUE(m_DeviceControl->runOnThread([] {})) << "handled";
    };
    // A named list keeps its elements alive as long as itself, so it can be sent twice: first to a
    // category without a bank, then to bank 0.
    const std::initializer_list<std::pair<const char*, const char*>> store
        = { { "Operation", "Store" }, { "Status", "Do" }, { "Number", "A01" }, { "Title", "Opening" },
              { "Comment", "" }, { "Owner", "" } };
    // Remembered because the command for the missing bank must leave the last scene as it was.
    const std::string before = textAt(FC::kSetupRow, "Scene/LastScene");
    scene(2, store);
    EXPECT_EQ(textAt(FC::kSetupRow, "Scene/LastScene"), before) << "no bank 2";
    scene(0, store);
    EXPECT_EQ(textAt(FC::kSetupRow, "Scene/LastScene"), "A01") << m_Console.text();
    EXPECT_EQ(warnings.count("WMID_CANNOT_STORE"), 0);

    // The file does not exist, so the recall ends in a warning, and the status is back at 0, not
    // at the 2 of a finished recall.
    scene(0, { { "Operation", "Recall" }, { "Status", "Do" }, { "FileName", "missing.scn" } });
    EXPECT_EQ(warnings.count("WMID_CANNOT_RECALL"), 1);
    EXPECT_EQ(valueOf(FC::kConsoleStatusRow, "Scene/RecallStatus").getInteger(), 0);
}

// The console's directory sync writes the bank's file-name entries: the scene whose file an
// entry names takes that entry's number.
TEST_F(DeviceControlTest, AFileNameEntryOfASceneBankReKeysTheSceneItNames)
{
    start();
    TMS::AbstractMessage store = command("Scene",
        { { "Operation", "Store" }, { "Status", "Do" }, { "Number", "A01" }, { "Title", "Opening" }, { "Comment", "" },
            { "Owner", "" } });
    store.setIntParameter("Category", 0);
    send(store);
    ZEPHRA::ZephraSceneList* bank = ZEPHRA::ZephraSceneListFacade().getSceneList(0);
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(eventually([&] { return bank->getHandleByKey("A01").isValid(); })) << m_Console.text();
    MMSFUNC::MMSAddress entry(fields(), FC::kSceneListRow, nullptr, "Bank/Info/FileName");
    // Entry 1 belongs to A01 and entry 7 to A07. The file name is read from the first and written
    // into the second, after which the same scene must be found under A07.
    ASSERT_EQ(entry.setIndex(1, 1), 0);
    const KVariant fileName = entry.value();
    ASSERT_NE(fileName.getString(), nullptr);
    ASSERT_EQ(entry.setIndex(1, 7), 0);
    // The write comes from a thread of its own, as one from outside would, and the join keeps the
    // shared address object from being used by two threads at once.
    std::thread console([&] { EXPECT_EQ(entry.setValue(fileName, 0x42), 0); });
    console.join();
    EXPECT_TRUE(eventually([&] { return bank->getHandleByKey("A07").isValid(); })) << m_Console.text();
}

// A memory initialisation resets the switches of group 0 as well: the template a new link
// group starts with is read from them again.
TEST_F(DeviceControlTest, InitializeCurrentReloadsTheChannelLinkTemplate)
{
    start();
    MMSFUNC::ChannelLinkAPI& links = MMSFUNC::ChannelLinkAPI::getInstance();
    const std::vector<uint8_t> initial = links.templateBytes();
    ASSERT_FALSE(initial.empty());
    MMSFUNC::MMSAddress eq(fields(), FC::kMixingRow, nullptr, "ChannelLink/Input/EQ");
    const KVariant was = eq.value();
    // Turns the switch to its opposite, 0 to 1 and anything else to 0, so the test does not depend
    // on the initial setting. The reload is what carries the changed switch into the template.
    std::thread writer([&] {
        EXPECT_EQ(eq.setValue(KVariant(static_cast<uint32_t>(was.getInteger() == 0 ? 1 : 0)), 0x42), 0);
        EXPECT_EQ(links.reloadTemplate(), 0);
    });
    writer.join();
    // Without a real difference here the last comparison would hold even if the initialisation did
    // nothing.
    ASSERT_NE(links.templateBytes(), initial);
    send(command("Initialize", { { "Target", "Current" } }));
    ASSERT_EQ(repliesOf(*m_GUI, "Re:Initialize").size(), 1u);
    EXPECT_EQ(links.templateBytes(), initial);
}

TEST(DeviceHooksTest, TheSensorTableRunsBetweenItsEnds)
{
    // Larger readings give lower temperatures: 300 gives 1250 and 4050 gives -400. Outside the
    // table the result stays at an end value, so 65535 also gives -400, and 0 has the value 1251
    // for itself.
    EXPECT_EQ(ZEPHRA::temperatureFromSensor(0), 1251) << "nothing at or below 0";
    EXPECT_EQ(ZEPHRA::temperatureFromSensor(4050), -400);
    EXPECT_EQ(ZEPHRA::temperatureFromSensor(300), 1250);
    EXPECT_EQ(ZEPHRA::temperatureFromSensor(65535), -400);
    EXPECT_EQ(ZEPHRA::hardwareHook(ZEPHRA::kHookFanOn), static_cast<int32_t>(0x80000000u));
}

} // namespace
