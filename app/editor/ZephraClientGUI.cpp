// The editor's GUI controller: its courses and layers, GUI modes, model state and system
// information, input, the window and its panels, and what it makes for the GUI system.
#include "editor/ZephraClientGUI.h"

#include "ModelFramework/ModelCoreCollection.h"
#include "TMS/AbstractMessage.h"
#include "FaderBank/faderbank_IChStripCollection.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraUDKey/ZephraUDKeyManager.h"
#include "core/ZephraApplication.h"
#include "editor/EditorBannerLift.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorInputGate.h"
#include "editor/EditorSidePanels.h"
#include "editor/LibraryDragHelper.h"
#include "editor/ChNames/PeelParameterFacade.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorChStripCollectionFactory.h"
#include "editor/ZephraEditorSetting.h"
#include "editor/ZephraRunLog.h"
#include "editor/ZephraViewRegistry.h"
#include "devctrl/IFacade.h"
#include "klib/Report.h"
#include "wmsg/WarningManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWheelEvent>

#include <cstring>
#include <new>

namespace ZEPHRA {

namespace {

    // Negative as a signed value, so a test for below 0 catches it.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // The height the editor layer table is laid out for; resizedEditorWindow gives the height
    // beyond it to the channel strips and the master strip.
    constexpr int kEditorHeight = 782;
    // The most path levels one change can carry; the id and index arrays in onFacadeDataChanged
    // have this length.
    constexpr int kFacadeDepth = 5;
    constexpr uint8_t kClearChange = 1;

    const char* const kMainViewPath = "/ConsoleStatus/GUI:0/MainView:0";
    const char* const kToolBarServicesPath = "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0";
    const char* const kHomeKeyModePath = "/StaticSetup/Preference:0/HomeKey:0/Mode:0";

    // Opened in this order after the tool bar and the home view.
    const char* const kEditorPanels[] = { "View_EditorConnect", "View_EditorLibraryHome", "View_EditorFaderBank",
        "View_EditorMute", "View_EditorMenu", "View_EditorSendsOnFader", "View_EditorChStrip",
        "View_EditorMasterStrip", "View_EditorChNames", "View_EditorFxEdit" };

    // The fader banks of Ctrl+1, Ctrl+2 and Ctrl+3.
    constexpr int32_t kShortcutBanks[] = { 0, 3, 4 };

    // The console layers searched, top down, for the view the editor menu shows as current.
    const QStringList& consoleViewLayers()
    {
        // The navigation, tool bar and system message layers are left out, so a view there is not
        // reported to the menu as the current one.
        static const QStringList layers { QStringLiteral("LayerLogin"), QStringLiteral("LayerConfirmation"),
            QStringLiteral("LayerHelp"), QStringLiteral("LayerLibrarySub"), QStringLiteral("LayerLibrary"),
            QStringLiteral("LayerIncoming"), QStringLiteral("LayerService"), QStringLiteral("LayerChView"),
            QStringLiteral("LayerMain") };
        return layers;
    }

    // The events that eventFilter decides on. Mouse moves are not among them and go straight to
    // the base class's filter, like paint or timer events.
    bool isFilteredInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel: return true;
        default: return false;
        }
    }

    // One row of a layer table. The name is what the rest of the class looks a layer up by, so
    // renaming a row means changing those strings as well.
    struct LayerRow {
        const char* name;
        int x;
        int y;
        int width;
        int height;
    };

    // Bottom to top, in the coordinates of the console screen.
    const LayerRow kConsoleLayers[ZephraClientGUI::kLayerCount] = {
        { "LayerMain", 0, 46, 800, 434 },
        { "LayerNavigation", 0, 46, 104, 434 },
        { "LayerToolBar", 0, 0, 800, 46 },
        { "LayerChView", 0, 46, 800, 434 },
        { "LayerService", 0, 46, 800, 434 },
        { "LayerIncoming", 0, 46, 800, 434 },
        { "LayerLibrary", 0, 46, 800, 434 },
        { "LayerLibrarySub", 0, 46, 800, 434 },
        { "LayerSysMessage", 0, 427, 800, 53 },
        { "LayerConfirmation", 0, 0, 800, 480 },
        { "LayerLogin", 0, 0, 800, 480 },
    };

    // Bottom to top, in the coordinates of the editor area.
    const LayerRow kEditorLayers[ZephraClientGUI::kLayerCount] = {
        { "LayerEditorConnect", 4, 238, 114, 232 },
        { "LayerEditorLibraryHome", 4, 4, 114, 146 },
        { "LayerEditorChNames", 4, 160, 114, 68 },
        { "LayerEditorFaderBank", 4, 480, 114, 170 },
        { "LayerEditorFxEdit", 4, 664, 114, 114 },
        { "LayerEditorMenu", 926, 126, 190, 344 },
        { "LayerEditorMute", 926, 4, 190, 112 },
        { "LayerEditorChStrip", 119, 480, 861, 302 },
        { "LayerEditorSendsOnFader", 1120, 4, 154, 474 },
        { "LayerEditorMasterStrip", 1013, 480, 260, 302 },
        { "LayerEditorPopup", 0, 0, 1280, 782 },
    };

    // Adds the rows in table order, which is the stacking order. The course is given the address
    // of each layer, so the array must stay in place as long as the course uses it; initialise
    // passes members. The array types make a table with more than kLayerCount rows fail to
    // compile.
    void addLayers(UIWidgets::ViewCourse& course, std::array<UIWidgets::ViewLayer, ZephraClientGUI::kLayerCount>& layers,
        const LayerRow (&rows)[ZephraClientGUI::kLayerCount])
    {
        for (int32_t i = 0; i < ZephraClientGUI::kLayerCount; ++i) {
            const LayerRow& row = rows[i];
            layers[i].initialise(QString::fromLatin1(row.name), QString(), row.x, row.y, row.width, row.height);
            course.addLayer(&layers[i]);
        }
    }

} // namespace

