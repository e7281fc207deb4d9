// The editor at run time: modes, model state, console link and network interface, menus and
// preferences, project commands with the save-first prompt, input and window services.
#include "DialogScript.h"
#include "EditorTestSupport.h"

#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "ZephraUDKey/Classes/ZephraUDKeyClasses.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "ModelFramework/ModelResult.h"
#include "editor/ChNames/PeelParameterFacade.h"
#include "editor/ChNames/ZephraEditorChNamesInputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesModel.h"
#include "editor/ChNames/ZephraEditorChNamesOutputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesWnd.h"
#include "editor/ChNames/ZephraEditorChNamesInputModel.h"
#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerWnd.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "klib/KVariant.h"
#include "ossupport/NetworkInterfaces.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>
#include <QSignalSpy>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using ZEPHRA::ZephraClientGUI;
using ZEPHRA::ZephraClientWindow;
using ZEPHRA::EditorDialogs::SaveFirstAnswer;

namespace EditorTest {
namespace {

// setState writes these items by name at index 0, so a state that is missing here cannot be set by
// a test. SetUp hands the array to addItems with a literal count of 4, which has to change
// together with the rows.
const SystemInfoDeclaration kStates[] = {
    { "MMSState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
    { "ProductState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
    { "RunMode", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
    { "EditorState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
};

// Holds the interface name the editor remembers. SetUp empties it, the interface tests seed it
// with a stored name, and they read it back to see whether a choice was written.
const char* const kAdapterPath = "/StaticSetup/Editor:0/Synchronize:0/EthernetAdapter:0";

// The machine's interfaces as the tests set them.
std::vector<std::string> g_interfaces;

// Replaces the machine's real interface query, so the tests don't depend on the network hardware.
// It appends one entry for each name in g_interfaces, in that order, with the name in both fields,
// and returns 0 even when there are none. The order matters, because the network menu stores list
// indexes in its entries.
int32_t testInterfaces(std::vector<OSSUPPORT::InterfaceName>* list)
{
    for (const std::string& name : g_interfaces)
        list->push_back({ name, name });
    return 0;
}

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// The controller with "GUIBridge", the model running, the normal screen shown and recording
// stand-ins for "Sync" and "DeviceControl".
class RunTimeTest : public EditorFixture {
protected:
    // The order carries the set-up: base fixture, replaced interface source, recording threads,
    // bridge with its items, controller attached to the system thread, and only then the state
    // changes that need all of these. A fatal assertion written directly in here ends SetUp, and
    // GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        EditorFixture::SetUp();
        g_interfaces.clear();
        // The source is global to the program. The previous one is kept so that TearDown can put
        // it back for tests outside this fixture.
        m_previousSource = ZEPHRA::setInterfaceListSource(testInterfaces);
        // The settings object is shared by all tests of the process, and the network menu test
        // ends with this flag set to true. Clearing it here keeps that from reaching the next
        // test.
        ZEPHRA::ZephraEditorSetting::getInstance().directAddressMode = false;
        ASSERT_TRUE(m_sync.run("Sync"));
        ASSERT_TRUE(m_deviceControl.run("DeviceControl"));
        // Unlike the two recording threads above, this one is only initialised and not run. It
        // gives the controller a system thread and a logger to attach to.
        ASSERT_EQ(m_system.initialize("EditorRun", 0, 0, 20000, 20000, 100, 0, TMS::AbstractMessage::emptyParameters()), 0);
        ASSERT_EQ(m_bridge.initializeBridge(TMS::AbstractMessage::emptyParameters()), 0);
        // The items have to exist before the first setState below, which writes to them through
        // the bridge and expects a result of 0.
        ASSERT_EQ(m_bridge.getOwnSystemInfo().addItems(kStates, 4), 0);
        ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_system.getLogger()), 0);
        // The model has to be up before anything is written by path. The check on modelCore(15)
        // stops the set-up here if it is not, rather than letting later reads and writes fail in
        // confusing ways.
        setState("MMSState", 1);
        ASSERT_NE(m_gui.modelCore(15), nullptr);
        // Empties the stored adapter before "ProductState" becomes 1, so every test starts without
        // a remembered interface and no automatic choice is steered by an old name.
        write(kAdapterPath, "");
        setState("ProductState", 1);
    }
    // Runs while the members still exist. They are destroyed afterwards in reverse order of
    // declaration, so the bridge goes first, then the controller, and the threads last. The system
    // thread that the controller was given a pointer to therefore outlives it.
    void TearDown() override
    {
        ZEPHRA::setInterfaceListSource(m_previousSource);
        EditorFixture::TearDown();
    }

    // Changes a state in two steps: the bridge takes the new value into its system information,
    // then the controller is told directly. The direct call lets a test check the effect on the
    // next line, with no waiting for an event or a timer.
    void setState(const char* name, int32_t value)
    {
        TMS::SystemInfoLocalData changes;
        changes.set(name, 0, KVariant(value));
        // A failure here leaves only this helper, not the calling test, which goes on with the old
        // state. The controller is not notified in that case.
        ASSERT_EQ(m_bridge.applySystemInfo(changes), 0);
        m_gui.onChangeSystemInfo();
    }
    void write(const char* path, const char* value)
    {
        // The length is counted without the terminating zero, so "" is written as a string of
        // length 0. Tests use that to clear a parameter.
        m_gui.setParameterValue(text(path), KVariant(value, static_cast<uint32_t>(std::strlen(value))));
    }
    QString readText(const char* path) const
    {
        // A value that is not a string comes back as an empty QString, just like an empty string
        // does. An expectation of "" therefore does not tell the two apart.
        const KVariant value = m_gui.getParameterValue(text(path));
        return value.getType() == KVariant::TypeString ? QString::fromUtf8(value.getString()) : QString();
    }
    QString shown(const char* layer) const { return m_gui.layer(text(layer)).currentView(); }
    ZephraClientWindow& window() { return *m_gui.mainWindow(); }
    // The "CommandName" (and "Interface" or "Target") of each message a stand-in received.
    static std::vector<std::string> commands(const ConsoleGUITest::RecordingThread& thread)
    {
        std::vector<std::string> found;
        for (const std::string& line : thread.received()) {
            // The marker is 12 characters long, so a line ending in "CommandName=SetInterface
            // Interface=lo" becomes "SetInterface Interface=lo". A line without the marker is kept
            // whole, so an unexpected message still shows up as a difference in the comparison.
            const size_t at = line.find("CommandName=");
            found.push_back(at == std::string::npos ? line : line.substr(at + 12));
        }
        return found;
    }
    // The commands received after the first `before`, once `expected` of them have come (the
    // stand-ins take their messages on their own tasks).
    static std::vector<std::string> settle(
        const ConsoleGUITest::RecordingThread& thread, size_t before, size_t expected)
    {
        // The result of the wait is not checked here: if too few commands come, the returned list
        // is short and the caller's comparison fails. With `expected` 0 the condition holds at
        // once, so the extra spin below is the only time in which an unwanted command can turn up.
        // It also catches surplus commands after the expected ones.
        ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return thread.received().size() >= before + expected; });
        spin(30);
        const std::vector<std::string> all = commands(thread);
        // Taking the smaller of `before` and the list size keeps the start of the slice inside the
        // list. With before = 2 and four commands, the third and fourth are returned.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
    }
    // Compares the full label, including the "&" that marks the mnemonic and any trailing space,
    // and returns the first match. Without a match it returns null, and several callers use the
    // result unchecked, so a renamed label has to be changed in the tests as well.
    static QAction* entry(QMenu* menu, const QString& label)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == label)
                return action;
        }
        return nullptr;
    }
    // Null means either that the label was not found or that the entry has no submenu. Callers
    // that go straight on to actions() rely on both being there.
    static QMenu* subMenu(QMenu* menu, const QString& label)
    {
        QAction* action = entry(menu, label);
        return action != nullptr ? action->menu() : nullptr;
    }

    ZEPHRA::InterfaceListSource m_previousSource = nullptr;
    ConsoleGUITest::RecordingThread m_sync;
    ConsoleGUITest::RecordingThread m_deviceControl;
    ConsoleGUITest::RecordingThread m_system;
    ZephraClientGUI m_gui;
    ZEPHRA::ZephraGUIBridgeThread m_bridge;
};

