// The console GUI system: its model cores and system states, the event tick, notifications
// from other threads and the warnings.
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUISystem_p.h"

#include "ZephraCoreServices/ZephraChStripCollection.h"

#include "FaderBank/faderbank_DCAChList.h"
#include "FaderBank/faderbank_IChStripCollection.h"
#include "MMSExplorer/MMSExplorer.h"
#include "TestRecPlay/TestRecPlay.h"
#include "MMSFunc/config/mmsf_LoadPreCheckResult.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCore.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "expression/ExpressionCollection.h"
#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraSaveLoadProgress.h"
#include "ZephraCoreServices/ZephraShowEdits.h"
#include "ZephraCoreServices/ZephraStorageOperator.h"
#include "ZephraGUI/IZephraUserDefinedKeys.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraDebugConsoleWindow.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraSceneFacade.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraGUI/ZephraView.h"
#include "expression/DelaySelection.h"
#include "expression/SharedExpressions.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"
#include "wmsg/WarningManager.h"
#include "wmsg/WarningMessageRecord.h"
#include "wmsg/WarningMessageTableStatic.h"

#include <QApplication>
#include <QTimerEvent>
#include <QWidget>

#include <cstring>

namespace ZEPHRA {

using namespace GUISystemDetail;

namespace {

    constexpr int32_t kEventIds[] = { 0, 1, 2, 3, 4, 5, 6, 7, 9 };
    constexpr int32_t kModelChangedEvent = 0;
    constexpr int32_t kRecalledEvent = 1;
    constexpr int32_t kProjectChangedEvent = 5;
    constexpr const char* kFrameRatePath = "/ConsoleSetup/Preference:0/Delay:0/Frame:0";
    constexpr const char* kWordClockSourcePath = "/Setup/WordClock:0/Source:0";

    const QString kNotificationType = QStringLiteral("_NotificationType");
    const QString kWarningBox = QStringLiteral("View_ConfirmWarning");
    // The warnings the box shows; lower codes are messages of the banner.
    constexpr int32_t kFirstBoxCode = 10;
    const QString kViewEvent = QStringLiteral("_View_Event");
    const QString kLayerDiag = QStringLiteral("LayerDiag");
    const QString kLayerDiagUpper = QStringLiteral("LayerDiagUpper");

    // The thread whose own system information the GUI reads.
    TMS::AbstractThread* bridgeThread()
    {
        return TMS::ThreadRepository::findThread(ZephraGUIBridgeThread::kName);
    }

    // The GUI system that hears of project saves and loads: their refusals and progress come from
    // "DeviceControl", which must not look the GUI system up itself.
    std::atomic<ZephraGUISystem*> g_storageListener { nullptr };

    void forwardLoadPreCheck(const MMSFUNC::LoadPreCheckResult& estimate)
    {
        if (ZephraGUISystem* target = g_storageListener.load())
            target->notifyLoadPreCheck(estimate);
    }

    int32_t forwardSaveLoadProgress(uint32_t type, uint32_t current, uint32_t maximum, const char* fileName,
        const char* message, uint32_t stopped, uint32_t result)
    {
        ZephraGUISystem* target = g_storageListener.load();
        return target ? target->notifySaveLoadProgress(type, current, maximum, QString::fromUtf8(fileName),
                            QString::fromUtf8(message), stopped, result)
                      : 0;
    }

    void forwardShowEdited()
    {
        if (ZephraGUISystem* target = g_storageListener.load())
            target->notifyShowEdited();
    }

    void forwardShowSettled(const char* filePath)
    {
        if (ZephraGUISystem* target = g_storageListener.load())
            target->notifyShowSettled(QString::fromUtf8(filePath));
    }