ZephraClientGUI::ZephraClientGUI()
{
    // The completion of a load or save is announced on the task of "DeviceControl".
    qRegisterMetaType<uint32_t>("uint32_t");
    // Comes first because setGUIMode below opens a view, which needs the courses, layers and view
    // holders that initialise registers.
    initialise();
    if (auto* application = qobject_cast<ZephraApplication*>(QCoreApplication::instance()))
        connect(application, &ZephraApplication::fileOpen, this, &ZephraClientGUI::onFileOpen);
    connect(this, &ZephraClientGUI::startLibraryDrag, this, &ZephraClientGUI::onLibraryDrag);
    setGUIMode(0);
}

ZephraClientGUI::~ZephraClientGUI()
{
    // The banner goes home before the areas go.
    m_bannerLift.reset();
    delete m_mainWindow;
    m_mainWindow = nullptr;
}

int32_t ZephraClientGUI::initialise()
{
    // When the allocation fails the pointer stays null and the constructor carries on, which is
    // why the other methods test m_mainWindow before using it.
    m_mainWindow = new (std::nothrow) ZephraClientWindow(this);
    if (m_mainWindow == nullptr) {
        K_DBGBRK();
        return kFailed;
    }
    m_mainWindow->restoreCurrentFile();
    connect(m_mainWindow, &ZephraClientWindow::resized, this, &ZephraClientGUI::resizedEditorWindow);
    // Queued, so the window's slots run from its own event loop whichever thread emits, and the
    // emitting call returns before the window has reacted.
    connect(this, &ZephraClientGUI::notifySaveLoadFinished, m_mainWindow, &ZephraClientWindow::onSaveLoadFinished,
        Qt::QueuedConnection);
    connect(this, &ZephraClientGUI::showEdited, m_mainWindow, &ZephraClientWindow::onShowEdited, Qt::QueuedConnection);
    connect(this, &ZephraClientGUI::showSettled, m_mainWindow, &ZephraClientWindow::onShowSettled, Qt::QueuedConnection);

    // Courses by number: 0 the editor's, 1 the console's.
    m_editorCourse.initialise(QStringLiteral("EditorCourse"), m_mainWindow->getEditorArea());
    // The order of the two registrations gives the courses their numbers; focusWidget asks for
    // course 0 and expects the editor area.
    registerCourse(&m_editorCourse);
    m_consoleCourse.initialise(QStringLiteral("MainCourse"), m_mainWindow->getConsoleScreenArea());
    registerCourse(&m_consoleCourse);

    const int32_t mixerType = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
    addLayers(m_consoleCourse, m_consoleLayers, kConsoleLayers);
    registerEditorViewHolders(*this, ViewCourseKind::Console, mixerType);
    addLayers(m_editorCourse, m_editorLayers, kEditorLayers);
    registerEditorViewHolders(*this, ViewCourseKind::Editor, mixerType);
    // Takes the rectangle of LayerSysMessage, so it has to follow the adding of the console
    // layers.
    m_bannerLift = std::make_unique<EditorBannerLift>(m_mainWindow->getEditorArea(),
        m_mainWindow->getConsoleScreenArea(), layer(QStringLiteral("LayerSysMessage")).rect());

    // Moved before it is shown, so that it does not appear in one place and then jump to the
    // stored one.
    m_mainWindow->move(ZephraEditorSetting::getInstance().position);
    m_mainWindow->show();
    return 0;
}