TEST_F(RunTimeTest, ModeOneShowsTheToolBarTheHomeViewAndTheTenPanels)
{
    EXPECT_TRUE(shown("LayerLogin").isEmpty()) << "the splash has closed";
    EXPECT_EQ(shown("LayerToolBar"), "View_ToolBar");
    EXPECT_EQ(shown("LayerMain"), "View_Overview");
    const char* const panels[][2] = { { "LayerEditorConnect", "View_EditorConnect" },
        { "LayerEditorLibraryHome", "View_EditorLibraryHome" }, { "LayerEditorFaderBank", "View_EditorFaderBank" },
        { "LayerEditorMute", "View_EditorMute" }, { "LayerEditorMenu", "View_EditorMenu" },
        { "LayerEditorSendsOnFader", "View_EditorSendsOnFader" }, { "LayerEditorChStrip", "View_EditorChStrip" },
        { "LayerEditorMasterStrip", "View_EditorMasterStrip" }, { "LayerEditorChNames", "View_EditorChNames" },
        { "LayerEditorFxEdit", "View_EditorFxEdit" } };
    // SetUp has already brought the controller into this mode, so the test only reads what is
    // shown.
    for (const auto& panel : panels)
        EXPECT_EQ(shown(panel[0]), text(panel[1]));
    EXPECT_EQ(m_gui.getParameterValue("/ConsoleStatus/GUI:0/MainView:0").getInteger(), 0);

    // Home key mode 3 starts on the selected channel; 4 on the overview.
    for (const auto& row : { std::make_pair(3u, "View_SelChView"), std::make_pair(4u, "View_Overview") }) {
        m_gui.setParameterValue("/StaticSetup/Preference:0/HomeKey:0/Mode:0", KVariant(row.first));
        // The main layer is emptied first, so the view read afterwards must be one that setGUIMode
        // opened and not one left from the previous round.
        m_gui.closeView(text("LayerMain"), QString(), false);
        m_gui.setGUIMode(1);
        EXPECT_EQ(shown("LayerMain"), text(row.second)) << row.first;
    }
}

TEST_F(RunTimeTest, ModesTwoAndThreeCloseTheSplashAndOpenNothing)
{
    for (int32_t mode : { 2, 3 }) {
        // A controller of its own is needed, because the fixture's has already closed its splash
        // in SetUp. This one is never attached to a system thread and still shows the splash from
        // its construction, which the next line confirms.
        ZephraClientGUI gui;
        ASSERT_EQ(gui.layer(text("LayerLogin")).currentView(), "View_OpeningSplash");
        EXPECT_EQ(gui.setGUIMode(mode), 0);
        EXPECT_TRUE(gui.layer(text("LayerLogin")).currentView().isEmpty()) << mode;
        EXPECT_TRUE(gui.layer(text("LayerToolBar")).currentView().isEmpty()) << mode;
        EXPECT_TRUE(gui.layer(text("LayerEditorConnect")).currentView().isEmpty()) << mode;
    }
}

