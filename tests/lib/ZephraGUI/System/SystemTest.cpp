/*
 * Drives a GUI system through the ways the console reaches it: system states, messages, warnings,
 * progress reports and model writes. Most tests share a fixture holding a recording system thread,
 * the GUI, a bridge thread and a warning recorder. A state is written into the bridge's system
 * info and the GUI is then told to look at it; MMSState 1 builds the model cores and 2 releases
 * them, and the tests that set it attach the system thread first. Much of what the views show
 * arrives through the Qt event loop, so tests spin before they check it.
 */
#include "ConsoleGUITestSupport.h"

#include "MMSFunc/config/mmsf_LoadPreCheckResult.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataObserver.h"
#include "ModelFramework/ModelCore.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "mms/IField.h"
#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraSaveLoadProgress.h"
#include "MMSExplorer/MMSExplorer.h"
#include "MMSExplorer/ModelParameterList.h"
#include "TestRecPlay/TestRecPlay.h"
#include "TestRecPlay/TestRecPlayModel.h"
#include "ZephraGUI/ZephraDebugConsoleWindow.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"
#include "wmsg/WarningManager.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QDir>

#include <cstring>
#include <thread>

namespace ConsoleGUITest {
namespace {

const SystemInfoDeclaration kStates[] = {
    { "MMSState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
    { "ProductState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
    { "RunMode", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
    { "DebugState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
};

// A GUI system with "GUIBridge" registered; states are written into the bridge's own copy.
class SystemTest : public ConsoleGUIFixture {
protected:
    // The base fixture goes first, then the threads get their parameters and the bridge its
    // states. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override
    {
        ConsoleGUIFixture::SetUp();
        ASSERT_EQ(m_system.initialize("TestSystem", 0, 0, 20000, 20000, 100, 0, TMS::AbstractMessage::emptyParameters()), 0);
        ASSERT_EQ(m_bridge.initializeBridge(TMS::AbstractMessage::emptyParameters()), 0);
        // The 4 is the length of kStates: a new row needs it raised too, or the row is not
        // registered.
        ASSERT_EQ(m_bridge.getOwnSystemInfo().addItems(kStates, 4), 0);
        WMSG::WarningManager::getInstance()->addCallback(&m_warnings);
    }

    // Not part of SetUp(), because some tests need their settings in force while attaching and
    // others run without a system thread. A second attach is refused, so a test calls this once.
    void attach()
    {
        ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
    }

    // Applies a single changed item to the bridge and then calls the GUI's handler directly on the
    // test thread. The cores are therefore already built or released when this returns, while the
    // views may still need a spin.
    void setState(const char* name, int32_t value)
    {
        TMS::SystemInfoLocalData changes;
        changes.set(name, 0, KVariant(value));
        ASSERT_EQ(m_bridge.applySystemInfo(changes), 0);
        m_gui.onChangeSystemInfo();
    }

    // Counts the slots that hold a core: 18 while the model runs, 0 once it is released.
    int builtCores() const
    {
        int count = 0;
        for (int32_t i = 0; i < ZEPHRA::ZephraGUISystem::kModelCoreCount; ++i)
            count += m_gui.modelCore(i) ? 1 : 0;
        return count;
    }

    // The system thread and its log outlive the GUI system, which logs into it to the end.
    RecordingThread m_system;
    TMS::ThreadLogger m_logger;
    // Members are destroyed in reverse order of declaration, so the GUI goes before the logger and
    // the system thread above it. Moving it above them would break that.
    TestConsoleGUI m_gui;
    ZEPHRA::ZephraGUIBridgeThread m_bridge;
    WarningKeys m_warnings;
};

TEST_F(SystemTest, ConstructionSetsTheConsolesModulesAndRefusesASecondAttach)
{
    EXPECT_EQ(m_gui.objectName(), "GUISystem");
    // Module 0 is a real answer, here for kind 6, so "no module" has to be tested against
    // kNoModule and not against zero. Kinds 0 and 16 have none.
    EXPECT_EQ(m_gui.moduleOfKind(6), 0);
    EXPECT_EQ(m_gui.moduleOfKind(15), 8);
    EXPECT_EQ(m_gui.moduleOfKind(0), ZEPHRA::ZephraGUISystem::kNoModule);
    EXPECT_EQ(m_gui.moduleOfKind(16), ZEPHRA::ZephraGUISystem::kNoModule);
    EXPECT_EQ(m_gui.debugConsoleWindow(), nullptr) << "no settings file: the debug console is off";
    EXPECT_EQ(ZEPHRA::ZephraCopyBuffer::initialize(), kFailed) << "the GUI system made the copy buffer";

    EXPECT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
    EXPECT_EQ(m_gui.mmsExplorer(), nullptr) << "no settings file: no model explorer";
    EXPECT_EQ(m_gui.testRecPlay(), nullptr) << "no settings file: no event recorder";
    EXPECT_EQ(m_system.getStatus(), TMS::AbstractThread::RUN);
    EXPECT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), kFailed);
    EXPECT_GT(m_gui.expressionCollection() ? 1 : 0, 0);
}

// Walks the states 1, 1, 2, 1: build, no change, release, rebuild. The counts are read straight
// after each state because the cores do not wait for the event loop.
TEST_F(SystemTest, ModelStateBuildsReleasesAndRebuildsTheCores)
{
    attach();

    setState("MMSState", 1);
    EXPECT_EQ(builtCores(), 18);
    EXPECT_EQ(m_gui.stripCollectionsAlive, 1);
    EXPECT_EQ(m_gui.stripCollectionModel, m_gui.modelCollection()) << "the strips read the GUI's model";
    // The layer's view appears through the event loop, unlike the cores above.
    TestConsoleGUI::spin(30);
    EXPECT_EQ(m_gui.shown("LayerSystemMessage"), "View_SystemMessage");
    ModelFramework::ModelCore* first = m_gui.modelCore(15);
    setState("MMSState", 1);
    // Only the pointer tells a kept core from a rebuilt one, since the count would be 18 in both
    // cases.
    EXPECT_EQ(m_gui.modelCore(15), first) << "the same state twice builds once";

    setState("MMSState", 2);
    EXPECT_EQ(builtCores(), 0);
    EXPECT_EQ(m_gui.stripCollectionsAlive, 0);
    setState("MMSState", 1);
    EXPECT_EQ(builtCores(), 18);
    // The "made" counter runs over the whole test and the "alive" counter gives the present: two
    // builds make 2, and 1 alive shows that the first collection went with the release.
    EXPECT_EQ(m_gui.stripCollectionsMade, 2);
    EXPECT_EQ(m_gui.stripCollectionsAlive, 1);
    KVariant selected = m_gui.getParameterValue("/ConsoleSetup/Common:0/SelectedCH:0");
    EXPECT_TRUE(selected.isValid()) << "the cores are merged under \"/\" + field name";
}

TEST_F(SystemTest, TheModelExplorerShowsEveryRootWhileTheModelRuns)
{
    {
        // The explorer is made while attaching, so the settings are needed only for that call and
        // may go before the model starts. The fixture's GUI was already constructed without them.
        SettingsScope settings("[Setting]\nUseMMSExplorer = 1\n");
        attach();
    }
    UI::MMSExplorer* explorer = m_gui.mmsExplorer();
    ASSERT_NE(explorer, nullptr);
    EXPECT_FALSE(explorer->isVisible()) << "made hidden before the model exists";
    EXPECT_EQ(explorer->modelTree()->topLevelItemCount(), 0);

    setState("MMSState", 1);
    EXPECT_EQ(explorer->modelTree()->topLevelItemCount(), 18);
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_EQ(m_gui.onSceneRecalled(), 0);
    setState("MMSState", 2);
    EXPECT_FALSE(explorer->isVisible());
    setState("MMSState", 1);
    // The explorer is the same object through release and rebuild; adding the roots a second time
    // would give 36.
    EXPECT_EQ(explorer->modelTree()->topLevelItemCount(), 18) << "the roots are bound again, not added twice";
    // Closing the last window drops the explorer, so the local pointer must not be used after this
    // call.
    EXPECT_EQ(m_gui.onCloseLastWindow(), 0);
    EXPECT_EQ(m_gui.mmsExplorer(), nullptr);
}

TEST_F(SystemTest, TheEventRecorderObservesEveryRootWhileTheModelRuns)
{
    // Qt then uses test locations in place of the user's own folders. The switch holds for the
    // whole process.
    QStandardPaths::setTestModeEnabled(true);
    {
        SettingsScope settings("[Setting]\nUseTestRecPlay = on\n");
        attach();
    }
    UI::TestRecPlay* recorder = m_gui.testRecPlay();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(m_gui.mmsExplorer(), nullptr);
    EXPECT_FALSE(recorder->isVisible()) << "made hidden before the model exists";
    EXPECT_EQ(recorder->recorder()->observerCount(), 0);

    // Clears what attaching logged, so that the lines counted below come from this build alone.
    m_console.clear();
    setState("MMSState", 1);
    EXPECT_TRUE(recorder->isVisible());
    // There are more observers than the 18 roots. The exact number depends on the model, so it is
    // remembered here and compared after the rebuild instead of being written down.
    const int observers = recorder->recorder()->observerCount();
    EXPECT_GT(observers, 18);
    const std::string log = m_console.text();
    size_t roots = 0;
    // Each search starts one character after the last hit, so a line is counted once and the loop
    // ends when find() returns npos.
    for (size_t at = log.find("[i] Number of MMS model observers "); at != std::string::npos;
         at = log.find("[i] Number of MMS model observers ", at + 1))
        ++roots;
    EXPECT_EQ(roots, 18u) << "one line per root";

    // A recording keeps a snapshot of the stored fields that reads back.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    recorder->recorder()->setOutputFolder(QDir(folder.path()));
    ASSERT_EQ(recorder->recorder()->record(), 0);
    recorder->recorder()->stop();
    const QStringList snapshots = QDir(folder.path()).entryList({ QStringLiteral("*.tz8s") }, QDir::Files);
    // Asserted and not just expected, because snapshots[0] is read below.
    ASSERT_EQ(snapshots.size(), 1);
    QSignalSpy recalls(recorder, &UI::TestRecPlay::recallSnapShot);
    EXPECT_EQ(recorder->recorder()->recallSnapshot(QDir(folder.path()).filePath(snapshots[0])), 0);
    EXPECT_NE(recorder->recorder()->recallSnapshot(QStringLiteral("missing.tz8s")), 0);
    EXPECT_EQ(recalls.count(), 2) << "a recall is passed on whatever its result";

    setState("MMSState", 2);
    EXPECT_FALSE(recorder->isVisible());
    EXPECT_EQ(recorder->recorder()->observerCount(), 0) << "nothing bound to the cores that go";
    setState("MMSState", 1);
    EXPECT_EQ(recorder->recorder()->observerCount(), observers);
    EXPECT_EQ(m_gui.onCloseLastWindow(), 0);
    EXPECT_EQ(m_gui.testRecPlay(), nullptr);
}

// The screen mode depends on both states. RunMode 2 alone logs nothing while ProductState is 0;
// ProductState 1 then picks up the run mode already set and logs mode 3. Run mode 7 adds no entry,
// so the log still holds the single 3.
TEST_F(SystemTest, ProductStateAndRunModeChooseTheScreenMode)
{
    setState("RunMode", 2);
    EXPECT_TRUE(m_gui.guiModes.empty()) << "product state 0";
    setState("ProductState", 1);
    EXPECT_EQ(m_gui.guiModes, std::vector<int32_t> { 3 });
    setState("RunMode", 7);
    EXPECT_EQ(m_gui.guiModes, std::vector<int32_t> { 3 }) << "run mode 7 has no screen";
}

// A warning marks a switch, not each state change: 3 turns capture on and raises one key, 1 leaves
// it on and adds none, and 0 turns it off and puts the disabled key last.
TEST_F(SystemTest, DebugStateSwitchesCaptureAndAlwaysRefreshes)
{
    setState("DebugState", 3);
    EXPECT_TRUE(m_gui.captureEnabled());
    EXPECT_EQ(m_warnings.keys(), std::vector<std::string> { "WMID_CAPTURE_ENABLED" });
    setState("DebugState", 1);
    EXPECT_TRUE(m_gui.captureEnabled());
    EXPECT_EQ(m_warnings.keys().size(), 1u);
    setState("DebugState", 0);
    EXPECT_EQ(m_warnings.keys().back(), "WMID_CAPTURE_DISABLED");
}

// An event flag is a mark and not a queue entry: flagging 5, 0, 5 before the tick gives the log
// "0", "5", sorted by id and without the repeat.
TEST_F(SystemTest, TheTickRunsFlaggedEventsOnceInIdOrder)
{
    ASSERT_EQ(m_gui.setEventFlag(5), 0);
    ASSERT_EQ(m_gui.setEventFlag(0), 0);
    ASSERT_EQ(m_gui.setEventFlag(5), 0);
    // The tick's period is not ours to count on under a loaded run: wait for it, then for one more.
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return !m_gui.tickLog.empty(); }));
    // Gives a further tick the chance to run the events again; a log still two entries long shows
    // that the flags were cleared.
    TestConsoleGUI::spin(100);
    EXPECT_EQ(m_gui.tickLog, (std::vector<std::string> { "0", "5" }));
}

// Only the reply whose target is "All" is passed on. Both views are opened first so that each has
// a holder and a view to notify.
TEST_F(SystemTest, InitializeRepliesNotifyTheirViews)
{
    m_gui.open("View_ConfirmInitializeMemory");
    m_gui.open("View_Diag");
    // Hands the GUI a user message as the initialize reply would arrive, then spins so that a
    // notification can reach the views before the caller counts.
    auto reply = [&](const char* target) {
        TMS::AbstractMessage message;
        message.prepare(TMS::AbstractMessage::KIND_USER, 0);
        message.setStringParameter("CommandName", "Re:Initialize");
        message.setStringParameter("Target", target);
        m_gui.onReceiveMessage(message);
        TestConsoleGUI::spin(20);
    };
    RecordingView* confirm = m_gui.holderOf("View_ConfirmInitializeMemory").view();
    RecordingView* diag = m_gui.holderOf("View_Diag").view();
    TestConsoleGUI::spin(20);
    // Opening a view may already have notified it, so the checks below count from here.
    const size_t confirmBefore = confirm->notifications.size();
    const size_t diagBefore = diag->notifications.size();
    reply("System");
    EXPECT_EQ(confirm->notifications.size(), confirmBefore);
    EXPECT_EQ(diag->notifications.size(), diagBefore);
    reply("All");
    const QVariantMap expected { { "_View_Event", "InitializeAllMemories" } };
    ASSERT_EQ(confirm->notifications.size(), confirmBefore + 1);
    EXPECT_EQ(confirm->notifications.back(), expected);
    ASSERT_EQ(diag->notifications.size(), diagBefore + 1);
    EXPECT_EQ(diag->notifications.back(), expected);
}

// The result decides who is told. A failure goes to both open views, while a progress with result
// 0 goes to the progress view alone and carries its counts and message.
TEST_F(SystemTest, AFailedProgressGoesToEveryViewWithoutItsCounts)
{
    m_gui.open("View_Overview");
    m_gui.open("View_ConfirmProgressBarSaveLoad");
    RecordingView* overview = m_gui.holderOf("View_Overview").view();
    RecordingView* progress = m_gui.holderOf("View_ConfirmProgressBarSaveLoad").view();
    TestConsoleGUI::spin(20);
    overview->notifications.clear();
    progress->notifications.clear();

    m_gui.notifySaveLoadProgress(1, 5, 10, "a.tz8", "busy", 0, 0x80000001u);
    TestConsoleGUI::spin(20);
    // The whole map is compared, so a leftover _Current, _Max or _Message would fail the test
    // although 5, 10 and "busy" were passed in.
    const QVariantMap failed { { "_NotificationType", "_ProgressSaveLoad" }, { "_Type", 1u }, { "_FileName", "a.tz8" },
        { "_IsStopped", false }, { "_Result", 0x80000001u } };
    ASSERT_EQ(overview->notifications.size(), 1u);
    EXPECT_EQ(overview->notifications.back(), failed);
    ASSERT_EQ(progress->notifications.size(), 1u);

    m_gui.notifySaveLoadProgress(1, 5, 10, "a.tz8", "busy", 1, 0);
    TestConsoleGUI::spin(20);
    EXPECT_EQ(overview->notifications.size(), 1u) << "a running progress goes to the progress view only";
    // The failure was the first notification and the running progress is the second, while the
    // overview stays at one.
    ASSERT_EQ(progress->notifications.size(), 2u);
    EXPECT_EQ(progress->notifications.back().value("_Current"), QVariant(5u));
    EXPECT_EQ(progress->notifications.back().value("_Max"), QVariant(10u));
    EXPECT_EQ(progress->notifications.back().value("_Message"), QVariant("busy"));
}

// The loader reports a refused estimate from "DeviceControl": the copy reaches the confirmation whole.
TEST_F(SystemTest, ARefusedLoadEstimateReachesTheSaveLoadConfirmationFromAnotherThread)
{
    m_gui.open("View_ConfirmProgressBarSaveLoad");
    RecordingView* progress = m_gui.holderOf("View_ConfirmProgressBarSaveLoad").view();
    TestConsoleGUI::spin(20);
    progress->notifications.clear();

    std::thread loader([] { MMSFUNC::notifyLoadPreCheck(MMSFUNC::LoadPreCheckResult { 1020, 7 }); });
    // Joining before the spin keeps the test from reading the view's notifications while the
    // loader still runs.
    loader.join();
    TestConsoleGUI::spin(20);
    ASSERT_EQ(progress->notifications.size(), 1u);
    const QVariantMap& notification = progress->notifications.back();
    EXPECT_EQ(notification.value("_NotificationType"), QVariant("_NotifyLoadPreCheck"));
    // The estimate travels inside the QVariant as its own type; value() would give a
    // default-constructed result for any other. The two different numbers also show up a swap of
    // the fields.
    const auto estimate = notification.value("_EstimatedLoadResult").value<MMSFUNC::LoadPreCheckResult>();
    EXPECT_EQ(estimate.libraryA, 1020u);
    EXPECT_EQ(estimate.libraryB, 7u);
}

// "DeviceControl" reports the save and load progress through the installed operation, from its own thread.
TEST_F(SystemTest, SaveLoadProgressFromAnotherThreadReachesTheProgressView)
{
    m_gui.open("View_ConfirmProgressBarSaveLoad");
    RecordingView* progress = m_gui.holderOf("View_ConfirmProgressBarSaveLoad").view();
    TestConsoleGUI::spin(20);
    progress->notifications.clear();

    // Result 0 makes this a running progress, so the view gets the counts, 3 of 8, along with the
    // file name and the message.
    std::thread loader([] { ZEPHRA::notifySaveLoadProgress(0, 3, 8, "b.tz8f", "loading", 0, 0); });
    loader.join();
    TestConsoleGUI::spin(20);
    ASSERT_EQ(progress->notifications.size(), 1u);
    const QVariantMap& notification = progress->notifications.back();
    EXPECT_EQ(notification.value("_Current"), QVariant(3u));
    EXPECT_EQ(notification.value("_Max"), QVariant(8u));
    EXPECT_EQ(notification.value("_FileName"), QVariant("b.tz8f"));
    EXPECT_EQ(notification.value("_Message"), QVariant("loading"));
}

// One warning must reach the banner signal and leave the confirmation layer empty, the other must
// open the box. The banner case comes first because it needs that layer still empty.
TEST_F(SystemTest, PopupWarningsOpenTheConfirmationAndBannerWarningsOnlySignal)
{
    QSignalSpy banner(&m_gui, &ZEPHRA::ZephraGUISystem::notifyWarningMessage);
    attach();
    setState("MMSState", 1); // starts the warning timer
    ASSERT_EQ(showWarning("WMID_FILE_BUSY"), 0); // code 5
    // The timer delivers the warning at a later turn, so the test waits for the signal and not for
    // a fixed time.
    EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return banner.count() >= 1; }));
    EXPECT_TRUE(m_gui.shown("LayerConfirmation").isEmpty());

    ASSERT_EQ(showWarning("WMID_FILE_FORMAT_ERROR"), 0); // code 20
    EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return !m_gui.shown("LayerConfirmation").isEmpty(); }));
    ASSERT_EQ(m_gui.shown("LayerConfirmation"), "View_ConfirmWarning");
    const QVariantMap& properties = m_gui.holderOf("View_ConfirmWarning").view()->openProperties;
    EXPECT_EQ(properties.value("_Level"), QVariant(1));
    EXPECT_EQ(properties.value("_Message"), QVariant("Unsupported File Format!"));

    // Other warnings coming and going leave the box as it is: opened again, it would first close,
    // and its closing removes the warning it shows.
    const int openings = m_gui.holderOf("View_ConfirmWarning").view()->openings;
    ASSERT_EQ(showWarning("WMID_FILE_BUSY"), 0);
    // Called directly, so that the check does not hang on when the timer next fires.
    m_gui.updateWarnings();
    TestConsoleGUI::spin(20);
    EXPECT_EQ(m_gui.holderOf("View_ConfirmWarning").view()->openings, openings);
    EXPECT_EQ(m_gui.shown("LayerConfirmation"), "View_ConfirmWarning");
}