int32_t ZephraClientGUI::attachSystemThread(TMS::AbstractThread* systemThread, TMS::ThreadLogger* logSink)
{
    // The editor's facades are initialised only after the base class has attached; its error code
    // is passed on as it is.
    const int32_t attached = ZephraGUISystem::attachSystemThread(systemThread, logSink);
    if (attached != 0)
        return attached;
    m_editorFacades.initialize("GUIEDITOR", logSink);
    return 0;
}

// ---- GUI modes ------------------------------------------------------------------------------

int32_t ZephraClientGUI::openLogged(const QString& viewName)
{
    // The result is written to the run log for success and failure alike. The callers here do not
    // stop on a failure, so one panel that cannot open does not keep the next ones from opening.
    const int32_t result = openView(viewName, QVariantMap(), false);
    writeRunLog(QStringLiteral("open %1: %2").arg(viewName, resultCodeText(result)));
    return result;
}

int32_t ZephraClientGUI::setGUIMode(int32_t mode)
{
    // A mode outside 0 to 3 changes nothing and is not reported as an error.
    if (mode < 0 || mode > 3)
        return 0;
    logProductReady();
    writeRunLog(QStringLiteral("GUI mode %1").arg(mode));
    switch (mode) {
    case 0: openLogged(QStringLiteral("View_OpeningSplash")); break;
    case 1: openNormalScreen(); break;
    // The editor registers neither view: the console screen stays empty.
    case 2: closeSplashAndOpen(QStringLiteral("View_Maintenance")); break;
    default: closeSplashAndOpen(QStringLiteral("View_Diag")); break;
    }
    return 0;
}

// Once, before the mode it starts.
void ZephraClientGUI::logProductReady()
{
    // The flag is set only once the state is 1, so a mode change that comes too early leaves the
    // line to be logged by a later one.
    if (m_productState != 1 || m_productReadyLogged)
        return;
    m_productReadyLogged = true;
    writeRunLog(QStringLiteral("ProductState 1"));
}

int32_t ZephraClientGUI::closeSplashAndOpen(const QString& viewName)
{
    closeView(QStringLiteral("LayerLogin"), QString(), false);
    return openView(viewName, QVariantMap(), false);
}

int32_t ZephraClientGUI::openNormalScreen()
{
    ZephraGUIUtil::applyHelpLanguageFonts();
    closeView(QStringLiteral("LayerLogin"), QString(), false);
    // Both parameters are put back to 0 before the tool bar and the home view open, so these find
    // the values already in place.
    setParameterValue(QString::fromLatin1(kMainViewPath), KVariant(static_cast<int32_t>(0)));
    setParameterValue(QString::fromLatin1(kToolBarServicesPath), KVariant(static_cast<int32_t>(0)));
    openLogged(QStringLiteral("View_ToolBar"));
    const int32_t homeKeyMode = getParameterValue(QString::fromLatin1(kHomeKeyModePath)).getInteger();
    // Mode 3 starts on the channel view; any other value, 0 included, starts on the overview.
    openLogged(homeKeyMode == 3 ? QStringLiteral("View_SelChView") : QStringLiteral("View_Overview"));
    for (const char* panel : kEditorPanels)
        openLogged(QString::fromLatin1(panel));
    ZephraUserLevelFacade().releaseConsoleLock();
    if (m_mainWindow != nullptr) {
        m_mainWindow->bindPreferenceItems();
        // Restored after the panels have been opened: a resize it causes is laid out by
        // resizedEditorWindow, which reaches only views that are already there.
        m_mainWindow->restoreWindowGeometry();
    }
    return 0;
}

// ---- Model state and system information ----------------------------------------------------

int32_t ZephraClientGUI::onChangeMMSState(int32_t state)
{
    // The base class's result is returned, except in state 1, where the result of building the
    // editor's facades replaces it. The model services start even if that build failed, and they
    // start after it because the peel facade is fed from these facades.
    int32_t result = ZephraGUISystem::onChangeMMSState(state);
    m_modelState = state;
    if (state == 1) {
        result = m_editorFacades.buildFacade(1, kScreenIgnoreMask, kEditorSubscriber, false);
        startModelServices();
    } else if (state == 2) {
        stopModelServices();
    }
    return result;
}

void ZephraClientGUI::startModelServices()
{
    PeelParameterFacade::getInstance().start();
    // State 1 may come again after a state 2, which leaves this connection and the timer alone.
    // The unique connection and the test of the timer id keep a second start from doubling the
    // handler or the poll.
    connect(this, &ZephraClientGUI::changedNetworkInterfaces, this, &ZephraClientGUI::onChangedNetworkInterfaces,
        Qt::UniqueConnection);
    if (m_interfacePollTimer == 0)
        m_interfacePollTimer = QObject::startTimer(kInterfacePollMs, Qt::CoarseTimer);
    const auto* application = qobject_cast<ZephraApplication*>(QCoreApplication::instance());
    // With an application object of another class there is no project path, and the window starts
    // with an empty one.
    if (m_mainWindow != nullptr)
        m_mainWindow->startWith(application != nullptr ? application->projectFilePath() : QString());
}