TEST_F(RunTimeTest, TheInterfaceIsChosenOnceAndWrittenBack)
{
    // The rows cover an empty list, no stored name (the first interface is taken), a stored name
    // that is in the list (it wins over the first), and a stored name that is not in the list. In
    // the last case nothing is chosen, and "wlan9" stays stored rather than being replaced by
    // "eth0".
    const struct {
        std::vector<std::string> interfaces;
        const char* stored;
        std::vector<std::string> sent;
        const char* chosen;
    } rows[] = {
        { {}, "", {}, "" },
        { { "eth0", "eth1" }, "", { "Disconnect", "SetInterface Interface=eth0" }, "eth0" },
        { { "eth0", "eth1" }, "eth1", { "Disconnect", "SetInterface Interface=eth1" }, "eth1" },
        { { "eth0" }, "wlan9", {}, "" },
    };
    for (const auto& row : rows) {
        g_interfaces = row.interfaces;
        write(kAdapterPath, row.stored);
        const size_t before = m_sync.received().size();
        // The rows share one controller, so the name chosen in the previous row is cleared.
        // Otherwise the next row would count as already chosen and send nothing.
        m_gui.setNetworkInterfaceName(QString());
        m_gui.onChangedNetworkInterfaces();
        EXPECT_EQ(settle(m_sync, before, row.sent.size()), row.sent) << row.stored;
        EXPECT_EQ(m_gui.networkInterfaceName(), text(row.chosen));
        // With a choice, the parameter must hold the chosen name. Without one, it must still hold
        // what the row stored.
        EXPECT_EQ(readText(kAdapterPath), text(*row.chosen ? row.chosen : row.stored));
        if (!*row.chosen) {
            // Only the first row really tests the poll here. In the "wlan9" row the stored name
            // makes the condition true by itself, because the rows in between have already stopped
            // the poll.
            EXPECT_TRUE(row.stored[0] != 0 || m_gui.isInterfacePollRunning()) << "the poll goes on";
            continue;
        }
        EXPECT_FALSE(m_gui.isInterfacePollRunning()) << "the poll stops once chosen";
        // Once chosen, a later change of the list sends nothing.
        const size_t chosen = m_sync.received().size();
        m_gui.onChangedNetworkInterfaces();
        EXPECT_TRUE(settle(m_sync, chosen, 0).empty());
    }
}

TEST_F(RunTimeTest, AMenuChoiceSwitchesTheInterfaceAndTheNextListChangeStopsThePoll)
{
    g_interfaces = { "lo" };
    ASSERT_TRUE(m_gui.isInterfacePollRunning());
    // Showing the menu is what fills it from the interface list, so this has to come before the
    // actions are read.
    window().onMenuNetworkIFShow();
    const QList<QAction*> entries = window().networkInterfaceMenu()->actions();
    ASSERT_EQ(entries.size(), 1);
    window().onMenuNetworkIF(entries[0]);
    // The counts 0 here and 2 below are absolute positions in what "Sync" has received. They hold
    // only as long as SetUp causes no command to "Sync" and the choice sends exactly two.
    EXPECT_EQ(settle(m_sync, 0, 2), (std::vector<std::string> { "Disconnect", "SetInterface Interface=lo" }));
    EXPECT_EQ(readText(kAdapterPath), "lo");
    // The same interface again sends nothing.
    window().onMenuNetworkIF(entries[0]);
    EXPECT_TRUE(settle(m_sync, 2, 0).empty());
    // Even an empty list stops the poll now, because an interface has already been chosen. The
    // list change only notices this and sends nothing.
    g_interfaces.clear();
    m_gui.onChangedNetworkInterfaces();
    EXPECT_FALSE(m_gui.isInterfacePollRunning());
    EXPECT_TRUE(settle(m_sync, 2, 0).empty());
}

TEST_F(RunTimeTest, TheStoredInterfaceSwitchesTheLinkOnlyWhenItNamesAnotherInterface)
{
    g_interfaces = { "eth0", "eth1" };
    ModelFramework::IModelData* stored = nullptr;
    // The collection hands out the model item through a pointer that the test has to give back,
    // which the release at the end does. The item is needed because the window's handler is called
    // directly with it.
    ASSERT_GE(m_gui.modelCollection()->getModelDataByPath(&stored, kAdapterPath, std::strlen(kAdapterPath)), 0);
    const struct {
        const char* value;
        int32_t reason;
        std::vector<std::string> sent;
    } rows[] = {
        // The editor's own choice coming back: a link made meanwhile stays.
        { "eth0", ModelFramework::kReasonValueChanged, {} },
        // A loaded project or the console storing another interface.
        { "eth1", ModelFramework::kReasonValueChanged, { "Disconnect", "SetInterface Interface=eth1" } },
        // The model going away changes no interface.
        { "eth1", ModelFramework::kReasonBindingLost, {} },
    };
    for (const auto& row : rows) {
        // Each row starts with "eth0" as the current interface. Without this, the switch to "eth1"
        // in the second row would make the third row's value equal to the current one, and that
        // row would no longer show that the reason alone holds the switch back.
        m_gui.setNetworkInterfaceName(text("eth0"));
        write(kAdapterPath, row.value);
        // Counted after the write, so commands received up to then are left out and the comparison
        // is about the handler call that follows.
        const size_t before = m_sync.received().size();
        window().onModelDataChanged(stored, row.reason);
        EXPECT_EQ(settle(m_sync, before, row.sent.size()), row.sent) << row.value << " " << row.reason;
    }
    stored->release();
}

TEST_F(RunTimeTest, TheNetworkMenuSkipsNamelessInterfacesAndLocksInDirectAddressMode)
{
    // "zz9" has no readable name on this machine; "lo" keeps its list index.
    g_interfaces = { "zz9", "lo" };
    m_gui.setNetworkInterfaceName(text("lo"));
    for (bool direct : { false, true }) {
        // The same list is shown in both modes. The entry and its check mark stay in direct
        // address mode, and only the ability to choose it goes. The flag is left set at the end,
        // and the next SetUp clears it.
        ZEPHRA::ZephraEditorSetting::getInstance().directAddressMode = direct;
        window().onMenuNetworkIFShow();
        const QList<QAction*> entries = window().networkInterfaceMenu()->actions();
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0]->text(), "&lo");
        // The entry carries its index in the interface list, not its place in the menu. "zz9" is
        // skipped and "lo" is the only entry, yet its data is 1. Using the menu position would
        // pick the wrong interface whenever one was skipped.
        EXPECT_EQ(entries[0]->data().toUInt(), 1u);
        EXPECT_TRUE(entries[0]->isChecked());
        EXPECT_EQ(entries[0]->isEnabled(), !direct);
    }
}

