// The main window's menu bar: File, Setup, Window and Help, the preference items the Setup menu
// writes and the network-interface choice.
#include "editor/ZephraClientWindow.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "ModelFramework/ModelResult.h"
#include "TMS/ThreadRepository.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "editor/NetworkInterfaceChoices.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSystemThread.h"
#include "editor/ZephraEditorAboutDlg.h"
#include "editor/ZephraEditorLegalDlg.h"
#include "editor/ZephraEditorSetting.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstring>

namespace ZEPHRA {

namespace {

    // Reads as a negative int32_t, so it can't be mistaken for the 0 that stands for success.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // The one "EditorState" value that counts as synchronised; a thread reporting another number
    // is treated as not synchronised.
    constexpr int32_t kSynchronizedState = 6;

    // The order must follow the Preference enum, because bindPreferenceItems walks this table and
    // the rest of the code picks items by enum value: entry 5, for example, has to stay the
    // EthernetAdapter path that kEthernetAdapter names. An entry too few would leave a null
    // pointer, which strlen there can't take.
    const char* const kPreferencePaths[ZephraClientWindow::kPreferenceCount] = {
        "/StaticSetup/Editor:0/Synchronize:0/SyncSelectedCH:0/ConsoleToEditor:0",
        "/StaticSetup/Editor:0/Synchronize:0/SyncSelectedCH:0/EditorToConsole:0",
        "/ConsoleSetup/Preference:0/Confirmation:0/Store:0",
        "/ConsoleSetup/Preference:0/Confirmation:0/Recall:0",
        "/ConsoleSetup/Preference:0/Confirmation:0/Patch:0",
        "/StaticSetup/Editor:0/Synchronize:0/EthernetAdapter:0",
        "/ConsoleSetup/Preference:0/Delay:0/Scale:0",
        "/ConsoleSetup/Preference:0/Delay:0/Frame:0",
        "/StaticSetup/Preference:0/HomeKey:0/Mode:0",
    };

    // The value lists, texts as they stand (not translated), in menu order.
    const char* const kDelayScaleTexts[] = { "sample", "frame", "meter", "feet", "ms" };
    // Stored values, matched to the texts by position. Menu order and value differ: "sample"
    // stands first and stores 4, "meter" stands third and stores 0.
    const uint32_t kDelayScaleValues[] = { 4, 3, 0, 1, 2 };
    // Exclusive bound for onMenuDelayScale: one above the largest value in the list, 4. A new
    // entry with a larger value needs a larger limit, or choosing it writes nothing.
    constexpr uint32_t kDelayScaleLimit = 5;
    const char* const kFrameRateTexts[] = { "30", "30D", "29.97", "29.97D", "25", "24" };
    const uint32_t kFrameRateValues[] = { 0, 1, 2, 3, 4, 5 };
    constexpr uint32_t kFrameRateLimit = 6;
    // In a menu text "&&" shows as one ampersand; a single one would mark a keyboard mnemonic.
    const char* const kHomeKeyTexts[] = { "CH Strip", "Selected Channel", "CH Strip && Selected Channel" };
    // The values have a gap, so position and value must not be mixed up: the second entry stores
    // 3, not 1.
    const uint32_t kHomeKeyValues[] = { 0, 3, 4 };
    const char* const kZoomTexts[] = { "&100%", "&150%", "&200%" };
    // These are zoom indices for setZoom and for the settings' scale field, not percentages.
    const uint32_t kZoomValues[] = { 0, 1, 2 };

    // Takes the array by reference, so a mere pointer does not compile. Callers pass the count of
    // the texts alone, so each value array needs at least as many elements as its texts.
    template <typename T, size_t N> constexpr int countOf(const T (&)[N]) { return static_cast<int>(N); }

    // Check items are written as signed 1 or 0, whereas the value lists are written as uint32_t.
    KVariant signedFlag(bool checked)
    {
        return KVariant(static_cast<int32_t>(checked ? 1 : 0));
    }

    // "EditorState" as "Sync" keeps it.
    bool isSyncSynchronized()
    {
        // Asks the thread itself at the moment of the call instead of using the window's
        // m_synchronized. A thread that is absent, null or fails to answer counts as not
        // synchronised.
        TMS::AbstractThread* sync = TMS::ThreadRepository::findThread(ZephraClientSystemThread::kSyncName);
        KVariant state;
        return sync != nullptr && !sync->isNull() && sync->getSystemInfo(state, "EditorState", 0) == 0
            && state.toInt() == kSynchronizedState;
    }