void ZephraClientGUI::stopModelServices()
{
    // The peel facade is stopped before the facades that feed it are released.
    PeelParameterFacade::getInstance().stop();
    m_editorFacades.releaseFacade();
}

void ZephraClientGUI::onReceiveMessage(TMS::AbstractMessage message)
{
    // The base class gets each message first. Of those with id 0 and a text in CommandName, the
    // code below then handles ConnectFailed, Re:Initialize and Disconnected, and lets the others
    // go.
    ZephraGUISystem::onReceiveMessage(message);
    const KVariant& command = message.getParameter("CommandName");
    if (message.getId() != 0 || command.getType() != KVariant::TypeString)
        return;
    const QString commandName = QString::fromUtf8(command.getString());
    if (commandName == QStringLiteral("ConnectFailed")) {
        endConnectAttempt(message.getParameter("Attempt"));
        return;
    }
    if (commandName == QStringLiteral("Re:Initialize")) {
        onMemoryInitialized(message.getParameter("Target"), message.getParameter("Result"));
        return;
    }
    if (commandName != QStringLiteral("Disconnected"))
        return;
    // A parameter that is not a text reads as an empty string, so the reason is always present in
    // the properties even if it is empty.
    auto text = [&message](const char* name) {
        const KVariant& value = message.getParameter(name);
        return value.getType() == KVariant::TypeString ? QString::fromUtf8(value.getString()) : QString();
    };
    QVariantMap properties { { QStringLiteral("_DisconnectedReason"), text("Reason") } };
    // What did not match, for a product or protocol refusal; the port of meters not received.
    if (message.getParameter("Console").getType() == KVariant::TypeString) {
        // The two go in as a pair: a message that names Console but has no text in Expected still
        // gives the view an empty _Expected.
        properties.insert(QStringLiteral("_Console"), text("Console"));
        properties.insert(QStringLiteral("_Expected"), text("Expected"));
    }
    if (message.getParameter("Port").getType() == KVariant::TypeString)
        properties.insert(QStringLiteral("_Port"), text("Port"));
    notifyView(properties, QStringLiteral("LayerEditorConnect"), QStringLiteral("View_EditorConnect"), true);
    notifyView(properties, QStringLiteral("LayerEditorPopup"), QStringLiteral("View_EditorPopupConnect"), true);
}

// However it was asked for (menu, console screen, debug console), an initialised memory no longer
// holds the show the window names.
void ZephraClientGUI::onMemoryInitialized(const KVariant& target, const KVariant& result)
{
    const QString name = target.getType() == KVariant::TypeString ? QString::fromUtf8(target.getString()) : QString();
    // Only the targets All and Current touch the show the window names; after any other target the
    // file name stays.
    if (m_mainWindow == nullptr || (name != QStringLiteral("All") && name != QStringLiteral("Current")))
        return;
    // The file is forgotten and the waiting ended whether or not the initialisation succeeded; a
    // negative result only adds the message to the user.
    m_mainWindow->forgetCurrentFile();
    m_mainWindow->endInitializing();
    if (result.getInteger() < 0)
        m_mainWindow->tellInitializationFailed();
}

// Hands the pending changes of the editor's own facades to the peel facade, facade by facade and
// root by root, and then lets the base class do its part. Within a root each call to nextChange
// continues from the change found before, until a negative result ends that root.
int32_t ZephraClientGUI::onFacadeDataChanged()
{
    PeelParameterFacade& peel = PeelParameterFacade::getInstance();
    for (int32_t field = 0; field < ZephraFacadeCollection::kFacadeCount; ++field) {
        DeviceControl::IFacade* facade = m_editorFacades.getFacade(field);
        uint32_t rootCount = 0;
        // A facade that is not there, or whose root count cannot be read, is skipped; the pass
        // goes on with the next one.
        if (facade == nullptr || facade->getRootCount(&rootCount) != 0)
            continue;
        for (uint32_t root = 0; root < rootCount; ++root) {
            char rootName[64] = {};
            if (facade->getRootName(rootName, root) != 0)
                continue;
            // The place of the last change found: ids in the first five entries, indexes in the
            // last five. It is declared inside the root loop so that each root starts afresh, with
            // cursorDepth 0 standing for no place yet.
            uint32_t cursor[2 * kFacadeDepth] = {};
            uint32_t cursorDepth = 0;
            for (;;) {
                uint32_t ids[kFacadeDepth] = {};
                uint32_t indexes[kFacadeDepth] = {};
                uint32_t depth = 0;
                // Null pointers and depth 0 ask for the first change of the root; later calls pass
                // both halves of the cursor.
                if (facade->nextChange(ids, indexes, &depth, kFacadeDepth, rootName, cursorDepth ? cursor : nullptr,
                        cursorDepth ? cursor + kFacadeDepth : nullptr, cursorDepth, kClearChange)
                    < 0)
                    break;
                peel.notifyParameterChanged(field, rootName, ids, indexes, depth);
                // After a change of depth 3, for example, the next call reads ids from cursor[0]
                // and indexes from cursor[5], and cursorDepth 3 says how many of each count.
                std::copy(ids, ids + kFacadeDepth, cursor);
                std::copy(indexes, indexes + kFacadeDepth, cursor + kFacadeDepth);
                cursorDepth = depth;
            }
        }
    }
    return ZephraGUISystem::onFacadeDataChanged();
}