TEST_F(RunTimeTest, EditorStateLocksTheMemoriesOnlyWhileSynchronised)
{
    QAction* manage = entry(window().fileMenu(), "&Manage Library/Scene");
    const QList<QAction*> memories = subMenu(window().fileMenu(), "&Initialize Memory")->actions();
    // States 6 and 7 lock, 0 and 5 do not. The repeated 6 checks that reporting the same state
    // again leaves the lock in place instead of toggling it, and the final 7 that the lock returns
    // after having been lifted.
    const struct {
        int32_t state;
        bool locked;
    } rows[] = { { 6, true }, { 6, true }, { 0, false }, { 5, false }, { 7, true } };
    for (const auto& row : rows) {
        setState("EditorState", row.state);
        EXPECT_EQ(m_gui.editorState(), row.state);
        EXPECT_EQ(window().isConsoleSynchronized(), row.locked) << row.state;
        EXPECT_EQ(manage->isEnabled(), !row.locked) << row.state;
        for (QAction* memory : memories)
            EXPECT_EQ(memory->isEnabled(), !row.locked) << row.state;
    }
}

TEST_F(RunTimeTest, TheMenusCarryEveryEntryWithItsShortcut)
{
    // Labels are compared exactly and in order. An empty string stands for a separator, whose
    // action has no text, and the space at the end of "&Confirmation " belongs to the label.
    const struct {
        QMenu* menu;
        QStringList entries;
    } menus[] = {
        { window().fileMenu(), { "&Load", "&Save", "&Save As", "", "&Manage Library/Scene", "&Ch Names", "",
                                   "&Initialize Memory", "", "&Exit" } },
        { window().setupMenu(), { "&Channel Select Link", "", "&Network Interface", "", "&Confirmation ",
                                    "&Display Delay Scale", "&Frame Rate", "", "&Home Button Function" } },
        { window().windowMenu(), { "&Zoom", "", "&Maximize" } },
        { window().helpMenu(), { "&Help", "&About", "&Legal" } },
    };
    for (const auto& menu : menus) {
        QStringList found;
        for (QAction* action : menu.menu->actions())
            found << action->text();
        EXPECT_EQ(found, menu.entries);
    }
    const struct {
        QMenu* menu;
        const char* entry;
        QKeySequence shortcut;
    } shortcuts[] = { { window().fileMenu(), "&Load", QKeySequence("Ctrl+O") },
        { window().fileMenu(), "&Save", QKeySequence("Ctrl+S") }, { window().fileMenu(), "&Exit", QKeySequence("Alt+F4") },
        { subMenu(window().windowMenu(), "&Zoom"), "&100%", QKeySequence("Ctrl+Alt+1") },
        { subMenu(window().windowMenu(), "&Zoom"), "&200%", QKeySequence("Ctrl+Alt+3") } };
    for (const auto& row : shortcuts) {
        QAction* action = entry(row.menu, text(row.entry));
        ASSERT_NE(action, nullptr) << row.entry;
        EXPECT_EQ(action->shortcut(), row.shortcut) << row.entry;
    }
    QStringList initialize;
    for (QAction* action : subMenu(window().fileMenu(), "&Initialize Memory")->actions())
        initialize << action->text();
    EXPECT_EQ(initialize, QStringList({ "&Current Memory", "&All Memory" }));

    // Disabled menus keep the Window menu.
    m_gui.setMenuEnabled(false, false);
    EXPECT_FALSE(window().fileMenu()->isEnabled());
    EXPECT_FALSE(window().helpMenu()->isEnabled());
    EXPECT_TRUE(window().windowMenu()->isEnabled());
    EXPECT_FALSE(m_gui.menusEnabled());
    // The two arguments act separately. With false and true the File menu can be used again while
    // menusEnabled() still reports false, so the state of the menus on screen cannot be taken from
    // that flag.
    m_gui.setMenuEnabled(false, true);
    EXPECT_TRUE(window().fileMenu()->isEnabled());
    EXPECT_FALSE(m_gui.menusEnabled());
    m_gui.setMenuEnabled(true, false);
}

TEST_F(RunTimeTest, TheSetupMenuWritesThePreferences)
{
    QMenu* setup = window().setupMenu();
    // "meter" follows "sample" on the same path on purpose of order: the value goes from 4 to 0,
    // so the expected 0 cannot simply be an untouched value. In "CH Strip && Selected Channel" the
    // doubled ampersand is Qt's way of writing a visible one.
    const struct {
        const char* menu;
        const char* entry;
        const char* path;
        uint32_t value;
    } rows[] = {
        { "&Display Delay Scale", "sample", "/ConsoleSetup/Preference:0/Delay:0/Scale:0", 4 },
        { "&Display Delay Scale", "meter", "/ConsoleSetup/Preference:0/Delay:0/Scale:0", 0 },
        { "&Frame Rate", "29.97D", "/ConsoleSetup/Preference:0/Delay:0/Frame:0", 3 },
        { "&Home Button Function", "CH Strip && Selected Channel", "/StaticSetup/Preference:0/HomeKey:0/Mode:0", 4 },
    };
    for (const auto& row : rows) {
        QAction* action = entry(subMenu(setup, row.menu), text(row.entry));
        ASSERT_NE(action, nullptr) << row.entry;
        action->trigger();
        EXPECT_EQ(static_cast<uint32_t>(m_gui.getParameterValue(text(row.path)).getInteger()), row.value) << row.entry;
    }

    // Showing checks the stored value.
    QMenu* delayScale = subMenu(setup, "&Display Delay Scale");
    // The value is changed past the menu, so the check mark cannot come from a click. Emitting
    // aboutToShow by hand runs the same refresh as opening the menu, without putting a popup on
    // the screen.
    m_gui.setParameterValue("/ConsoleSetup/Preference:0/Delay:0/Scale:0", KVariant(uint32_t(1)));
    emit delayScale->aboutToShow();
    EXPECT_TRUE(entry(delayScale, "feet")->isChecked());

    // One entry drives two parameters: the selected channel is linked in both directions or in
    // neither.
    entry(setup, "&Channel Select Link")->trigger();
    EXPECT_EQ(m_gui.getParameterValue("/StaticSetup/Editor:0/Synchronize:0/SyncSelectedCH:0/ConsoleToEditor:0").getInteger(), 1);
    EXPECT_EQ(m_gui.getParameterValue("/StaticSetup/Editor:0/Synchronize:0/SyncSelectedCH:0/EditorToConsole:0").getInteger(), 1);
    // The starting value of this preference is not set by the test. It therefore compares the
    // stored value with the entry's own check mark after the click, which holds whichever way the
    // click toggled it.
    entry(subMenu(setup, "&Confirmation "), "&Recall")->trigger();
    EXPECT_EQ(m_gui.getParameterValue("/ConsoleSetup/Preference:0/Confirmation:0/Recall:0").getInteger(),
        entry(subMenu(setup, "&Confirmation "), "&Recall")->isChecked() ? 1 : 0);
}