    int32_t readInfo(TMS::AbstractThread& thread, const char* name)
    {
        KVariant value;
        thread.getSystemInfo(value, name, 0);
        return value.toInt();
    }

} // namespace

ZephraGUISystem::ZephraGUISystem()
    : ZephraGUISystem(std::make_unique<ModelFramework::ModelCoreCollection>(),
        std::make_unique<Expression::ExpressionCollection>())
{
}

ZephraGUISystem::ZephraGUISystem(std::unique_ptr<ModelFramework::ModelCoreCollection> modelCollection,
    std::unique_ptr<Expression::ExpressionCollection> expressions)
    : UIWidgets::GUISystem(modelCollection.get(), expressions.get())
    , m_modelCollection(std::move(modelCollection))
    , m_expressions(std::move(expressions))
    , m_storageOperator(std::make_unique<ZephraStorageOperator>())
{
    for (int32_t id : kEventIds)
        m_events[id].store(0);
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(application, &QApplication::lastWindowClosed, this, &ZephraGUISystem::onCloseLastWindow);
        application->installEventFilter(this);
    }
    ZephraGUIUtil::registerFonts();
    if (ZephraProductInfo::getInstance().isDebugConsoleEnabled()) {
        m_debugConsoleWindow = new ZephraDebugConsoleWindow(nullptr);
        m_debugConsoleWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Deleted on close: forget it then.
        connect(m_debugConsoleWindow, &QObject::destroyed, this, [this] { m_debugConsoleWindow = nullptr; });
        m_debugConsoleWindow->show();
    }
    uint32_t recordCount = 0;
    const WMSG::WarningMessageRecord* records = ZephraGUIUtil::warningMessageTable(recordCount);
    m_warningTable = std::make_unique<WMSG::WarningMessageTableStatic>("JPN", records, recordCount);
    WMSG::WarningManager::getInstance()->setMessageTable(m_warningTable.get());
    WMSG::WarningManager::getInstance()->addCallback(this);
    ZephraCopyBuffer::initialize();

    const bool thisConsole = isThisConsole();
    m_moduleOfKind = { kNoModule, kNoModule, kNoModule, 0, 0, 0, thisConsole ? 0 : 8, 1, kNoModule, 2, 2, kNoModule,
        2, 3, 2, thisConsole ? 8 : kNoModule };
    startTimer(m_eventTimer, kEventTickMs);
    MMSFUNC::LoadPreCheckResult::registerMetaType();
    qRegisterMetaType<ZephraChInfo>("ZEPHRA::ZephraChInfo");
    g_storageListener.store(this);
    MMSFUNC::setLoadPreCheckNotifier(&forwardLoadPreCheck);
    setSaveLoadProgressNotifier(&forwardSaveLoadProgress);
    setShowEditListener({ &forwardShowEdited, &forwardShowSettled });
}

ZephraGUISystem::~ZephraGUISystem()
{
    ZephraGUISystem* self = this;
    if (g_storageListener.compare_exchange_strong(self, nullptr)) {
        MMSFUNC::setLoadPreCheckNotifier(nullptr);
        setSaveLoadProgressNotifier(nullptr);
        setShowEditListener({});
    }
    ZephraCopyBuffer::finalize();
    if (m_warningTable)
        WMSG::WarningManager::getInstance()->release();
    releaseModelRunning();
    m_testRecPlay.reset();
    m_mmsExplorer.reset();
    releaseModelCores();
    FaderBank::DCAChList::getInstance().finalize();
    if (m_debugConsoleWindow)
        delete m_debugConsoleWindow;
}

bool ZephraGUISystem::isThisConsole() const
{
    const int32_t type = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
    return type == 0 || type == 5 || type == 6;
}

const char* ZephraGUISystem::rememberedFocusKey()
{
    return kRememberedFocusKey;
}

void ZephraGUISystem::startTimer(int& timerId, int intervalMs)
{
    if (timerId == 0)
        timerId = QObject::startTimer(intervalMs, Qt::CoarseTimer);
}

void ZephraGUISystem::stopTimer(int& timerId)
{
    if (timerId != 0)
        killTimer(timerId);
    timerId = 0;
}