int32_t ZephraClientGUI::onCloseLastWindow()
{
    ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
    // The geometry goes into the settings before they are written; the other way round the file
    // would keep the previous one. The polling and the facades are shut down before the base class
    // closes.
    if (m_mainWindow != nullptr)
        m_mainWindow->storeWindowGeometry(settings);
    settings.write();
    stopInterfacePoll();
    PeelParameterFacade::getInstance().stop();
    // Named only once a thread was attached.
    if (m_systemThread != nullptr)
        m_editorFacades.releaseFacade();
    return ZephraGUISystem::onCloseLastWindow();
}

void ZephraClientGUI::onFileOpen(QString projectFilePath)
{
    // A file asked for before the model is in state 1 is passed over here; startModelServices
    // gives the window the application's project path when that state comes.
    if (m_modelState == 1 && m_mainWindow != nullptr)
        m_mainWindow->onFileOpenEvent(projectFilePath);
}

// ---- Input --------------------------------------------------------------------------------

int32_t ZephraClientGUI::setMenuEnabled(bool enabled, bool force)
{
    // The console's warning box has the input as a modal dialog would, however the window was
    // activated meanwhile.
    if (m_mainWindow != nullptr)
        m_mainWindow->setMenuEnabled((enabled || force) && !m_warningBoxShown);
    // force reaches only the window's menus. With enabled false, force true and no warning box,
    // the menus work while m_menusEnabled stays false, so eventFilter still treats the input as
    // held by an editor dialog.
    m_menusEnabled = enabled && !m_warningBoxShown;
    return 0;
}

namespace {

    const char* const kWarningBoxView = "View_ConfirmWarning";
    const char* const kConfirmationLayer = "LayerConfirmation";
    const char* const kPopupLayer = "LayerEditorPopup";

    // The failures a project load or save reports in the warning box.
    bool isFileFailure(const char* name)
    {
        static const char* const kFileFailures[]
            = { "WMID_FILE_FORMAT_ERROR", "WMID_FILE_ACCESS_ERROR", "WMID_FILE_OTHER_ERROR", "WMID_FILE_NO_STORAGE_ERROR" };
        for (const char* failure : kFileFailures) {
            if (std::strcmp(name, failure) == 0)
                return true;
        }
        return false;
    }

} // namespace

void ZephraClientGUI::setWarningBoxShown(bool shown)
{
    // A repeated notice changes nothing. Without this test, closing a box that was never counted
    // as shown would enable menus that a dialog had disabled.
    if (shown == m_warningBoxShown)
        return;
    if (shown) {
        setMenuEnabled(false, false);
        m_warningBoxShown = true;
        return;
    }
    // Cleared before the call, because setMenuEnabled keeps the menus off as long as the flag is
    // set.
    m_warningBoxShown = false;
    setMenuEnabled(true, false);
}

int32_t ZephraClientGUI::dropUnshownFileFailures()
{
    // Under a shown box nothing new starts: the user closes it first.
    if (m_warningBoxShown)
        return 0;
    WMSG::WarningManager* manager = WMSG::WarningManager::getInstance();
    int32_t dropped = 0;
    // The longest name in the failure list has 26 characters, so each fits with its terminating
    // zero.
    char name[40] = {};
    // Looks at the current highest warning only and closes it while it is a file failure. The
    // first warning of another kind ends the loop, and so does a close that fails, which would
    // otherwise bring up the same name again.
    while (manager->getCurrentHighName(name, sizeof name) == 0 && isFileFailure(name)
        && manager->closeCurrentHigh() == 0)
        ++dropped;
    return dropped;
}