// The program installs the key classes before the controller; an assignment made afterwards
// rebuilds the key, and the panel key reaches it through the controller.
TEST_F(RunTimeTest, AUserDefinedSceneKeyStepsTheSelectedScene)
{
    ZEPHRA::installUDKeyClasses();
    const char* const function = "/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:1/Function:0";
    const char* const parameter1 = "/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:1/Parameter1:0";
    // The parameter is written before the function, and the key is rebuilt only by the
    // onFacadeDataChanged call after both. It then sees the whole assignment, "SCENE" with "INC",
    // which takes the selected scene from A07 to A08.
    write("/ConsoleSetup/Scene:0/SelectedScene:0", "A07");
    write(parameter1, "INC");
    write(function, "SCENE");
    m_gui.onFacadeDataChanged();
    UIWidgets::PanelId keyB;
    keyB.set(0, 0, 11, 0, 1);
    const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
    UIWidgets::HUIButtonEvent press(keyB, types.buttonPress);
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and the scene can be read directly after the release.
    QCoreApplication::sendEvent(&m_gui, &press);
    UIWidgets::HUIButtonEvent release(keyB, types.buttonRelease);
    QCoreApplication::sendEvent(&m_gui, &release);
    EXPECT_EQ(readText("/ConsoleSetup/Scene:0/SelectedScene:0"), "A08");
    // Takes the assignment off again and has the key rebuilt, so the panel key does not go on
    // stepping scenes afterwards.
    write(function, "");
    write(parameter1, "");
    m_gui.onFacadeDataChanged();
}

TEST_F(RunTimeTest, SaveFirstAnswersAndSaveResultsDecideThePendingCommand)
{
    const QString saved = QDir(scratchFolder()).filePath("Pending.tz8f");
    enum Occasion { Load, InitAll, InitCurrent };
    // A pending command goes ahead after "don't save" or after a save that reports 0. It is
    // dropped on cancel, when the save dialog yields no file, and when the save reports another
    // result. The Load rows end with the open dialog and no "LoadProject", because no file to open
    // is scripted.
    const struct {
        Occasion occasion;
        SaveFirstAnswer answer;
        bool fileChosen;
        uint32_t saveResult;
        std::vector<std::string> afterSave;
        int openDialogs;
    } rows[] = {
        { InitAll, SaveFirstAnswer::DontSave, false, 0, { "Initialize" }, 0 },
        { InitAll, SaveFirstAnswer::Save, true, 0, { "SaveProject", "Initialize" }, 0 },
        { InitAll, SaveFirstAnswer::Save, true, 1, { "SaveProject" }, 0 },
        { InitAll, SaveFirstAnswer::Save, false, 0, {}, 0 },
        { InitCurrent, SaveFirstAnswer::Save, true, 0, { "SaveProject", "Initialize" }, 0 },
        { InitCurrent, SaveFirstAnswer::Cancel, false, 0, {}, 0 },
        { Load, SaveFirstAnswer::DontSave, false, 0, {}, 1 },
        { Load, SaveFirstAnswer::Save, true, 0, { "SaveProject" }, 1 },
        { Load, SaveFirstAnswer::Save, true, 1, { "SaveProject" }, 0 },
    };
    // Indexed by Occasion, so the order has to stay Load, InitAll, InitCurrent.
    const char* const phrases[] = { "Save to a File before Loading TZ8F File ?",
        "Save to a File before Initializing All Memories ?", "Save to a File before Initializing Current Memories ?" };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(&row - rows));
        // Installed anew for each row, so the records start empty. The check for exactly one
        // prompt and the count of open dialogs below depend on that.
        DialogScript::install();
        const size_t before = m_deviceControl.received().size();
        DialogScript::answers.push_back(row.answer);
        if (row.fileChosen)
            DialogScript::savePaths.push_back(saved);
        switch (row.occasion) {
        case Load: window().onMenuFileLoad(); break;
        case InitAll: window().onMenuInitAllMemory(); break;
        case InitCurrent: window().onMenuInitCurrentMemory(); break;
        }
        ASSERT_EQ(DialogScript::prompts.size(), 1);
        EXPECT_EQ(DialogScript::prompts[0], "TZ8 Editor|" + text(phrases[row.occasion]));
        // Nothing here really saves a project, so the test plays the reply itself. The path is
        // made absolute, as in the other tests that report a result.
        if (row.fileChosen)
            window().onSaveLoadFinished(1, QFileInfo(saved).absoluteFilePath(), row.saveResult);
        // Holds for every row: whether the command was carried out or dropped, nothing may stay
        // pending, or a later, unrelated save would set it off.
        EXPECT_EQ(window().pendingAction(), 0);
        std::vector<std::string> sent;
        // Only the command's name is compared. Cutting at the first space turns "SaveProject"
        // followed by its parameters into "SaveProject", and a command without parameters stays
        // whole.
        for (const std::string& command : settle(m_deviceControl, before, row.afterSave.size()))
            sent.push_back(command.substr(0, command.find(' ')));
        EXPECT_EQ(sent, row.afterSave);
        // Save and open dialogs are recorded in one list, so the title is used to count only the
        // open ones.
        EXPECT_EQ(DialogScript::fileDialogs.filter("Open TZ8F File").size(), row.openDialogs);
    }
}