int32_t ZephraGUISystem::attachSystemThread(TMS::AbstractThread* systemThread, TMS::ThreadLogger* logSink)
{
    if (m_systemThread || !systemThread)
        return kFailed;
    m_facades.initialize("GUI", logSink);
    m_systemThread = systemThread;
    m_systemThread->start(TMS::AbstractMessage::emptyParameters());
    uint32_t count = 0;
    const Expression::ExpressionIdEntry* table = Expression::getGuiExpressionTable(count);
    Expression::addExpressionTable(*m_expressions, table, count);
    if (ZephraProductInfo::getInstance().isMMSExplorerEnabled()) {
        m_mmsExplorer = std::make_unique<UI::MMSExplorer>();
        // A developer window: it must not keep the program running once the editor closes.
        m_mmsExplorer->setAttribute(Qt::WA_QuitOnClose, false);
    }
    if (ZephraProductInfo::getInstance().isTestRecPlayEnabled()) {
        m_testRecPlay = std::make_unique<UI::TestRecPlay>();
        m_testRecPlay->setAttribute(Qt::WA_QuitOnClose, false);
        connect(m_testRecPlay.get(), &UI::TestRecPlay::recallSnapShot, this, &ZephraGUISystem::onTestRecPlayRecall);
    }
    return 0;
}

ZephraView* ZephraGUISystem::currentView() const
{
    return m_currentView;
}

QWidget* ZephraGUISystem::focusWidget() const
{
    return QApplication::focusWidget();
}

ModelFramework::ModelCore* ZephraGUISystem::modelCore(int32_t field) const
{
    return field >= 0 && field < kModelCoreCount ? m_cores[field].get() : nullptr;
}

int32_t ZephraGUISystem::moduleOfKind(int32_t kind) const
{
    return kind >= 0 && kind < kChannelKindCount ? m_moduleOfKind[kind] : kNoModule;
}

// ---- Empty hooks of the console; the editor overrides them ----------------------------------

int32_t ZephraGUISystem::onMenuConditionChanged() { return 0; }
int32_t ZephraGUISystem::onEvent6() { return 0; }
int32_t ZephraGUISystem::initialise() { return 0; }
int32_t ZephraGUISystem::setGUIMode(int32_t /*mode*/) { return 0; }
int32_t ZephraGUISystem::forwardFxEdit(int32_t /*fxIndex*/, bool /*edited*/) { return 0; }

// ---- Model cores and system states ---------------------------------------------------------

int32_t ZephraGUISystem::buildModelCores()
{
    const int32_t built = m_facades.buildFacade(1, kScreenIgnoreMask, kGuiSubscriber, false);
    if (built < 0)
        return built;
    int32_t result = 0;
    for (int32_t field = 0; field < kModelCoreCount; ++field) {
        DeviceControl::IFacade* facade = m_facades.getFacade(field);
        if (!facade)
            continue;
        auto core = std::make_unique<ModelFramework::ModelCore>(facade, 1, nullptr, kGuiSubscriber);
        const std::string name = std::string("/") + ZephraFacadeCollection::getFieldName(field);
        m_modelCollection->addName(name.c_str());
        if (m_modelCollection->addModelCore(core.get(), name.c_str()) != 0) {
            result = kFailed;
            continue;
        }
        if (m_mmsExplorer)
            m_mmsExplorer->addModel(core.get());
        if (m_testRecPlay)
            m_testRecPlay->addModel(core.get());
        m_cores[field] = std::move(core);
    }
    refreshView(QString(), true);
    return result;
}

int32_t ZephraGUISystem::releaseModelCores()
{
    for (int32_t field = 0; field < kModelCoreCount; ++field) {
        if (!m_cores[field])
            continue;
        m_modelCollection->removeModelCore(m_cores[field].get());
        m_cores[field].reset();
    }
    m_facades.releaseFacade();
    refreshView(QString(), true);
    return 0;
}

int32_t ZephraGUISystem::onFacadeDataChanged()
{
    for (auto& core : m_cores) {
        if (core)
            core->processChanges();
    }
    return 0;
}