// The editor (application type 3) skips this; the tests run as another application.
TEST_F(SystemTest, WarningsWithTheForwardMarkGoToSyncOutsideTheEditor)
{
    // Fails at once if editor settings are in force, instead of waiting below for a message that
    // is not sent there.
    ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().getApplicationType() == ZEPHRA::ZephraProductInfo::kEditor,
        false);
    // The recorder runs under the name "Sync" before the warning is shown, so that the forwarded
    // message has a thread to land in. The test neither attaches nor starts a model: forwarding
    // needs neither.
    RecordingThread sync;
    ASSERT_TRUE(sync.run("Sync"));
    ASSERT_EQ(showWarning("WMID_WRONG_WC"), 0); // forward mark set
    EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return !sync.received().empty(); }));
    EXPECT_EQ(sync.received(), std::vector<std::string> { "0x00000000 CommandName=SendWarningMessage "
                                                            "Id=WMID_WRONG_WC Message=Wrong Word Clock sample rate! "
                                                            "(Dante)" })
        << "outside the editor the forward mark is honoured";
}

// A plain TEST, because the fixture would construct its GUI before the settings exist, and the
// debug console is made at construction.
TEST(EditorSettingsTest, TheEditorForwardsNoWarningAndShowsTheDebugConsoleWhenAsked)
{
    // gtest runs this suite setup by itself only for tests on the fixture, so it is called by hand
    // here.
    ConsoleGUIFixture::SetUpTestSuite();
    SettingsScope settings("[ProductInfo]\nApplicationType=Editor\n[Setting]\nUseDebugConsole=on\n");
    RecordingThread sync;
    ASSERT_TRUE(sync.run("Sync"));
    TestConsoleGUI gui;
    ASSERT_NE(gui.debugConsoleWindow(), nullptr);
    EXPECT_TRUE(gui.debugConsoleWindow()->isVisible());
    ASSERT_EQ(showWarning("WMID_WRONG_WC"), 0);
    // There is no event to wait for when nothing should come, hence a fixed wait.
    TestConsoleGUI::spin(50);
    EXPECT_TRUE(sync.received().empty());
    EXPECT_EQ(gui.onCloseLastWindow(), 0);
    EXPECT_EQ(gui.debugConsoleWindow(), nullptr);
}