bool ZephraClientGUI::eventFilter(QObject* watched, QEvent* event)
{
    // Input is decided in a fixed order: a warning box, there or on its way, comes first, then an
    // editor dialog or popup, then the question whether the target belongs to the console. Only
    // what passes all three reaches the base class's filter.
    const QEvent::Type type = event->type();
    if (!isFilteredInput(type))
        return ZephraGUISystem::eventFilter(watched, event);
    QWidget* box = nullptr;
    if (boxHoldsInput(box)) {
        // In a Qt event filter false lets the event go on to its target and true swallows it, so
        // input the box does not hold back, such as a click on the box itself, must return false
        // here.
        if (!EditorInputGate::heldByBox(m_mainWindow, box, watched))
            return false;
        // The keys the console would take answer the box instead; a box on its way takes none.
        if (box != nullptr && (type == QEvent::KeyPress || type == QEvent::KeyRelease))
            keyAnsweredByBox(*static_cast<QKeyEvent*>(event));
        return true;
    }
    // An editor dialog or popup has the input: the event goes to its target unfiltered. An open
    // popup keeps it also after the window was activated again meanwhile.
    if (!m_menusEnabled || currentViewOfLayer(QStringLiteral("LayerEditorPopup")) != nullptr)
        return QObject::eventFilter(watched, event);
    // Keys and the wheel turn the console's encoder only where the user works on the console; an
    // open menu or another window gets its own keys.
    const bool keyOrWheel = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::Wheel;
    // Mouse buttons skip this test and go on to the base class wherever they land.
    if (keyOrWheel && !EditorInputGate::reachesConsole(m_mainWindow, watched))
        return QObject::eventFilter(watched, event);
    return ZephraGUISystem::eventFilter(watched, event);
}

// True with box still null means that a box or popup has been asked for but has no view yet, so a
// caller must test the pointer before using it. The reference is written on each call.
bool ZephraClientGUI::boxHoldsInput(QWidget*& box) const
{
    // Shown, from the start of its slide until it is closed.
    box = currentViewOfLayer(QString::fromLatin1(kConfirmationLayer));
    if (box != nullptr)
        return true;
    // Asked for: the box is not there yet and holds the whole window.
    return isWarningBoxAsked() || isOpenPosted(QString::fromLatin1(kConfirmationLayer))
        || isOpenPosted(QString::fromLatin1(kPopupLayer));
}

bool ZephraClientGUI::onKeyPress(QKeyEvent* event)
{
    // The box is asked before the shortcuts, so Ctrl+1 to Ctrl+3 do not switch banks when it takes
    // the key.
    if (keyAnsweredByBox(*event))
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl+Alt+1 to 3 belong to the zoom of the Window menu.
    const bool bankShortcut = event->type() == QEvent::KeyPress && (modifiers & Qt::ControlModifier)
        && !(modifiers & Qt::ShiftModifier) && !(modifiers & Qt::AltModifier);
    if (bankShortcut && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_3) {
        // Qt numbers the digit keys in sequence, so the difference is the table index: Ctrl+2
        // gives index 1 and thus bank 3. The key counts as handled even when the bank cannot be
        // selected.
        selectFaderBank(kShortcutBanks[event->key() - Qt::Key_1]);
        return true;
    }
    return ZephraGUISystem::onKeyPress(event);
}

int32_t ZephraClientGUI::selectFaderBank(int32_t bank)
{
    // Fails as long as there is no strip collection.
    return m_chStripCollection ? m_chStripCollection->selectBank(bank) : kFailed;
}

bool ZephraClientGUI::onWheelEvent(QWheelEvent* event)
{
    // A purely horizontal turn has no vertical step; it is left unaccepted and kept from the base
    // class's handler.
    if (event->angleDelta().y() == 0) {
        event->ignore();
        return true;
    }
    return ZephraGUISystem::onWheelEvent(event);
}

// ---- Window and panels ---------------------------------------------------------------------

void ZephraClientGUI::resizedEditorWindow(QSize oldSize, QSize newSize)
{
    // Qt's first resize event of a widget carries an invalid old size of -1 by -1. Nothing is
    // moved then, and the views stay where the layer table put them.
    if (oldSize.width() <= 0 || oldSize.height() <= 0)
        return;
    const int width = newSize.width();
    const int extra = newSize.height() - kEditorHeight;
    // Half of the width beyond 1280 goes to the left of the menu and mute panels. At 1480 by 882,
    // panelX is 100 + 926 = 1026 and extra is 100, so the strips become 1061 wide and 402 high and
    // the master strip moves to 1213. At 1280 by 782 these come out as the table's 926, 861 and
    // 1013.
    const int panelX = (width - 1280) / 2 + 926;
    if (UIWidgets::View* popup = currentViewOfLayer(QStringLiteral("LayerEditorPopup")))
        popup->resize(width, newSize.height());
    if (UIWidgets::View* master = currentViewOfLayer(QStringLiteral("LayerEditorMasterStrip"))) {
        master->move(width - 267, 480);
        master->resize(260, 302 + extra);
    }
    if (UIWidgets::View* sends = currentViewOfLayer(QStringLiteral("LayerEditorSendsOnFader")))
        sends->move(width - 154, 4);
    if (UIWidgets::View* strips = currentViewOfLayer(QStringLiteral("LayerEditorChStrip")))
        strips->resize(width - 419, 302 + extra);
    if (UIWidgets::View* menu = currentViewOfLayer(QStringLiteral("LayerEditorMenu")))
        menu->move(panelX, 126);
    if (UIWidgets::View* mute = currentViewOfLayer(QStringLiteral("LayerEditorMute")))
        mute->move(panelX, 4);
}