void ZephraGUISystem::onChangeSystemInfo()
{
    TMS::AbstractThread* bridge = bridgeThread();
    if (!bridge || bridge->isNull())
        return;
    if (bridge->isSystemInfoChanged("MMSState", 0, true)) {
        const int32_t state = readInfo(*bridge, "MMSState");
        if (state != m_mmsState) {
            m_mmsState = state;
            onChangeMMSState(state);
        }
    }
    const bool productChanged = bridge->isSystemInfoChanged("ProductState", 0, true);
    const bool runModeChanged = bridge->isSystemInfoChanged("RunMode", 0, true);
    if (productChanged || runModeChanged) {
        const int32_t productState = readInfo(*bridge, "ProductState");
        const int32_t runMode = readInfo(*bridge, "RunMode");
        if (productState != m_productState || runMode != m_runMode) {
            m_productState = productState;
            m_runMode = runMode;
            if (m_productState == 1 && m_runMode >= 0 && m_runMode <= 3)
                setGUIMode(m_runMode + 1);
        }
    }
    if (bridge->isSystemInfoChanged("DebugState", 0, true)) {
        const bool enabled = readInfo(*bridge, "DebugState") != 0;
        if (enabled != m_captureEnabled) {
            m_captureEnabled = enabled;
            showWarning(enabled ? "WMID_CAPTURE_ENABLED" : "WMID_CAPTURE_DISABLED");
        }
        refreshView(QString(), true);
    }
}

int32_t ZephraGUISystem::onChangeMMSState(int32_t state)
{
    if (state == 1) {
        if (m_modelRunning || buildModelCores() != 0)
            return 0;
        if (m_mmsExplorer)
            m_mmsExplorer->show();
        if (m_testRecPlay)
            m_testRecPlay->show();
        startModelRunning();
    } else if (state == 2) {
        if (m_mmsExplorer)
            m_mmsExplorer->close();
        if (m_testRecPlay) {
            m_testRecPlay->close();
            m_testRecPlay->releaseModels();
        }
        releaseModelRunning();
        releaseModelCores();
    }
    return 0;
}

void ZephraGUISystem::startModelRunning()
{
    m_modelRunning = true;
    m_chStripCollection = createChStripCollection();
    if (m_chStripCollection)
        m_chStripCollection->setModelDataCollection(m_modelCollection.get());
    FaderBank::DCAChList::getInstance().initialize(m_modelCollection.get());
    startTimer(m_dcaListTimer, kDcaListTimerMs);
    openView(QStringLiteral("View_SystemMessage"), QVariantMap(), true);
    startTimer(m_warningTimer, kWarningTimerMs);
    m_keyManager = createUserDefinedKeys();
    ZephraSceneFacade::instance().attach(m_modelCollection.get());
    m_selectedChannel = observe(kSelectedChannelPath);
    m_frameRate = observe(kFrameRatePath);
    m_wordClockSource = observe(kWordClockSourcePath);
    if (m_frameRate)
        selectDelayFrameExpression(m_frameRate->getValue(0, nullptr, nullptr));
    if (m_wordClockSource)
        selectDelaySampleExpression(m_wordClockSource->getValue(0, nullptr, nullptr));
}

// Undoes startModelRunning, so that a later state 1 makes one of each again.
void ZephraGUISystem::releaseModelRunning()
{
    if (!m_modelRunning)
        return;
    m_modelRunning = false;
    unobserve(m_selectedChannel);
    unobserve(m_frameRate);
    unobserve(m_wordClockSource);
    ZephraSceneFacade::instance().detach();
    releaseUserDefinedKeys();
    m_keyManager = nullptr;
    releaseChStripCollection();
    m_chStripCollection = nullptr;
    stopTimer(m_dcaListTimer);
    FaderBank::DCAChList::getInstance().finalize();
}

ModelFramework::IModelData* ZephraGUISystem::observe(const char* path)
{
    ModelFramework::IModelData* modelData = nullptr;
    if (m_modelCollection->getModelDataByPath(&modelData, path, static_cast<uint32_t>(std::strlen(path))) < 0
        || !modelData)
        return nullptr;
    modelData->addObserver(this);
    return modelData;
}

void ZephraGUISystem::unobserve(ModelFramework::IModelData*& modelData)
{
    if (!modelData)
        return;
    modelData->removeObserver(this);
    modelData->release();
    modelData = nullptr;
}

void ZephraGUISystem::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t /*reason*/)
{
    if (!modelData)
        return;
    if (modelData == m_selectedChannel) {
        updateKeyLamps();
    } else if (modelData == m_frameRate) {
        selectDelayFrameExpression(modelData->getValue(0, nullptr, nullptr));
    } else if (modelData == m_wordClockSource) {
        selectDelaySampleExpression(modelData->getValue(0, nullptr, nullptr));
    }
}