TEST_F(RunTimeTest, ExitAsksFirstAndASavedExitClosesOnlyAfterASuccessfulSave)
{
    const QString saved = QDir(scratchFolder()).filePath("Exit.tz8f");
    // One answer for each of the three close attempts, and one file for each of the two that
    // choose to save.
    DialogScript::answers = { SaveFirstAnswer::Cancel, SaveFirstAnswer::Save, SaveFirstAnswer::Save };
    DialogScript::savePaths = { saved, saved };
    EXPECT_FALSE(window().close());
    EXPECT_EQ(DialogScript::prompts.value(0), "TZ8 Editor|Save to a File before Exiting TZ8 Editor ?");
    EXPECT_FALSE(window().close());
    // The save for the second attempt fails with 5, which drops the exit. The success reported
    // right after it finds no exit pending and so must not close the window. Only the third
    // attempt, whose own save reports 0, does.
    window().onSaveLoadFinished(1, QFileInfo(saved).absoluteFilePath(), 5);
    window().onSaveLoadFinished(1, QFileInfo(saved).absoluteFilePath(), 0);
    EXPECT_TRUE(window().isVisible()) << "a failed save dropped the exit";
    EXPECT_FALSE(window().close());
    window().onSaveLoadFinished(1, QFileInfo(saved).absoluteFilePath(), 0);
    EXPECT_TRUE(window().isExitConfirmed());
    EXPECT_FALSE(window().isVisible());
}

TEST_F(RunTimeTest, LoadChecksTheSuffixAndALoadedProjectNamesTheWindow)
{
    // The suffix is in capitals to show that its case does not matter, whereas "tz8s" below is
    // refused with a message and kFailed.
    const QString show = QDir(scratchFolder()).filePath("Show.TZ8F");
    EXPECT_EQ(window().loadProject(QDir(scratchFolder()).filePath("Scene.tz8s")), kFailed);
    EXPECT_EQ(DialogScript::criticals, QStringList({ "TZ8 Editor|Unsupported File!" }));

    // Set to 0 beforehand so that the 1 read at the end must come from the load.
    m_gui.setParameterValue("/StaticSetup/Editor:0/Synchronize:0/Direction:0", KVariant(int32_t(0)));
    EXPECT_EQ(window().loadProject(show), 0);
    const std::vector<std::string> sent = settle(m_deviceControl, 0, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].find("LoadProject"), 0u) << sent[0];
    EXPECT_NE(sent[0].find("FileName=Show.TZ8F"), std::string::npos) << sent[0];
    window().onSaveLoadFinished(0, QFileInfo(show).absoluteFilePath(), 0);
    EXPECT_EQ(window().windowTitle(), "Untitled - TZ8S - TZ8 Editor") << "the file does not exist";
    EXPECT_EQ(m_gui.getParameterValue("/StaticSetup/Editor:0/Synchronize:0/Direction:0").getInteger(), 1);
    EXPECT_EQ(ZEPHRA::ZephraEditorSetting::getInstance().projectFolder, QFileInfo(show).absolutePath());
}