    bool readInterfaces(std::vector<OSSUPPORT::InterfaceName>& list)
    {
        return readHostInterfaces(&list) == 0;
    }

} // namespace

const QUrl& ZephraClientWindow::helpUrl()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QUrl url(QStringLiteral("https://support.example.com/tz8-editor"));
    return url;
}

ZephraClientGUI* ZephraClientWindow::controller() const
{
    // Null when there is no GUI system or it is of another class, so callers test the result
    // before use.
    return dynamic_cast<ZephraClientGUI*>(m_guiSystem);
}

QAction* ZephraClientWindow::addEntry(
    QMenu* menu, const QString& text, const QKeySequence& shortcut, void (ZephraClientWindow::*slot)())
{
    // For plain commands: the slot takes no argument, so the checked flag of triggered is dropped.
    // Checkable entries, whose slots need that flag, are connected by hand. An empty key sequence
    // leaves the entry without a shortcut.
    QAction* action = menu->addAction(text);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QActionGroup* ZephraClientWindow::addValueList(QMenu* menu, const char* const* texts, const uint32_t* values, int count)
{
    // The menu owns the group, so callers may keep the pointer or, as the zoom list does, let it
    // go.
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (int i = 0; i < count; ++i) {
        QAction* action = menu->addAction(QString::fromUtf8(texts[i]));
        action->setCheckable(true);
        // The value travels with the action: the handlers read it back from here, and
        // showValueList searches for it, so neither depends on the entry's position.
        action->setData(values[i]);
        group->addAction(action);
    }
    return group;
}

void ZephraClientWindow::buildMenus()
{
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_setupMenu = menuBar()->addMenu(tr("&Setup"));
    m_windowMenu = menuBar()->addMenu(tr("&Window"));
    m_helpMenu = menuBar()->addMenu(tr("&Help"));
    buildFileMenu();
    buildSetupMenu();
    buildWindowMenu();
    buildHelpMenu();
    // The size hint depends on the menu titles, so it is taken after they have been added.
    menuBar()->resize(menuBar()->sizeHint());
}

void ZephraClientWindow::buildFileMenu()
{
    connect(m_fileMenu, &QMenu::aboutToShow, this, &ZephraClientWindow::onMenuFileShow);
    addEntry(m_fileMenu, tr("&Load"), QKeySequence(Qt::CTRL + Qt::Key_O), &ZephraClientWindow::onMenuFileLoad);
    addEntry(m_fileMenu, tr("&Save"), QKeySequence(Qt::CTRL + Qt::Key_S), &ZephraClientWindow::onMenuFileSave);
    addEntry(m_fileMenu, tr("&Save As"), QKeySequence(), &ZephraClientWindow::onMenuFileSaveAs);
    m_fileMenu->addSeparator();
    // Kept as a member, like the two initialise entries below, because setConsoleSynchronized
    // switches it on and off later.
    m_manageAction
        = addEntry(m_fileMenu, tr("&Manage Library/Scene"), QKeySequence(), &ZephraClientWindow::onMenuSceneLibManager);
    addEntry(m_fileMenu, tr("&Ch Names"), QKeySequence(), &ZephraClientWindow::onMenuChNames);
    m_fileMenu->addSeparator();
    QMenu* initialize = m_fileMenu->addMenu(tr("&Initialize Memory"));
    m_initCurrentAction
        = addEntry(initialize, tr("&Current Memory"), QKeySequence(), &ZephraClientWindow::onMenuInitCurrentMemory);
    m_initAllAction = addEntry(initialize, tr("&All Memory"), QKeySequence(), &ZephraClientWindow::onMenuInitAllMemory);
    m_fileMenu->addSeparator();
    addEntry(m_fileMenu, tr("&Exit"), QKeySequence(Qt::ALT + Qt::Key_F4), &ZephraClientWindow::onMenuExit);
}

void ZephraClientWindow::buildSetupMenu()
{
    connect(m_setupMenu, &QMenu::aboutToShow, this, &ZephraClientWindow::onMenuSetupShow);
    m_chSelLinkAction = m_setupMenu->addAction(tr("&Channel Select Link"));
    m_chSelLinkAction->setCheckable(true);
    // Connected to triggered, not toggled: setChecked does not emit triggered, so refreshing the
    // mark from the model when the menu opens never writes back to the model.
    connect(m_chSelLinkAction, &QAction::triggered, this, &ZephraClientWindow::onMenuChSelLink);
    m_setupMenu->addSeparator();

    m_networkMenu = m_setupMenu->addMenu(tr("&Network Interface"));
    // Created once and left empty; onMenuNetworkIFShow fills it anew each time the submenu opens.
    // The connection to the group therefore also covers entries added later.
    m_networkGroup = new QActionGroup(m_networkMenu);
    m_networkGroup->setExclusive(true);
    connect(m_networkMenu, &QMenu::aboutToShow, this, &ZephraClientWindow::onMenuNetworkIFShow);
    connect(m_networkGroup, &QActionGroup::triggered, this, &ZephraClientWindow::onMenuNetworkIF);
    m_setupMenu->addSeparator();

    QMenu* confirmation = m_setupMenu->addMenu(tr("&Confirmation "));
    connect(confirmation, &QMenu::aboutToShow, this, &ZephraClientWindow::onMenuShowConfirmation);
    const QString confirmTexts[] = { tr("&Store"), tr("&Recall"), tr("&Input Patch/Output Patch") };
    // Texts, slots and m_confirmActions share one order, Store, Recall, Patch, which is also the
    // order of the enum from kConfirmStore on. onMenuShowConfirmation relies on it.
    void (ZephraClientWindow::*confirmSlots[])(bool) = { &ZephraClientWindow::onMenuConfirmStore,
        &ZephraClientWindow::onMenuConfirmRecall, &ZephraClientWindow::onMenuConfirmInSelOutPatch };
    for (int i = 0; i < 3; ++i) {
        m_confirmActions[i] = confirmation->addAction(confirmTexts[i]);
        m_confirmActions[i]->setCheckable(true);
        connect(m_confirmActions[i], &QAction::triggered, this, confirmSlots[i]);
    }

    QMenu* delayScale = m_setupMenu->addMenu(tr("&Display Delay Scale"));
    m_delayScaleGroup = addValueList(delayScale, kDelayScaleTexts, kDelayScaleValues, countOf(kDelayScaleTexts));
    connect(delayScale, &QMenu::aboutToShow, this, &ZephraClientWindow::onMenuShowDalayScale);
    connect(m_delayScaleGroup, &QActionGroup::triggered, this, &ZephraClientWindow::onMenuDelayScale);

    QMenu* frameRate = m_setupMenu->addMenu(tr("&Frame Rate"));
    m_frameRateGroup = addValueList(frameRate, kFrameRateTexts, kFrameRateValues, countOf(kFrameRateTexts));
    connect(frameRate, &QMenu::aboutToShow, this, &ZephraClientWindow::onMenuShowFrameRate);
    connect(m_frameRateGroup, &QActionGroup::triggered, this, &ZephraClientWindow::onMenuFrameRate);
    m_setupMenu->addSeparator();

    QMenu* homeKey = m_setupMenu->addMenu(tr("&Home Button Function"));
    m_homeKeyGroup = addValueList(homeKey, kHomeKeyTexts, kHomeKeyValues, countOf(kHomeKeyTexts));
    connect(homeKey, &QMenu::aboutToShow, this, &ZephraClientWindow::onMenuShowHomeKeyMode);
    connect(m_homeKeyGroup, &QActionGroup::triggered, this, &ZephraClientWindow::onMenuHomeKeyMode);
}

void ZephraClientWindow::buildWindowMenu()
{
    connect(m_windowMenu, &QMenu::aboutToShow, this, &ZephraClientWindow::onMenuWindowShow);
    m_zoomMenu = m_windowMenu->addMenu(tr("&Zoom"));
    QActionGroup* zoom = addValueList(m_zoomMenu, kZoomTexts, kZoomValues, countOf(kZoomTexts));
    const ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
    const QList<QAction*> zoomActions = zoom->actions();
    for (int i = 0; i < zoomActions.size(); ++i) {
        // Adding i to Key_1 yields the following digit keys: i = 0 gives Ctrl+Alt+1 for 100 %, i =
        // 2 gives Ctrl+Alt+3 for 200 %.
        zoomActions[i]->setShortcut(QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_1 + i));
        zoomActions[i]->setChecked(zoomActions[i]->data().toInt() == settings.scale);
    }
    connect(zoom, &QActionGroup::triggered, this, &ZephraClientWindow::onMenuWindowSize);
    m_windowMenu->addSeparator();
    m_maximizeAction = m_windowMenu->addAction(tr("&Maximize"));
    m_maximizeAction->setCheckable(true);
    // Only the starting mark; onMenuWindowShow replaces it with the window's real state whenever
    // the menu opens.
    m_maximizeAction->setChecked(settings.maximize);
    connect(m_maximizeAction, &QAction::triggered, this, &ZephraClientWindow::onMenuWindowSizeMax);
}