void ZephraGUISystem::onTestRecPlayRecall()
{
    static const char* const kThreads[] = { "DeviceControl", "DSP", "FPGA", "HUI", "GUIBridge", "Sync", "SCPServer",
        "OSCServer", "Pellu", "MIDI", "Dante", "R2DServer" };
    for (const char* name : kThreads)
        TMS::ThreadRepository::findThread(name)->setUserEvent(1);
}

int32_t ZephraGUISystem::onCloseLastWindow()
{
    setClosing();
    stopTimer(m_eventTimer);
    stopTimer(m_dcaListTimer);
    releaseModelRunning();
    m_testRecPlay.reset();
    m_mmsExplorer.reset();
    releaseModelCores();
    if (m_systemThread)
        m_systemThread->release();
    // The manager and other threads must not read the table once it is gone.
    WMSG::WarningManager::getInstance()->release();
    m_warningTable.reset();
    stopTimer(m_warningTimer);
    if (!m_debugConsoleWindow)
        return 0;
    ZephraDebugConsoleWindow* window = m_debugConsoleWindow;
    m_debugConsoleWindow = nullptr;
    const bool closed = window->close();
    delete window;
    return closed ? 0 : kFailed;
}

// ---- Event tick ----------------------------------------------------------------------------

int32_t ZephraGUISystem::setEventFlag(int32_t id)
{
    const auto found = m_events.find(id);
    if (found == m_events.end())
        return kFailed;
    found->second.store(1);
    return 0;
}

void ZephraGUISystem::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == m_eventTimer) {
        // A project load writes without waking anyone: its changes are drained, before anything
        // else, on the notices that end it (as are a recall's).
        if (m_events.at(kRecalledEvent).load() != 0 || m_events.at(kProjectChangedEvent).load() != 0)
            m_events.at(kModelChangedEvent).store(1);
        for (auto& entry : m_events) {
            if (entry.second.exchange(0) != 0)
                runEvent(entry.first);
        }
    } else if (id == m_lampTimer) {
        updateKeyLamps();
    } else if (id == m_dcaListTimer) {
        FaderBank::DCAChList::getInstance().update();
    } else if (id == m_warningTimer) {
        updateWarnings();
    } else {
        UIWidgets::GUISystem::timerEvent(event);
    }
}

int32_t ZephraGUISystem::runEvent(int32_t id)
{
    switch (id) {
    case 0: return onFacadeDataChanged();
    case 1: return onSceneRecalled();
    case 2: return onSceneListChanged();
    case 3: return onLibraryListChanged();
    case 4: return refreshSaveLoadView();
    case 5: return onProjectChanged();
    case 6: return onEvent6();
    case 7: return refreshNetworkView();
    case 9: return refreshDantePatchLibraryView();
    default: return kFailed;
    }
}

int32_t ZephraGUISystem::notifyAllViews(const QVariantMap& properties)
{
    return notifyView(properties, QString(), QString(), true);
}

int32_t ZephraGUISystem::onSceneRecalled()
{
    refreshViews();
    notifyAllViews({ { kNotificationType, QStringLiteral("_Recalled") } });
    if (m_mmsExplorer)
        m_mmsExplorer->refresh();
    return 0;
}

int32_t ZephraGUISystem::onSceneListChanged()
{
    ZephraSceneFacade::instance().notifyCallbacks();
    refreshView(QStringLiteral("View_ServiceScene"), false);
    return 0;
}

int32_t ZephraGUISystem::onLibraryListChanged()
{
    refreshView(QStringLiteral("View_ServiceLibrary"), false);
    return 0;
}

int32_t ZephraGUISystem::refreshSaveLoadView()
{
    refreshView(QStringLiteral("View_SettingSaveLoad"), false);
    return 0;
}

int32_t ZephraGUISystem::onProjectChanged()
{
    if (m_runMode == 0) {
        const uint32_t mode = static_cast<uint32_t>(getParameterValue(QString::fromLatin1(kHomeKeyModePath)).getInteger());
        openView(mode < 3 ? kViewOverview : kViewSelChView, QVariantMap(), true);
    }
    refreshViews();
    notifyAllViews({ { kNotificationType, QStringLiteral("_ProjectChanged") } });
    if (m_mmsExplorer)
        m_mmsExplorer->refresh();
    return 0;
}

