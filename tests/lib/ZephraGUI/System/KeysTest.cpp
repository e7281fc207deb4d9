/*
 * Feeds panel buttons, keyboard keys and wheel turns into a GUI system with a running model, then
 * checks which views are shown, which parameters changed and what the views were told. Panel
 * buttons are sent to the GUI object as events, while keys and wheel turns go straight to its
 * application event filter. After buttons and keys the event loop runs briefly, so that posted
 * requests take effect before the checks. The setup order matters: the bridge must know the state
 * item before a value for it is applied, and the parameters need the model that follows.
 */
#include "ConsoleGUITestSupport.h"

#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "klib/KVariant.h"
#include "wmsg/WarningManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

namespace ConsoleGUITest {
namespace {

// The item is added to the bridge's system info, so that SetUp can then set "MMSState" to 1.
const SystemInfoDeclaration kModelState[] = {
    { "MMSState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
};

// A focusable scroll area that records the encoder steps it is given.
class StepArea : public UIWidgets::PAScrollArea {
public:
    explicit StepArea(QWidget* parent)
        : UIWidgets::PAScrollArea(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    // Returns true without calling the base class, so the step is recorded and the area itself
    // does not scroll.
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override
    {
        steps.push_back(event->delta());
        panelIds.push_back(event->panelId().value());
        return true;
    }
    std::vector<int32_t> steps;
    std::vector<int32_t> panelIds;
};

// The GUI system with its model running, so keys can read and write parameters.
class KeysTest : public ConsoleGUIFixture {
protected:
    void SetUp() override
    {
        ConsoleGUIFixture::SetUp();
        ASSERT_EQ(m_system.initialize("TestSystem", 0, 0, 20000, 20000, 100, 0, TMS::AbstractMessage::emptyParameters()),
            0);
        ASSERT_EQ(m_bridge.initializeBridge(TMS::AbstractMessage::emptyParameters()), 0);
        ASSERT_EQ(m_bridge.getOwnSystemInfo().addItems(kModelState, 1), 0);
        ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
        TMS::SystemInfoLocalData changes;
        changes.set("MMSState", 0, KVariant(int32_t(1)));
        ASSERT_EQ(m_bridge.applySystemInfo(changes), 0);
        // Called directly instead of waiting for a notification, so the model core can be checked
        // on the next line.
        m_gui.onChangeSystemInfo();
        ASSERT_NE(m_gui.modelCore(15), nullptr);
        // Registered last, so warnings raised earlier in the setup are not in the list.
        WMSG::WarningManager::getInstance()->addCallback(&m_warnings);
    }

    // Sends the press and then the release. sendEvent delivers at once and does not take
    // ownership, so both events can live on the stack; the spin is for work the handlers posted.
    void press(int32_t panelId)
    {
        const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
        UIWidgets::HUIButtonEvent down(UIWidgets::PanelId(panelId), types.buttonPress);
        QCoreApplication::sendEvent(&m_gui, &down);
        UIWidgets::HUIButtonEvent up(UIWidgets::PanelId(panelId), types.buttonRelease);
        QCoreApplication::sendEvent(&m_gui, &up);
        TestConsoleGUI::spin(20);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        // The filter is called by hand, so the result does not depend on which window has the
        // keyboard focus, except where the filter itself looks for the focus widget.
        m_gui.filterApplicationEvent(&down);
        m_gui.filterApplicationEvent(&up);
        TestConsoleGUI::spin(20);
    }
    RecordingView* openView(const char* name)
    {
        EXPECT_EQ(m_gui.open(name), 0);
        TestConsoleGUI::spin(10);
        // Null for a view made by a plain holder, so use the result only for views that record.
        return m_gui.holderOf(name).view();
    }
    // Any result from 0 up counts as success. A failed ASSERT leaves this helper but not the test
    // that called it.
    void write(const char* path, const KVariant& value)
    {
        ASSERT_GE(m_gui.setParameterValue(QString::fromLatin1(path), value), 0) << path;
    }
    int32_t read(const char* path) { return m_gui.getParameterValue(QString::fromLatin1(path)).getInteger(); }

    RecordingThread m_system;
    TMS::ThreadLogger m_logger;
    TestConsoleGUI m_gui;
    ZEPHRA::ZephraGUIBridgeThread m_bridge;
    WarningKeys m_warnings;
};

constexpr int32_t kHome = 0x40000;
constexpr int32_t kLibrary = 0x50000;
constexpr int32_t kMenu = 0x60000;
const char* const kHomeMode = "/StaticSetup/Preference:0/HomeKey:0/Mode:0";
const char* const kTargetBus = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";

TEST_F(KeysTest, HomeChoosesItsTargetByTheMainViewWhatClosedAndTheMode)
{
    struct Row {
        const char* main;
        bool openLibrary;
        uint32_t mode;
        int overviewMode;
        const char* shownAfter;
        bool pressedMainView; // the target is the shown view: HOME goes to it
    };
    // Two neighbouring rows show why both results are checked: with the library open and mode 1,
    // overview mode 0 sends the key to the overview and overview mode 1 does not, yet
    // "View_Overview" is shown in both.
    const Row rows[] = {
        { "View_Overview", false, 0, 0, "View_Overview", true },
        { "View_Overview", false, 4, 0, "View_SelChView", false },
        { "View_Overview", false, 7, 0, "View_Overview", false },
        { "View_Overview", true, 1, 0, "View_Overview", true },
        { "View_Overview", true, 1, 1, "View_Overview", false },
        { "View_Overview", true, 3, 0, "View_SelChView", false },
        { "View_Overview", true, 0, 1, "View_Overview", true },
        { "View_Overview", true, 5, 0, "View_Overview", false },
        { "View_SelChView", false, 3, 0, "View_SelChView", false },
        { "View_SelChView", false, 2, 0, "View_Overview", false },
        { "View_SelChView", true, 1, 0, "View_Overview", false },
        { "View_SelChView", true, 4, 0, "View_SelChView", false },
        { "View_SelChEq", false, 3, 0, "View_SelChView", false },
        { "View_SelChEq", true, 4, 0, "View_SelChView", false }, // the home view opened last
        { "View_SelChEq", false, 7, 0, "View_Overview", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.main) + " mode " + std::to_string(row.mode) + (row.openLibrary ? " closed" : ""));
        // Opened first for every row, so the home view used last is known; the "View_SelChEq" row
        // with mode 4 ends on "View_SelChView" because of it.
        openView("View_SelChView");
        m_gui.holderOf("View_Overview").viewInfo().setProperty("_OverviewMode", row.overviewMode);
        RecordingView* main = openView(row.main);
        // A view may still carry presses from an earlier row, which would look like a press of
        // this one.
        main->pressedKeys.clear();
        if (row.openLibrary)
            openView("View_ServiceLibrary");
        write(kHomeMode, KVariant(row.mode));
        // Any value other than 0 would do: it makes the reset to 0 visible after the key.
        write(kTargetBus, KVariant(int32_t(3)));
        press(kHome);
        EXPECT_TRUE(m_gui.shown("LayerLibrary").isEmpty());
        EXPECT_EQ(m_gui.shown("LayerMain"), row.shownAfter);
        EXPECT_EQ(!main->pressedKeys.empty(), row.pressedMainView);
        // Where HOME goes to the overview already shown, the bus is not checked. The first row is
        // skipped this way, while the second, which ends on "View_SelChView", must read 0.
        if (!(row.pressedMainView && std::string(row.shownAfter) == "View_Overview")) {
            EXPECT_EQ(read(kTargetBus), 0);
        }
    }
}

TEST_F(KeysTest, LibraryKeyClosesAnOpenLibraryAndOpensItForTheCurrentView)
{
    openView("View_Overview");
    press(kLibrary);
    ASSERT_EQ(m_gui.shown("LayerLibrary"), "View_ServiceLibrary");
    // The library is told which view it was opened for.
    EXPECT_EQ(m_gui.holderOf("View_ServiceLibrary").view()->openProperties.value("_CurrentView"), "View_Overview");
    press(kLibrary);
    EXPECT_TRUE(m_gui.shown("LayerLibrary").isEmpty());
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(m_gui.shown("LayerLibrary"), "View_ServiceLibrary") << "Ctrl+L is the LIBRARY key";
}

TEST_F(KeysTest, MenuKeyTogglesTheContextMenuForTheCurrentView)
{
    openView("View_Overview");
    press(kMenu);
    ASSERT_EQ(m_gui.shown("LayerContextMenu"), "View_ContextMenu");
    press(kMenu);
    EXPECT_TRUE(m_gui.shown("LayerContextMenu").isEmpty());
}

TEST_F(KeysTest, FxKeyClosesTheFxViewOfItsBusAndOpensItAgain)
{
    constexpr int32_t kFx0 = 0x000200; // index 1 = 0, index 2 = 2, index 3 = 0
    openView("View_Overview");
    press(kFx0);
    ASSERT_EQ(m_gui.shown("LayerService"), "View_ServiceFx");
    EXPECT_EQ(m_gui.holderOf("View_ServiceFx").view()->openProperties.value("_Factor"), QVariant(35));
    EXPECT_EQ(m_gui.fxEditState(), 1);
    // The recording FX view reports bus 0 unless a test changes it, which is the bus of this key,
    // so the second press closes the view instead of opening it anew.
    press(kFx0);
    EXPECT_TRUE(m_gui.shown("LayerService").isEmpty());
    press(kFx0);
    EXPECT_EQ(m_gui.shown("LayerService"), "View_ServiceFx");
}

TEST_F(KeysTest, EscapeIsHomeAndShortcutsReachTheCurrentView)
{
    RecordingView* overview = openView("View_Overview");
    openView("View_Help");
    key(Qt::Key_Escape);
    EXPECT_TRUE(m_gui.shown("LayerHelp").isEmpty()) << "HOME closes what lies above the main view";

    // Drops what opening the view and pressing Escape may have left, so that the list holds the
    // shortcuts' notifications.
    overview->notifications.clear();
    for (int letter : { Qt::Key_C, Qt::Key_V, Qt::Key_X })
        key(letter, Qt::ControlModifier | Qt::ShiftModifier);
    std::vector<QString> commands;
    for (const QVariantMap& map : overview->notifications) {
        // Other kinds of notification may arrive in between; only menu commands are compared, in
        // the order of the keys.
        if (map.value("_NotificationType") == "_MenuCommand")
            commands.push_back(map.value("_CommandType").toString());
    }
    EXPECT_EQ(commands, (std::vector<QString> { "_Copy", "_Paste", "_Cut" }));

    key(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(m_gui.shown("LayerService"), "View_ServiceScene");
}

TEST_F(KeysTest, CtrlArrowsStepTheSelectedChannel)
{
    const char* const selected = "/ConsoleSetup/Common:0/SelectedCH:0";
    // The parameter holds a channel as its packed id, so it is written with toId() and turned back
    // into a ZephraChInfo to compare. Starting at 4, Right gives 5 and two Lefts give 3.
    write(selected, KVariant(ZEPHRA::ZephraChInfo(0, 4).toId()));
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(ZEPHRA::ZephraChInfo(static_cast<uint32_t>(read(selected))), ZEPHRA::ZephraChInfo(0, 5));
    key(Qt::Key_Left, Qt::ControlModifier);
    key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(ZEPHRA::ZephraChInfo(static_cast<uint32_t>(read(selected))), ZEPHRA::ZephraChInfo(0, 3));
}

TEST_F(KeysTest, ArrowsAndWheelBecomeEncoderStepsOfTheFocusWidget)
{
    QWidget* editor = m_gui.course(0).window();
    auto* area = new StepArea(editor);
    area->show();
    editor->show();
    // Qt reports a focus widget only inside the active window, so the window is shown and
    // activated before the area takes the focus.
    QApplication::setActiveWindow(editor);
    area->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), area);

    key(Qt::Key_Up);
    key(Qt::Key_Down);
    // A wheel delta of 120 is one notch of a common mouse. Turned down by one it must give one
    // step of -1, the same as the Down key, so the list becomes 1, -1, -1.
    QWheelEvent down(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    EXPECT_TRUE(m_gui.filterApplicationEvent(&down));
    EXPECT_EQ(area->steps, (std::vector<int32_t> { 1, -1, -1 }));
    EXPECT_EQ(area->panelIds.front(), 0x20080000);

    // The same wheel event is sent again, so the orientation is the only difference between -1 and
    // 1.
    area->setOrientation(UIWidgets::PAScrollArea::kVertical);
    EXPECT_TRUE(m_gui.filterApplicationEvent(&down));
    EXPECT_EQ(area->steps.back(), 1) << "a vertical list scrolls the other way";
    // Deleting a child takes it out of its parent, so the editor window does not delete it a
    // second time.
    delete area;
}

TEST_F(KeysTest, ChannelKindLimits)
{
    EXPECT_EQ(m_gui.setChannelKindLimit(16, 1), kFailed);
    // The call reports success although the value is not kept, so the stored module has to be read
    // back to see the difference.
    EXPECT_EQ(m_gui.setChannelKindLimit(3, 22), 0);
    EXPECT_EQ(m_gui.moduleOfKind(3), 0) << "module 22 is not stored";
    EXPECT_EQ(m_gui.setChannelKindLimit(3, 21), 0);
    EXPECT_EQ(m_gui.moduleOfKind(3), 21);
    EXPECT_EQ(m_gui.setChannelKindLimit(3, ZEPHRA::ZephraGUISystem::kNoModule), 0);
    EXPECT_EQ(m_gui.moduleOfKind(3), ZEPHRA::ZephraGUISystem::kNoModule);
}

TEST_F(KeysTest, CaptureNeedsStorageAndWritesAPictureThere)
{
    RecordingThread deviceControl;
    // The thread must be running under this name before the capture, as the flush request is sent
    // to it.
    ASSERT_TRUE(deviceControl.run("DeviceControl"));
    QTemporaryDir storage;
    const QString folder = storage.path();
    // Declared after the storage folder, so it is destroyed first and the program's settings are
    // back before the folder is removed.
    SettingsScope settings("[Setting]\nStoragePath=" + folder.toStdString() + "\n");
    ASSERT_EQ(QString::fromStdString(ZEPHRA::ZephraProductInfo::getInstance().getStoragePath()), folder);
    const QStringList filter { "screen_*.png" };
    const QStringList before = QDir(folder).entryList(filter);
    openView("View_Overview");

    // Connect status 1 must refuse the capture with a warning and leave no file; status 2 below
    // lets it through.
    write("/Status/USBStorage:0/ConnectStatus:0", KVariant(int32_t(1)));
    EXPECT_EQ(m_gui.captureScreen(), kFailed);
    EXPECT_EQ(m_warnings.keys(), std::vector<std::string> { "WMID_FILE_NO_STORAGE_ERROR" });
    EXPECT_EQ(QDir(folder).entryList(filter), before);

    write("/Status/USBStorage:0/ConnectStatus:0", KVariant(int32_t(2)));
    EXPECT_EQ(m_gui.captureScreen(), 0);
    QStringList added = QDir(folder).entryList(filter);
    // Leaves just the files this capture added.
    for (const QString& name : before)
        added.removeAll(name);
    ASSERT_EQ(added.size(), 1);
    // The time in the name is not known beforehand, so only the length is compared: 7 characters
    // of prefix, 12 digits and 4 for the ending make 23.
    EXPECT_EQ(added.front().size(), QString("screen_yyMMddhhmmss.png").size());
    QImage picture(QDir(folder).filePath(added.front()));
    EXPECT_FALSE(picture.isNull());
    QFile::remove(QDir(folder).filePath(added.front()));
    // The warning of the refused capture is still in the list, so the newest entry is the one to
    // compare.
    EXPECT_EQ(m_warnings.keys().back(), "WMID_SCREEN_CAPTURED");
    // The flush request is queued to the device-control thread, not handled before the call returns.
    EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return !deviceControl.received().empty(); }));
    EXPECT_EQ(deviceControl.received(), std::vector<std::string> { "0x00000000 CommandName=FlushStorage" });
}

} // namespace
} // namespace ConsoleGUITest