void ZephraClientWindow::buildHelpMenu()
{
    addEntry(m_helpMenu, tr("&Help"), QKeySequence(), &ZephraClientWindow::onMenuHelp);
    addEntry(m_helpMenu, tr("&About"), QKeySequence(), &ZephraClientWindow::onMenuAbout);
    addEntry(m_helpMenu, tr("&Legal"), QKeySequence(), &ZephraClientWindow::onMenuLegal);
}

// ---- Enabling ------------------------------------------------------------------------------

void ZephraClientWindow::setMenuEnabled(bool enabled)
{
    for (QMenu* menu : { m_fileMenu, m_setupMenu, m_helpMenu }) {
        // The menu pointers are null until buildMenus has run.
        if (menu == nullptr)
            continue;
        menu->setEnabled(enabled);
        // Disabling the actions as well stops their shortcuts, such as Ctrl+S. Entries inside
        // submenus are not touched, so the initialise entries keep their own lock. Enabling also
        // turns on Manage Library/Scene while synchronised; onMenuFileShow sets it right before
        // the menu is seen.
        for (QAction* action : menu->actions())
            action->setEnabled(enabled);
    }
}

void ZephraClientWindow::setConsoleSynchronized(bool synchronized)
{
    // Remembered so that onMenuFileShow can apply the lock again. The three actions are used
    // without a null test, so buildMenus must have run before this call.
    m_synchronized = synchronized;
    m_initCurrentAction->setEnabled(!synchronized);
    m_initAllAction->setEnabled(!synchronized);
    m_manageAction->setEnabled(!synchronized);
}