TEST_F(RunTimeTest, SaveAsNamesTheOldFileOnlyWhenItExistsAndSaveFallsBackForAVanishedFile)
{
    QDir scratch(scratchFolder());
    // Only "Old.tz8f" is put on the disk, and an empty file is enough because just its existence
    // counts. "New.tz8f" is never created, since the recording thread writes no files, and both
    // the second Save As and the later Save build on that.
    QFile existing(scratch.filePath("Old.tz8f"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    DialogScript::savePaths = { scratch.filePath("Old.tz8f"), scratch.filePath("New.tz8f") };
    window().onMenuFileSaveAs();
    window().onMenuFileSaveAs();
    const std::vector<std::string> sent = settle(m_deviceControl, 0, 2);
    ASSERT_EQ(sent.size(), 2u);
    // The space after "Old" ends the match at the bare name. "Old.tz8f" in that field would not
    // pass.
    EXPECT_NE(sent[0].find("FileNameWithoutExtension=Old "), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("OldFileName=Old.tz8f"), std::string::npos) << sent[0];
    EXPECT_EQ(sent[1].find("OldFileName"), std::string::npos) << sent[1];
    EXPECT_EQ(DialogScript::fileDialogs.value(0),
        "Save TZ8F File|" + ZEPHRA::ZephraEditorSetting::getInstance().projectFolder + "|TZ8F (*.tz8f)");

    // Makes "New.tz8f" the current project. The plain Save then finds no such file on the disk and
    // opens the third dialog instead of sending a save.
    window().onSaveLoadFinished(1, QFileInfo(scratch.filePath("New.tz8f")).absoluteFilePath(), 0);
    window().onMenuFileSave();
    EXPECT_EQ(DialogScript::fileDialogs.size(), 3) << "the saved file does not exist: Save As";
    QFile::remove(scratch.filePath("Old.tz8f"));
}

TEST_F(RunTimeTest, AHandedOverFileIsDroppedWhileTheMenusAreDisabled)
{
    const QString path = QDir(scratchFolder()).filePath("Handed.tz8f");
    m_gui.setMenuEnabled(false, false);
    // No answer is scripted yet, since no question may come. The file is dropped and not kept for
    // later: once the menus are enabled again, the second signal leads to exactly one prompt.
    emit window().eventData(path);
    EXPECT_TRUE(DialogScript::prompts.isEmpty());
    m_gui.setMenuEnabled(true, false);
    DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
    emit window().eventData(path);
    EXPECT_EQ(DialogScript::prompts, QStringList({ "TZ8 Editor|Save to a File before Loading TZ8F File ?" }));
    const std::vector<std::string> sent = settle(m_deviceControl, 0, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("FileName=Handed.tz8f"), std::string::npos) << sent[0];
}

TEST_F(RunTimeTest, AHandedOverFileArrivingAfterTheEndBeganAsksNothing)
{
    // After this the end of the program is settled, so a file handed over later must not bring up
    // a question.
    ASSERT_TRUE(window().closeWithoutPrompt());
    emit window().eventData(QDir(scratchFolder()).filePath("Late.tz8f"));
    EXPECT_TRUE(DialogScript::prompts.isEmpty());
}

TEST_F(RunTimeTest, ShortcutsSelectBanksAndInputBypassesTheFilterWhileADialogIsUp)
{
    // Only plain Ctrl with the digit is taken. With Shift or Alt added the key is passed on, which
    // leaves combinations such as the Ctrl+Alt digits of the Zoom menu to their owners.
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool consumed;
    } rows[] = { { Qt::ControlModifier, true }, { Qt::ControlModifier | Qt::ShiftModifier, false },
        { Qt::ControlModifier | Qt::AltModifier, false } };
    for (const auto& row : rows) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_2, row.modifiers);
        EXPECT_EQ(m_gui.onKeyPress(&key), row.consumed) << row.modifiers;
    }
    EXPECT_EQ(m_gui.selectFaderBank(3), 0);
    EXPECT_EQ(m_gui.getParameterValue("/ConsoleSetup/FaderBank:0/SelectedBank:0").getInteger(), 3);
    EXPECT_EQ(m_gui.selectFaderBank(0), 0);

    // The angle delta is 120 across and 0 down. The handler reports such an event as dealt with
    // but leaves it unaccepted, so the two results have to be checked separately.
    QWheelEvent horizontal(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    EXPECT_TRUE(m_gui.onWheelEvent(&horizontal));
    EXPECT_FALSE(horizontal.isAccepted());

    // While a dialog is up the console filter stays out of the way.
    m_gui.setMenuEnabled(false, false);
    // The same event is sent twice and only the menu flag differs, so the change from false to
    // true comes from that flag alone.
    QMouseEvent doubleRight(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    EXPECT_FALSE(m_gui.eventFilter(&window(), &doubleRight));
    m_gui.setMenuEnabled(true, false);
    EXPECT_TRUE(m_gui.eventFilter(&window(), &doubleRight)) << "the console filter eats it";
}

TEST_F(RunTimeTest, AWiderWindowMovesTheRightPanels)
{
    // The signal is emitted by hand with the old and new sizes, 200 pixels apart in width, and the
    // window itself is not resized. This is why the size check at the end compares with the editor
    // area's actual size and not with 1480.
    emit window().resized(QSize(1280, 782), QSize(1480, 782));
    EXPECT_EQ(m_gui.currentViewOfLayer("LayerEditorMenu")->pos(), QPoint(1026, 126));
    EXPECT_EQ(m_gui.currentViewOfLayer("LayerEditorMute")->pos(), QPoint(1026, 4));
    EXPECT_EQ(m_gui.currentViewOfLayer("LayerEditorMasterStrip")->pos(), QPoint(1213, 480));
    EXPECT_EQ(m_gui.currentViewOfLayer("LayerEditorSendsOnFader")->pos(), QPoint(1326, 4));
    EXPECT_EQ(m_gui.currentViewOfLayer("LayerEditorChStrip")->width(), 1061);
    QSize size;
    ASSERT_EQ(m_gui.getMainWindowSize(size), 0);
    EXPECT_EQ(size, window().getEditorArea()->size());
}

TEST_F(RunTimeTest, TheLogFileDialogStartsInTheLogFolder)
{
    // Sets the folder that the dialog combines with the suggested name. The setting still holds
    // this folder after the dialog has returned a file.
    m_gui.setLogFolder(scratchFolder());
    DialogScript::savePaths.push_back("/tmp/chosen.log");
    EXPECT_EQ(m_gui.getLogFilePath("Events.log"), "/tmp/chosen.log");
    EXPECT_EQ(DialogScript::fileDialogs.value(0),
        "Save Log File|" + QDir(scratchFolder()).filePath("Events.log") + "|Log File (*.log);;All Files (*)");
    EXPECT_EQ(ZEPHRA::ZephraEditorSetting::getInstance().logFolder, scratchFolder());
}

TEST_F(RunTimeTest, TheChannelNameFacadeRunsWithTheModelAndHearsTheControllersChanges)
{
    ZEPHRA::PeelParameterFacade& facade = ZEPHRA::PeelParameterFacade::getInstance();
    ASSERT_TRUE(facade.isStarted()) << "\"MMSState\" 1 starts it";
    // Made while the facade is running, since the facade is what tells it about changed names.
    auto model = std::make_unique<ZEPHRA::ZephraEditorChNamesInputModel>();
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // Written past the controller's own facade, as a console or another thread would.
    MMSFUNC::MMSAddress name(ConsoleGUITest::shippedField(0), nullptr, "InputChannel/Label/Name");
    ASSERT_EQ(name.setIndex(0, 3), 0);
    ASSERT_EQ(name.setValue(KVariant("Vox 4", 5), 0), 0);
    // "GUIBridge" flags event 0 on the field's wake-up; the controller's tick does the rest.
    ASSERT_EQ(m_gui.setEventFlag(0), 0);
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&changed] { return changed.count() > 0; }));
    // Waits on after the first signal, so that a second one for the same change would be counted
    // and fail the next check.
    spin(70);
    ASSERT_EQ(changed.count(), 1);
    // The first and last cell of the signal are the same, row 3 and column 2, so only the one
    // changed name is announced and not a whole row or table.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model->index(3, 2));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model->index(3, 2));
    EXPECT_EQ(model->nameText(3), QStringLiteral("Vox 4"));

    // The model goes before the last window's close stops the facade, so none is left when it
    // stops.
    model.reset();
    m_gui.onCloseLastWindow();
    EXPECT_FALSE(facade.isStarted()) << "the last window's close stops it";
}

