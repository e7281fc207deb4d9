#include "editor/ZephraClientGUI.h"

#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "editor/ZephraViewRegistry.h"
#include "TMS/AbstractMessage.h"
#include "TMS/ThreadRepository.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "klib/Report.h"

#include <QMenu>
#include <QNetworkInterface>

#include <new>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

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
    initialise();
    setGUIMode(0);
}

ZephraClientGUI::~ZephraClientGUI()
{
    delete m_mainWindow;
    m_mainWindow = nullptr;
}

int32_t ZephraClientGUI::initialise()
{
    m_mainWindow = new (std::nothrow) ZephraClientWindow(this);
    if (m_mainWindow == nullptr) {
        K_DBGBRK();
        return kFailed;
    }
    m_mainWindow->updateWindowTitle();

    // Courses by number: 0 the editor's, 1 the console's.
    m_editorCourse.initialise(QStringLiteral("EditorCourse"), m_mainWindow->getEditorArea());
    registerCourse(&m_editorCourse);
    m_consoleCourse.initialise(QStringLiteral("MainCourse"), m_mainWindow->getConsoleScreenArea());
    registerCourse(&m_consoleCourse);

    const int32_t mixerType = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
    addLayers(m_consoleCourse, m_consoleLayers, kConsoleLayers);
    registerEditorViewHolders(*this, ViewCourseKind::Console, mixerType);
    addLayers(m_editorCourse, m_editorLayers, kEditorLayers);
    registerEditorViewHolders(*this, ViewCourseKind::Editor, mixerType);

    m_mainWindow->move(ZephraEditorSetting::getInstance().position);
    m_mainWindow->show();
    return 0;
}

int32_t ZephraClientGUI::attachSystemThread(TMS::AbstractThread* systemThread, TMS::ThreadLogger* logSink)
{
    const int32_t attached = ZephraGUISystem::attachSystemThread(systemThread, logSink);
    if (attached != 0)
        return attached;
    m_editorFacades.initialize("GUIEDITOR", logSink);
    return 0;
}

int32_t ZephraClientGUI::setGUIMode(int32_t mode)
{
    if (mode == 0)
        return openView(QStringLiteral("View_OpeningSplash"), QVariantMap(), false);
    return 0;
}

int32_t ZephraClientGUI::onCloseLastWindow()
{
    ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
    if (m_mainWindow != nullptr)
        m_mainWindow->storeWindowGeometry(settings);
    settings.write();
    // Named only once a thread was attached.
    if (m_systemThread != nullptr)
        m_editorFacades.releaseFacade();
    return ZephraGUISystem::onCloseLastWindow();
}

int32_t ZephraClientGUI::setMenuEnabled(bool enabled)
{
    if (m_mainWindow == nullptr)
        return kFailed;
    for (QMenu* menu : { m_mainWindow->fileMenu(), m_mainWindow->setupMenu(), m_mainWindow->helpMenu() }) {
        if (menu != nullptr)
            menu->setEnabled(enabled);
    }
    return 0;
}

int32_t ZephraClientGUI::getMainWindowSize(QSize& size) const
{
    if (m_mainWindow == nullptr || m_mainWindow->centralWidget() == nullptr)
        return kFailed;
    size = m_mainWindow->centralWidget()->size();
    return 0;
}

QString ZephraClientGUI::getNetworkInterfaceName(const QString& systemName) const
{
    if (systemName.isEmpty())
        return QString();
    const QNetworkInterface found = QNetworkInterface::interfaceFromName(systemName);
    return found.isValid() ? found.humanReadableName() : QString();
}

void ZephraClientGUI::notifyConnectionViews(const QVariantMap& properties)
{
    notifyView(properties, QStringLiteral("LayerEditorPopup"), QStringLiteral("View_EditorPopupConnect"), true);
    notifyView(properties, QStringLiteral("LayerEditorConnect"), QStringLiteral("View_EditorConnect"), true);
}

void ZephraClientGUI::onChangeSystemInfo()
{
    ZephraGUISystem::onChangeSystemInfo();
    TMS::AbstractThread* bridge = TMS::ThreadRepository::findThread(ZephraGUIBridgeThread::kName);
    if (bridge == nullptr || bridge->isNull() || !bridge->isSystemInfoChanged("EditorState", 0, true))
        return;
    KVariant value;
    if (bridge->getSystemInfo(value, "EditorState", 0) < 0 || value.toInt() == m_editorState)
        return;
    m_editorState = value.toInt();
    notifyConnectionViews({ { QStringLiteral("_EditorState"), m_editorState } });
}

void ZephraClientGUI::onReceiveMessage(TMS::AbstractMessage message)
{
    const KVariant& command = message.getParameter("CommandName");
    const KVariant& reason = message.getParameter("Reason");
    if (message.getId() == 0 && command.getType() == KVariant::TypeString && reason.getType() == KVariant::TypeString
        && QString::fromUtf8(command.getString()) == QStringLiteral("Disconnected")) {
        notifyConnectionViews({ { QStringLiteral("_DisconnectedReason"), QString::fromUtf8(reason.getString()) } });
        return;
    }
    ZephraGUISystem::onReceiveMessage(message);
}

} // namespace ZEPHRA