UIWidgets::View* ZephraClientGUI::currentViewOfLayer(const QString& layerName) const
{
    // Null for an unknown layer, for a layer without a view and for a view whose holder has no
    // instance, so callers also use the result to ask whether something is open there.
    const UIWidgets::ViewLayer& found = layer(layerName);
    if (found.isNull() || found.currentView().isEmpty())
        return nullptr;
    UIWidgets::ViewHolder* viewHolder = holder(found.currentView());
    return viewHolder != nullptr ? viewHolder->instance() : nullptr;
}

QWidget* ZephraClientGUI::focusWidget() const
{
    // Qt remembers in each widget which child last took the focus, so this can name a widget even
    // while another window is active.
    const QWidget* editorArea = course(0).window();
    return editorArea != nullptr ? editorArea->focusWidget() : nullptr;
}

int32_t ZephraClientGUI::getMainWindowSize(QSize& size) const
{
    const QWidget* editorArea = m_mainWindow != nullptr ? m_mainWindow->getEditorArea() : nullptr;
    // On failure size is left as the caller passed it.
    if (editorArea == nullptr)
        return kFailed;
    size = editorArea->size();
    return 0;
}

QString ZephraClientGUI::getLogFilePath(const QString& proposedName) const
{
    if (m_mainWindow == nullptr)
        return QString();
    // Joins the log folder and the name without touching the disk; a proposed name that is already
    // an absolute path comes back unchanged.
    const QString start = QDir(ZephraEditorSetting::getInstance().logFolder).filePath(proposedName);
    return EditorDialogs::saveFileName(m_mainWindow, tr("Save Log File"), start, tr("Log File (*.log);;All Files (*)"));
}

int32_t ZephraClientGUI::setLogFolder(const QString& folder)
{
    ZephraEditorSetting::getInstance().setLogFolder(folder);
    return 0;
}

int32_t ZephraClientGUI::setLibraryLED(bool on)
{
    const QVariantMap properties { { QStringLiteral("_LibraryLED"), on ? QStringLiteral("_ON") : QStringLiteral("_OFF") } };
    return notifyView(
        properties, QStringLiteral("LayerEditorLibraryHome"), QStringLiteral("View_EditorLibraryHome"), true);
}

int32_t ZephraClientGUI::onMenuConditionChanged()
{
    return refreshView(QStringLiteral("View_EditorMenu"), false);
}

int32_t ZephraClientGUI::onViewOpened(const QString& layerName, const QString& viewName)
{
    ZephraGUISystem::onViewOpened(layerName, viewName);
    // Any opening raises its course's views: the lifted banner goes back on top.
    if (layerName == QLatin1String("LayerEditorPopup") || (m_bannerLift != nullptr && m_bannerLift->isLifted()))
        liftBanner();
    // Tested by view, not by layer: another view of the confirmation layer holds the input through
    // boxHoldsInput but does not switch the menus off.
    if (viewName == QLatin1String(kWarningBoxView))
        setWarningBoxShown(true);
    return updateEditorMenuCurrentView();
}

int32_t ZephraClientGUI::onViewClosed(const QString& layerName, const QString& viewName)
{
    ZephraGUISystem::onViewClosed(layerName, viewName);
    // Only the closing of the popup layer brings the banner down; when a view of another layer
    // closes, it stays lifted.
    if (layerName == QLatin1String("LayerEditorPopup") && m_bannerLift != nullptr)
        m_bannerLift->drop();
    if (viewName == QLatin1String(kWarningBoxView))
        setWarningBoxShown(false);
    return updateEditorMenuCurrentView();
}

void ZephraClientGUI::liftBanner()
{
    // The lift object is made near the end of initialise and the holder may not be registered, so
    // either can be missing; the banner then stays where it is.
    UIWidgets::ViewHolder* banner = holder(QStringLiteral("View_SystemMessage"));
    if (m_bannerLift != nullptr && banner != nullptr)
        m_bannerLift->lift(banner->instance(), currentViewOfLayer(QStringLiteral("LayerEditorPopup")));
}