void ZephraClientWindow::onMenuFileShow()
{
    m_manageAction->setEnabled(!m_synchronized);
}

// ---- Preference items ----------------------------------------------------------------------

int32_t ZephraClientWindow::bindPreferenceItems()
{
    // Without a collection the method returns before touching the items bound earlier, which stay
    // observed and usable.
    m_modelCollection = m_guiSystem != nullptr ? m_guiSystem->modelCollection() : nullptr;
    if (m_modelCollection == nullptr)
        return kFailed;
    // Makes a repeated call possible: the old items lose this observer and are released before the
    // list is filled again, so no change is reported twice.
    for (ModelFramework::IModelData* item : m_preferenceItems) {
        if (item != nullptr) {
            item->removeObserver(this);
            item->release();
        }
    }
    m_preferenceItems.clear();
    for (const char* path : kPreferencePaths) {
        ModelFramework::IModelData* item = nullptr;
        // A path that isn't found still gets a null slot below. Skipping it would shift the later
        // items: without a slot for entry 4, kEthernetAdapter would pick the delay scale.
        if (m_modelCollection->getModelDataByPath(&item, path, static_cast<uint32_t>(std::strlen(path))) < 0)
            item = nullptr;
        if (item != nullptr)
            item->addObserver(this);
        m_preferenceItems.push_back(item);
    }
    // Success even when some paths were not found; such an item shows up as a failure of
    // setPreferenceValue or a default value from preferenceValue.
    return 0;
}

int32_t ZephraClientWindow::setPreferenceValue(int32_t index, const KVariant& value)
{
    // Before the first bind the list is empty, so every index fails here.
    if (index < 0 || index >= static_cast<int32_t>(m_preferenceItems.size()) || m_preferenceItems[index] == nullptr)
        return kFailed;
    return m_preferenceItems[index]->setValue(value, 0);
}

KVariant ZephraClientWindow::preferenceValue(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_preferenceItems.size()) || m_preferenceItems[index] == nullptr)
        return KVariant();
    return m_preferenceItems[index]->getValue(0, nullptr, nullptr);
}

