#include "ZephraGUI/ZephraGUIBridgeThread.h"

#include "ZephraGUI/ZephraGUIReadyReport.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "dbgc/config/dbgc_DiagCommand.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QCoreApplication>

#include <cstring>

namespace ZEPHRA {

namespace {

    const QString kGUISystemName = QStringLiteral("GUISystem");

    QObject* findGUISystem()
    {
        QCoreApplication* application = QCoreApplication::instance();
        return application ? application->findChild<QObject*>(kGUISystemName) : nullptr;
    }

    struct DiagView {
        int32_t command;
        const char* viewName;
    };
    const DiagView kDiagViews[] = { { 32, "View_DiagLcd" }, { 34, "View_DiagTouch" } };

    bool isAnsweredElsewhere(int32_t command)
    {
        return (command >= 0 && command <= 6) || command == 8;
    }

    bool isControlCode(int32_t command)
    {
        return command == DBGC::kDiagInit || command == DBGC::kDiagStart || command == DBGC::kDiagAbort
            || command == DBGC::kDiagEnd;
    }

} // namespace

ZephraGUIBridgeThread::ZephraGUIBridgeThread()
    : QObject(nullptr)
    , TMS::AbstractThread(kRingLength)
{
    qRegisterMetaType<TMS::AbstractMessage>("TMS::AbstractMessage");
    m_guiSystem = findGUISystem();
    if (!m_guiSystem)
        return;
    connect(this, &ZephraGUIBridgeThread::messageQueued, this, &ZephraGUIBridgeThread::deliverQueuedMessage,
        Qt::QueuedConnection);
    connect(this, SIGNAL(systemInfoChanged()), m_guiSystem, SLOT(onChangeSystemInfo()));
}

ZephraGUIBridgeThread::~ZephraGUIBridgeThread()
{
    // Released here, while the handlers still exist.
    if (getTaskId() != kNoId)
        release();
}

int32_t ZephraGUIBridgeThread::initializeBridge(const TMS::ParameterMap& parameters)
{
    return initialize(kName, 0, kStartStage, kStackSize, kHeapSize, kLogLines, kTickMs, parameters);
}

int32_t ZephraGUIBridgeThread::onTimer(int32_t /*timerId*/, uint32_t /*count*/)
{
    return 0;
}

int32_t ZephraGUIBridgeThread::onChangeSystemInfo()
{
    const int32_t result = TMS::AbstractThread::onChangeSystemInfo();
    emit systemInfoChanged();
    return result;
}

int32_t ZephraGUIBridgeThread::onUserEvent(uint32_t bit)
{
    if (auto* system = qobject_cast<ZephraGUISystem*>(m_guiSystem))
        system->setEventFlag(static_cast<int32_t>(bit));
    return 0;
}

int32_t ZephraGUIBridgeThread::onReceiveMessage(const TMS::AbstractMessage& message)
{
    const int32_t result = TMS::AbstractThread::onReceiveMessage(message);
    if (isGUIReadyReport(message))
        return markGUIReady();
    if (message.getId() != DBGC::kDiagCommandMessageId) {
        if (m_guiSystem == nullptr)
            return result;
        {
            std::lock_guard<std::mutex> lock(m_messagesMutex);
            m_messages.push_back(message);
        }
        emit messageQueued();
        return result;
    }
    handleDiagCommand(message);
    return result;
}

void ZephraGUIBridgeThread::deliverQueuedMessage()
{
    TMS::AbstractMessage message;
    {
        std::lock_guard<std::mutex> lock(m_messagesMutex);
        if (m_messages.empty())
            return;
        message = std::move(m_messages.front());
        m_messages.pop_front();
    }
    if (!QMetaObject::invokeMethod(
            m_guiSystem, "onReceiveMessage", Qt::DirectConnection, Q_ARG(TMS::AbstractMessage, message)))
        K_DBGBRK();
}

bool ZephraGUIBridgeThread::isGUIReadyReport(const TMS::AbstractMessage& message)
{
    const KVariant& command = message.getParameter("CommandName");
    return message.getId() == 0 && command.getType() == KVariant::TypeString
        && std::strcmp(command.getString(), kGUIReadyCommand) == 0;
}

// Set and committed here, on this task: the GUI thread only asks for it.
int32_t ZephraGUIBridgeThread::markGUIReady()
{
    const int32_t result = setSystemInfo("GUIState", 0, KVariant(static_cast<uint32_t>(1)));
    if (result != 0)
        return result;
    return commitSystemInfo();
}

int32_t ZephraGUIBridgeThread::handleDiagCommand(const TMS::AbstractMessage& message)
{
    const int32_t command = DBGC::diagCommandIndex(message.getParameter("CommandName").getString());
    const uint32_t sequenceNo = static_cast<uint32_t>(message.getParameter("SequenceNo").getInteger());
    if (isAnsweredElsewhere(command))
        return 0;
    for (const DiagView& view : kDiagViews) {
        if (view.command != command)
            continue;
        // The system found at construction: walking the application's children from this task
        // would race with the GUI thread. The view opens later there and answers "Diag" itself.
        if (auto* system = qobject_cast<ZephraGUISystem*>(m_guiSystem)) {
            const QVariantMap properties { { QStringLiteral("_Diag_CommandId"), command },
                { QStringLiteral("_Diag_SequenceNo"), sequenceNo } };
            system->openView(QString::fromLatin1(view.viewName), properties, true);
        }
        return 0;
    }
    return DBGC::sendDiagResult(command, sequenceNo, isControlCode(command) ? 1 : 0, nullptr);
}

} // namespace ZEPHRA