int32_t ZephraGUISystem::refreshNetworkView()
{
    refreshView(QStringLiteral("View_SettingNetwork"), false);
    return 0;
}

int32_t ZephraGUISystem::refreshDantePatchLibraryView()
{
    refreshView(QStringLiteral("View_SettingDantePatchLibrary"), false);
    return 0;
}

int32_t ZephraGUISystem::refreshViews()
{
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "*** ZephraGUISystem::refreshViews\n");
    FaderBank::DCAChList& dcaLists = FaderBank::DCAChList::getInstance();
    dcaLists.markDirty();
    dcaLists.update();
    if (m_keyManager)
        m_keyManager->rebuildAllKeys();
    refreshView(QString(), false);
    updateFocus();
    return 0;
}

int32_t ZephraGUISystem::sendPageChanged(const QString& openClose, const QString& layerName, const QString& viewName)
{
    return notifyAllViews({ { kNotificationType, QStringLiteral("_PageChanged") },
        { QStringLiteral("_OpenClose"), openClose }, { QStringLiteral("_LayerName"), layerName },
        { QStringLiteral("_ViewName"), viewName } });
}

// ---- Notifications from other threads --------------------------------------------------------

int32_t ZephraGUISystem::notifySaveLoadProgress(uint32_t type, uint32_t current, uint32_t maximum,
    const QString& fileName, const QString& message, uint32_t stopped, uint32_t result)
{
    QVariantMap properties { { kNotificationType, QStringLiteral("_ProgressSaveLoad") }, { "_Type", type },
        { "_FileName", fileName }, { "_IsStopped", stopped != 0 }, { "_Result", result } };
    if (static_cast<int32_t>(result) < 0)
        return notifyAllViews(properties);
    properties.insert(QStringLiteral("_Current"), current);
    properties.insert(QStringLiteral("_Max"), maximum);
    properties.insert(QStringLiteral("_Message"), message);
    notifyView(properties, kLayerConfirmation, QStringLiteral("View_ConfirmProgressBarSaveLoad"), true);
    return 0;
}

int32_t ZephraGUISystem::notifyShowEdited()
{
    return 0;
}

int32_t ZephraGUISystem::notifyShowSettled(const QString&)
{
    return 0;
}

int32_t ZephraGUISystem::requestLibraryDrag(const QString&, const QString&)
{
    return 0;
}

QString ZephraGUISystem::getLogFilePath(const QString&) const
{
    return QString();
}

int32_t ZephraGUISystem::setLogFolder(const QString&)
{
    return 0;
}

FaderBank::IChStripCollection* ZephraGUISystem::createChStripCollection()
{
    return nullptr;
}

void ZephraGUISystem::releaseChStripCollection() {}

IZephraUserDefinedKeys* ZephraGUISystem::createUserDefinedKeys()
{
    return nullptr;
}

void ZephraGUISystem::releaseUserDefinedKeys() {}

ZephraChStripCollection* ZephraGUISystem::chStripCollection() const
{
    return dynamic_cast<ZephraChStripCollection*>(m_chStripCollection);
}

int32_t ZephraGUISystem::notifyLoadPreCheck(const MMSFUNC::LoadPreCheckResult& estimate)
{
    notifyView({ { kNotificationType, QStringLiteral("_NotifyLoadPreCheck") },
                   { QStringLiteral("_EstimatedLoadResult"), QVariant::fromValue(estimate) } },
        kLayerConfirmation, QStringLiteral("View_ConfirmProgressBarSaveLoad"), true);
    return 0;
}