TEST_F(RunTimeTest, ChNamesOpensOnceTheModelIsReadyHidesOnCloseAndGoesWithTheMainWindow)
{
    // Unlike setState, this changes only the bridge's value and leaves out the direct call to the
    // controller, so the controller's own handling of a state change is not forced here.
    const auto bridgeModelState = [this](int32_t value) {
        TMS::SystemInfoLocalData changes;
        changes.set("MMSState", 0, KVariant(value));
        ASSERT_EQ(m_bridge.applySystemInfo(changes), 0);
    };
    // The window is looked up among the top-level widgets, which include hidden ones. The search
    // therefore also finds it after a close that only hides it.
    const auto chNamesWindow = []() -> ZEPHRA::ZephraEditorChNamesWnd* {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<ZEPHRA::ZephraEditorChNamesWnd*>(each))
                return found;
        }
        return nullptr;
    };
    ZEPHRA::ZephraEditorSetting& settings = ZEPHRA::ZephraEditorSetting::getInstance();
    // A geometry stored by an earlier close would be restored on opening, so it is cleared to get
    // the default placement checked below.
    settings.chNamesGeometry.clear();
    QAction* chNames = entry(window().fileMenu(), text("&Ch Names"));
    ASSERT_NE(chNames, nullptr);
    bridgeModelState(0);
    chNames->trigger();
    EXPECT_EQ(chNamesWindow(), nullptr) << "not before the model is ready";

    bridgeModelState(1);
    chNames->trigger();
    // The QPointer turns null when the window is deleted, which lets the end of the test tell
    // deletion from hiding.
    QPointer<ZEPHRA::ZephraEditorChNamesWnd> opened = chNamesWindow();
    ASSERT_FALSE(opened.isNull());
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->windowTitle(), text("Ch Names"));
    EXPECT_EQ(opened->inputPage()->model()->rowCount(), 22);
    EXPECT_EQ(opened->outputPage()->model()->rowCount(), 14);
    const QRect main = window().geometry();
    // 810 wide, or as wide as its columns need, centred over the main window.
    const int width = std::max(810, opened->fittingWidth());
    EXPECT_EQ(opened->geometry().topLeft(),
        QPoint(main.x() + (main.width() - width) / 2, main.y() + main.height() / 10));

    opened->close();
    EXPECT_FALSE(opened->isVisible());
    EXPECT_FALSE(settings.chNamesGeometry.isEmpty()) << "the close stores the geometry";
    chNames->trigger();
    // The same object comes back, so the close hid the window and the menu entry shows it again
    // without building a new one.
    EXPECT_EQ(chNamesWindow(), opened.data());
    EXPECT_TRUE(opened->isVisible());

    // Closing the main window asks to save first. This answer lets it end at once, without waiting
    // for a save result.
    DialogScript::answers = { SaveFirstAnswer::DontSave };
    EXPECT_TRUE(window().close());
    EXPECT_TRUE(opened.isNull()) << "the main window's close deletes it";
}

TEST_F(RunTimeTest, ManageLibrarySceneOpensOutsideSynchronisationOnlyAndGoesWithTheMainWindow)
{
    QAction* manage = entry(window().fileMenu(), text("&Manage Library/Scene"));
    ASSERT_NE(manage, nullptr);
    setState("EditorState", 6);
    // The handler is called directly because triggering a disabled entry does nothing in Qt. This
    // way the handler's own refusal is tested and not just the greyed-out menu.
    window().onMenuSceneLibManager();
    EXPECT_EQ(window().libSceneManager(), nullptr) << "nothing while synchronised";

    setState("EditorState", 5);
    // The main window's own activation, still pending, would enable its menus in between.
    QApplication::processEvents();
    manage->trigger();
    QPointer<ZEPHRA::ZephraEditorLibrarySceneManagerWnd> opened = window().libSceneManager();
    ASSERT_FALSE(opened.isNull());
    EXPECT_EQ(opened->parentWidget(), &window());
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->windowTitle(), text("Manage Library/Scene"));
    EXPECT_EQ(opened->windowModality(), Qt::ApplicationModal);
    const QTabWidget* tabs = opened->form().tabLibraryScene;
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), text("Library"));
    EXPECT_EQ(tabs->tabText(1), text("Scene"));
    EXPECT_FALSE(window().fileMenu()->isEnabled());
    EXPECT_FALSE(window().helpMenu()->isEnabled());
    EXPECT_FALSE(window().acceptDrops());

    // Its close gives the drops back.
    QSignalSpy closed(opened.data(), &ZEPHRA::ZephraEditorLibrarySceneManagerWnd::windowClosed);
    EXPECT_TRUE(opened->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(window().acceptDrops());
    // The menus come back with the main window's activation, which arrives through the event loop
    // some time after the close. The drops are given back within the close itself and can be
    // checked straight away.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([this] { return window().fileMenu()->isEnabled(); }))
        << "the main window is activated, which enables its menus";
    // The entry has to be enabled again for this to have any effect, which is why the wait above
    // comes first.
    manage->trigger();
    EXPECT_EQ(window().libSceneManager(), opened.data()) << "made once";
    EXPECT_TRUE(opened->isVisible());
    opened->close();

    DialogScript::answers = { SaveFirstAnswer::DontSave };
    EXPECT_TRUE(window().close());
    EXPECT_TRUE(opened.isNull()) << "the main window's close deletes it";
}

} // namespace
} // namespace EditorTest