// Only the interface follows the model at once; the other menus read their values when shown.
// The editor's own choice comes back here once written: switching to it again would drop a link
// made meanwhile, so only another interface switches.
void ZephraClientWindow::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason)
{
    // The size test covers the time before and during binding: until the sixth item is in the
    // list, there is no element kEthernetAdapter to compare with.
    if (modelData == nullptr || reason != ModelFramework::kReasonValueChanged
        || m_preferenceItems.size() <= kEthernetAdapter || modelData != m_preferenceItems[kEthernetAdapter])
        return;
    ZephraClientGUI* gui = controller();
    const KVariant value = modelData->getValue(0, nullptr, nullptr);
    if (gui == nullptr || value.getType() != KVariant::TypeString)
        return;
    const QByteArray name(value.getString());
    if (QString::fromUtf8(name) != gui->networkInterfaceName())
        gui->setNetworkInterface(name);
}

void ZephraClientWindow::writeCheck(int32_t index, bool checked)
{
    // The result is dropped: if the write fails, the entry's mark is corrected from the model the
    // next time its menu opens.
    setPreferenceValue(index, signedFlag(checked));
}

void ZephraClientWindow::showValueList(QActionGroup* group, int32_t index)
{
    const KVariant value = preferenceValue(index);
    // An invalid value leaves the marks as they were.
    if (!value.isValid())
        return;
    for (QAction* action : group->actions()) {
        // Matches by value: a delay scale of 4 checks "sample", the first entry. The exclusive
        // group then clears the former mark. A value without an entry, such as 1 for the home key,
        // changes nothing.
        if (action->data().toInt() == value.toInt()) {
            action->setChecked(true);
            return;
        }
    }
}

// ---- Setup ---------------------------------------------------------------------------------

void ZephraClientWindow::onMenuSetupShow()
{
    // One entry stands for two items. Only the console-to-editor item is read, so a difference
    // between the two directions does not show.
    m_chSelLinkAction->setChecked(preferenceValue(kConsoleToEditor).toInt() != 0);
}

void ZephraClientWindow::onMenuChSelLink(bool checked)
{
    // Both directions are written with the same flag, which keeps them equal whenever the link is
    // set from here.
    writeCheck(kConsoleToEditor, checked);
    writeCheck(kEditorToConsole, checked);
}

void ZephraClientWindow::onMenuShowConfirmation()
{
    // Runs through items 2, 3 and 4, so the three confirmation enumerators must stay adjacent.
    for (int i = 0; i < 3; ++i)
        m_confirmActions[i]->setChecked(preferenceValue(kConfirmStore + i).toInt() != 0);
}

void ZephraClientWindow::onMenuConfirmStore(bool checked)
{
    writeCheck(kConfirmStore, checked);
}

void ZephraClientWindow::onMenuConfirmRecall(bool checked)
{
    writeCheck(kConfirmRecall, checked);
}

void ZephraClientWindow::onMenuConfirmInSelOutPatch(bool checked)
{
    writeCheck(kConfirmPatch, checked);
}

void ZephraClientWindow::onMenuDelayScale(QAction* action)
{
    const uint32_t value = action->data().toUInt();
    // The value goes out unsigned and only below the limit; the check mark test skips an action
    // that ended up unchecked.
    if (action->isChecked() && value < kDelayScaleLimit)
        setPreferenceValue(kDelayScale, KVariant(value));
}

void ZephraClientWindow::onMenuShowDalayScale()
{
    showValueList(m_delayScaleGroup, kDelayScale);
}

void ZephraClientWindow::onMenuFrameRate(QAction* action)
{
    const uint32_t value = action->data().toUInt();
    if (action->isChecked() && value < kFrameRateLimit)
        setPreferenceValue(kFrameRate, KVariant(value));
}

void ZephraClientWindow::onMenuShowFrameRate()
{
    showValueList(m_frameRateGroup, kFrameRate);
}

void ZephraClientWindow::onMenuHomeKeyMode(QAction* action)
{
    // No upper limit here: the value can only be one of those addValueList stored from
    // kHomeKeyValues.
    if (action->isChecked())
        setPreferenceValue(kHomeKeyMode, KVariant(action->data().toUInt()));
}

void ZephraClientWindow::onMenuShowHomeKeyMode()
{
    showValueList(m_homeKeyGroup, kHomeKeyMode);
}

// ---- Network interface ---------------------------------------------------------------------