// Keeps the values announced with reason 1 and drops other notifications. The value is read from
// the model data inside the callback, since the notification brings only the data object and a
// reason.
class ChangeRecorder : public ModelFramework::IModelDataObserver {
public:
    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override
    {
        if (reason == 1)
            values.push_back(modelData->getValue(0, nullptr, nullptr).getInteger());
    }
    std::vector<int32_t> values;
};

// Follows one value across threads: a writer changes the shipped field and wakes the bridge, and
// the GUI's own copy must tell its observer within the time limit.
TEST_F(SystemTest, AWriteFromAnotherThreadReachesTheGUIWithinTwoTicks)
{
    attach();
    // The writer raises its event on the bridge, so the bridge has to be running by then.
    ASSERT_EQ(m_bridge.start(TMS::AbstractMessage::emptyParameters()), 0);
    setState("MMSState", 1);
    const char* path = "/ConsoleSetup/Common:0/SelectedCH:0";
    ModelFramework::IModelData* bound = nullptr;
    // The length leaves out the terminating zero. The reference handed out here is held until
    // release() at the end.
    ASSERT_EQ(m_gui.modelCoreCollection().getModelDataByPath(&bound, path, uint32_t(std::strlen(path))), 0);
    ChangeRecorder recorder;
    bound->addObserver(&recorder);
    // Lets the notifications from building and binding pass and then drops them, so that the exact
    // comparison at the end sees the write alone.
    TestConsoleGUI::spin(40);
    recorder.values.clear();

    // As the console core's wake-up does: write, then raise event 0 on "GUIBridge".
    std::thread writer([&] {
        // The field's path has no indexes in it, they go separately: "Common/SelectedCH" with { 0,
        // 0 } is the item the GUI finds as Common:0/SelectedCH:0 under ConsoleSetup.
        const uint32_t indexes[2] = { 0, 0 };
        const char* fieldPath = "Common/SelectedCH";
        EXPECT_GE(shippedField(15)->setValueByPath(KVariant(uint32_t(0x0105)), "ConsoleSetup", fieldPath,
                      uint32_t(std::strlen(fieldPath)), indexes, 2, 0, 0, 0, 0, 0x10033, nullptr),
            0);
        // Raised after the write, so that the new value is in place when the bridge wakes.
        EXPECT_EQ(m_bridge.setUserEvent(0), 0);
    });
    writer.join();
    QElapsedTimer elapsed;
    elapsed.start();
    // The limit is two ticks plus 20 ms of margin; a tick of 10 ms would allow 40 ms. Each
    // processEvents() call is capped at 2 ms, so the clock and the recorder are looked at often.
    while (recorder.values.empty() && elapsed.elapsed() < 2 * ZEPHRA::ZephraGUISystem::kEventTickMs + 20)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    EXPECT_EQ(recorder.values, std::vector<int32_t> { 0x0105 });
    // The recorder lives on the stack, so it is taken off before it goes out of scope, and the
    // reference is given back last because bound is used until then.
    bound->removeObserver(&recorder);
    bound->release();
}

} // namespace
} // namespace ConsoleGUITest