void ZephraGUISystem::onReceiveMessage(TMS::AbstractMessage message)
{
    if (message.getId() != 0)
        return;
    const QString command = QString::fromUtf8(message.getParameter("CommandName").getString());
    const QString target = QString::fromUtf8(message.getParameter("Target").getString());
    const QString confirmView = QStringLiteral("View_ConfirmInitializeMemory");
    if (command == QStringLiteral("Re:Initialize")) {
        if (target == QStringLiteral("All")) {
            const QVariantMap event { { kViewEvent, QStringLiteral("InitializeAllMemories") } };
            notifyView(event, kLayerDiagUpper, confirmView, true);
            notifyView(event, kLayerDiag, QStringLiteral("View_Diag"), true);
        } else if (target == QStringLiteral("Current")) {
            notifyView({ { kViewEvent, QStringLiteral("InitializeCurrentMemories") } }, kLayerDiagUpper, confirmView,
                true);
        } else if (target == QStringLiteral("Dante")) {
            notifyView({ { kViewEvent, QStringLiteral("InitializeDante") } }, kLayerDiagUpper, confirmView, true);
        }
    } else if (command == QStringLiteral("Re:Backup")) {
        const QString reason = QString::fromUtf8(message.getParameter("Reason").getString());
        if (target == QStringLiteral("System") && reason == QStringLiteral("FaderCalib")) {
            const QVariantMap event { { kViewEvent, QStringLiteral("BackupFaderCalib") } };
            notifyView(event, kLayerDiag, QStringLiteral("View_Maintenance"), true);
            notifyView(event, kLayerDiag, QStringLiteral("View_Diag"), true);
        }
    }
}

// ---- Warnings ----------------------------------------------------------------------------------

int32_t ZephraGUISystem::updateWarnings()
{
    WMSG::WarningManager* manager = WMSG::WarningManager::getInstance();
    if (!manager->onTimer())
        return 0;
    // Read after the change was taken: every warning counted is in the list read below.
    const uint32_t asked = m_boxWarningsAsked.load();
    if (!manager->hasWarnings()) {
        answerBoxWarnings(asked);
        emit emptiedWarningMessage();
        return 0;
    }
    char name[40] = {};
    if (manager->getCurrentHighName(name, sizeof name) != 0) {
        answerBoxWarnings(asked);
        emit notifyWarningMessage();
        return 0;
    }
    int32_t code = 0;
    char text[128] = {};
    if (manager->getActiveText(&code, nullptr, text, sizeof text, name) != 0 || code < kFirstBoxCode) {
        answerBoxWarnings(asked);
        emit notifyWarningMessage();
        return 0;
    }
    // Posted, and decided when it runs: by then the user may have closed the box, or the box may
    // show this warning already.
    QMetaObject::invokeMethod(
        this,
        [this, asked] {
            showCurrentWarning();
            answerBoxWarnings(asked);
        },
        Qt::QueuedConnection);
    return 0;
}

void ZephraGUISystem::showCurrentWarning()
{
    WMSG::WarningManager* manager = WMSG::WarningManager::getInstance();
    char name[40] = {};
    int32_t code = 0;
    char text[128] = {};
    if (manager->getCurrentHighName(name, sizeof name) != 0
        || manager->getActiveText(&code, nullptr, text, sizeof text, name) != 0 || code < kFirstBoxCode)
        return;
    const QString warning = QString::fromUtf8(name) + QLatin1Char('\n') + QString::fromUtf8(text);
    // Opened again, the box would first close, and its closing removes the warning it shows.
    if (layer(kLayerConfirmation).currentView() == kWarningBox && warning == m_warningInBox)
        return;
    m_warningInBox = warning;
    openView(kWarningBox,
        { { QStringLiteral("_Message"), QString::fromUtf8(text) },
            { QStringLiteral("_Level"), WMSG::WarningManager::levelOfCode(code) } },
        false);
}

// Runs under the warning manager's lock: never the waiting send, which could hold it for 10 s.
void ZephraGUISystem::onWarningShown(const char* key, int32_t code, uint32_t /*displayTimeMs*/, const char* text)
{
    if (code >= kFirstBoxCode)
        ++m_boxWarningsAsked;
    if (!key || ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor)
        return;
    const WMSG::WarningMessageRecord* record = m_warningTable ? m_warningTable->find(key) : nullptr;
    if (!record || !record->forwardMark)
        return;
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, 0);
    message.setStringParameter("CommandName", "SendWarningMessage");
    message.setStringParameter("Id", key);
    message.setStringParameter("Message", text);
    message.sendTo("Sync");
}

} // namespace ZEPHRA