void ZephraClientWindow::onMenuNetworkIFShow()
{
    ZephraClientGUI* gui = controller();
    if (m_networkMenu == nullptr || m_networkGroup == nullptr || gui == nullptr)
        return;
    // Either condition locks the choice. The interfaces are still listed and the one in use
    // marked, but the entries are disabled.
    const bool locked = isSyncSynchronized() || ZephraEditorSetting::getInstance().directAddressMode;
    // actions() returns a copy of the list, so entries can be removed and deleted during the loop.
    // Deleting an action also takes it out of m_networkGroup.
    for (QAction* action : m_networkMenu->actions()) {
        m_networkMenu->removeAction(action);
        delete action;
    }
    std::vector<NetworkInterfaceChoice> choices;
    // The old entries are already gone, so a failed read leaves the submenu empty rather than
    // outdated.
    if (!readNetworkInterfaceChoices(*gui, choices))
        return;
    for (const NetworkInterfaceChoice& choice : choices) {
        QAction* action = m_networkMenu->addAction(QStringLiteral("&%1").arg(choice.readableName));
        m_networkGroup->addAction(action);
        // A position in the host's interface list, which onMenuNetworkIF looks up in a list it
        // reads afresh.
        action->setData(choice.listIndex);
        action->setCheckable(true);
        action->setChecked(choice.chosen);
        action->setEnabled(!locked);
    }
}

void ZephraClientWindow::onMenuNetworkIF(QAction* action)
{
    ZephraClientGUI* gui = controller();
    std::vector<OSSUPPORT::InterfaceName> list;
    const uint32_t index = action->data().toUInt();
    // Interfaces may have disappeared since the menu was filled, so the index is checked against
    // the new list.
    if (gui == nullptr || !readInterfaces(list) || index >= list.size())
        return;
    const std::string& systemName = list[index].systemName;
    // Choosing the interface already in use must not set it again, as that would drop a working
    // link.
    if (QString::fromStdString(systemName) == gui->networkInterfaceName())
        return;
    // Switch first, store second: a failed switch is never saved as the preference. When the write
    // comes back through onModelDataChanged, the controller already has this name and does not
    // switch again.
    if (gui->setNetworkInterface(QByteArray::fromStdString(systemName)) == 0)
        setPreferenceValue(kEthernetAdapter, KVariant(systemName.c_str(), static_cast<uint32_t>(systemName.size())));
}

// ---- Window ----------------------------------------------------------------------------------

void ZephraClientWindow::onMenuWindowShow()
{
    const bool fullScreen = isFullScreen();
    // In full screen neither the zoom nor the maximise entry can be used from the menu.
    m_zoomMenu->setEnabled(!fullScreen);
    updateZoomChoices();
    // Follows the window itself, since it can also be maximized or restored without this menu.
    m_maximizeAction->setChecked(isMaximized());
    m_maximizeAction->setEnabled(!fullScreen && fitsScreen());
}

void ZephraClientWindow::onMenuWindowSize(QAction* action)
{
    const int32_t index = action->data().toInt();
    // A shortcut reaches an entry the menu would show disabled.
    if (!zoomFits(index) || setZoom(index) != 0) {
        // The exclusive group has already moved the mark to the chosen entry; this puts it back on
        // the zoom in force. It also runs when that zoom was chosen again, because setZoom reports
        // a failure for it.
        updateZoomChoices();
        return;
    }
    // Comes after setZoom because the limits are worked out from the new scale.
    updateWindowLimits(true);
    // Reached only after a successful change, so a refused zoom is never stored; buildWindowMenu
    // reads the index for its first mark.
    ZephraEditorSetting::getInstance().scale = index;
}

// ---- Help ------------------------------------------------------------------------------------

void ZephraClientWindow::onMenuHelp()
{
    if (EditorDialogs::openUrl(helpUrl()))
        return;
    // Without a browser the address is all the user can take away: shown to be copied.
    EditorDialogs::showInformation(this, QCoreApplication::applicationName(),
        tr("No web browser could be started to show the help.\nThe help is at:\n%1").arg(helpUrl().toString()));
}

void ZephraClientWindow::onMenuAbout()
{
    ZephraEditorAboutDlg dialog(this);
    // exec() returns only when the dialog is closed, so a local object lives long enough.
    dialog.exec();
}

void ZephraClientWindow::onMenuLegal()
{
    ZephraEditorLegalDlg dialog(this);
    dialog.exec();
}

} // namespace ZEPHRA