int32_t ZephraClientGUI::updateEditorMenuCurrentView()
{
    QString viewName;
    // Nothing is sent when none of the console layers has a view, or when the menu view is not
    // open yet; both still return 0. As each opening and closing comes through here, the menu
    // catches up with the next one.
    if (!topViewInLayers(consoleViewLayers(), viewName))
        return 0;
    const UIWidgets::ViewLayer& menuLayer = layer(QStringLiteral("LayerEditorMenu"));
    if (menuLayer.isNull() || menuLayer.currentView().isEmpty())
        return 0;
    notifyView({ { QStringLiteral("_CurrentView"), viewName } }, menuLayer.name(), menuLayer.currentView(), true);
    return 0;
}

int32_t ZephraClientGUI::forwardFxEdit(int32_t fxIndex, bool edited)
{
    UIWidgets::ViewHolder* panel = holder(QStringLiteral("View_EditorFxEdit"));
    // The cast gives null for a panel without an instance as well as for one of another class, so
    // the single test below covers both.
    auto* fxEdit = panel != nullptr ? qobject_cast<View_EditorFxEdit*>(panel->instance()) : nullptr;
    return fxEdit != nullptr ? fxEdit->setFxButtonState(fxIndex, edited) : kFailed;
}

int32_t ZephraClientGUI::openChNamesWindow()
{
    if (m_mainWindow != nullptr)
        m_mainWindow->onMenuChNames();
    return 0;
}

int32_t ZephraClientGUI::notifySaveLoadProgress(uint32_t type, uint32_t current, uint32_t maximum,
    const QString& fileName, const QString& message, uint32_t stopped, uint32_t result)
{
    ZephraGUISystem::notifySaveLoadProgress(type, current, maximum, fileName, message, stopped, result);
    // Reports of work still going on end with the base class; the report that says it has stopped
    // raises the finished signal.
    if (stopped == 0)
        return 0;
    // Stopping early without an error counts as aborted: result 0 at 40 of 100 gives
    // kSaveLoadAborted, while 0 at 100 of 100 is passed on as success. A nonzero result goes out
    // unchanged, whatever the count.
    const bool aborted = result == 0 && current != maximum;
    emit notifySaveLoadFinished(type, fileName, aborted ? kSaveLoadAborted : result);
    return 0;
}

int32_t ZephraClientGUI::notifyShowEdited()
{
    emit showEdited();
    return 0;
}

int32_t ZephraClientGUI::notifyShowSettled(const QString& filePath)
{
    emit showSettled(filePath);
    return 0;
}

int32_t ZephraClientGUI::onSceneRecalled()
{
    emit sceneRecalled();
    return ZephraGUISystem::onSceneRecalled();
}

int32_t ZephraClientGUI::onProjectChanged()
{
    emit projectChanged();
    return ZephraGUISystem::onProjectChanged();
}

int32_t ZephraClientGUI::onSceneListChanged()
{
    if (m_mainWindow != nullptr)
        m_mainWindow->emitSceneListChanged();
    return ZephraGUISystem::onSceneListChanged();
}

int32_t ZephraClientGUI::onLibraryListChanged()
{
    if (m_mainWindow != nullptr)
        m_mainWindow->emitLibraryListChanged();
    return ZephraGUISystem::onLibraryListChanged();
}

int32_t ZephraClientGUI::requestLibraryDrag(const QString& filePath, const QString& title)
{
    // The constructor connects this to onLibraryDrag with Qt's automatic type: emitted from
    // another thread the drag is queued to this object's thread, emitted from the same thread it
    // starts within this call.
    emit startLibraryDrag(filePath, title);
    return 0;
}

void ZephraClientGUI::onLibraryDrag(QString filePath, QString title)
{
    LibraryDragHelper::getInstance().startDrag(m_mainWindow, filePath, title);
}

FaderBank::IChStripCollection* ZephraClientGUI::createChStripCollection()
{
    ZephraEditorChStripCollectionFactory factory;
    // The new collection is made before reset deletes the one held so far, so for a moment both
    // exist. This object stays the owner; the returned pointer is good until the release or the
    // next create.
    m_chStrips.reset(factory.createChStripCollection());
    return m_chStrips.get();
}

void ZephraClientGUI::releaseChStripCollection()
{
    m_chStrips.reset();
}

IZephraUserDefinedKeys* ZephraClientGUI::createUserDefinedKeys()
{
    // Owned here like the strip collection; the caller must drop the pointer before
    // releaseUserDefinedKeys deletes the manager.
    m_userDefinedKeys = std::make_unique<ZephraUDKeyManager>(&modelCoreCollection());
    return m_userDefinedKeys.get();
}

void ZephraClientGUI::releaseUserDefinedKeys()
{
    m_userDefinedKeys.reset();
}

} // namespace ZEPHRA
