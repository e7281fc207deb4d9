#include "TestRecPlay/MMSEventAsyncPlayer.h"

#include "MMSExplorer/IExplorerModelData.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <limits>

namespace UI {

namespace {

constexpr unsigned long kWaitStepMs = 10;

int64_t wallClockMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

MMSEventAsyncPlayer::MMSEventAsyncPlayer()
    : m_releaser(std::make_unique<QObject>())
{
}

MMSEventAsyncPlayer::~MMSEventAsyncPlayer()
{
    // The owner joined the player thread before; what it handed over goes now, while the model
    // still exists.
    releasePending();
}

void MMSEventAsyncPlayer::releasePending()
{
    QCoreApplication::sendPostedEvents(m_releaser.get());
    QMutexLocker lock(&m_modelMutex);
    if (m_pendingModelData != nullptr)
        m_pendingModelData->release();
    m_pendingModelData = nullptr;
}

int32_t MMSEventAsyncPlayer::setPlayMode(int32_t mode)
{
    if (static_cast<uint32_t>(mode) <= Time)
        m_playMode.store(mode);
    return 0;
}

void MMSEventAsyncPlayer::setStopAtMark(bool on)
{
    m_stopAtMark.store(on);
}

void MMSEventAsyncPlayer::stop()
{
    m_stopRequest.store(true);
    // Each wait re-checks the stop request under its own lock, so no wake-up is lost.
    {
        QMutexLocker lock(&m_eventMutex);
        m_isEventReady = true;
        m_eventReady.wakeAll();
    }
    QMutexLocker lock(&m_modelMutex);
    m_isModelReady = true;
    m_modelReady.wakeAll();
}

void MMSEventAsyncPlayer::clearStopRequest()
{
    m_stopRequest.store(false);
}

void MMSEventAsyncPlayer::setMMSEvent(const MMSEvent& event)
{
    QMutexLocker lock(&m_eventMutex);
    m_pendingEvent = event;
    m_isEventReady = true;
    m_eventReady.wakeAll();
}

void MMSEventAsyncPlayer::setExplorerModel(IExplorerModelData* modelData)
{
    QMutexLocker lock(&m_modelMutex);
    if (!m_isAwaitingModel) {
        if (modelData != nullptr)
            modelData->release();
        return;
    }
    m_isAwaitingModel = false;
    m_pendingModelData = modelData;
    m_isModelReady = true;
    m_modelReady.wakeAll();
}

bool MMSEventAsyncPlayer::fetchEvent(int position, MMSEvent* event)
{
    {
        QMutexLocker lock(&m_eventMutex);
        m_isEventReady = false;
    }
    emit requestMMSEvent(position);
    QMutexLocker lock(&m_eventMutex);
    while (!m_isEventReady && !isStopRequested())
        m_eventReady.wait(&m_eventMutex);
    if (isStopRequested())
        return false;
    *event = m_pendingEvent;
    return true;
}

bool MMSEventAsyncPlayer::fetchModelData(const QString& address, IExplorerModelData** modelData)
{
    {
        QMutexLocker lock(&m_modelMutex);
        m_isModelReady = false;
        m_isAwaitingModel = true;
    }
    emit requestExplorerModel(address);
    QMutexLocker lock(&m_modelMutex);
    while (!m_isModelReady && !isStopRequested())
        m_modelReady.wait(&m_modelMutex);
    *modelData = m_pendingModelData;
    m_pendingModelData = nullptr;
    m_isAwaitingModel = false;
    if (isStopRequested()) {
        releaseLater(*modelData);
        *modelData = nullptr;
        return false;
    }
    return true;
}

int64_t MMSEventAsyncPlayer::waitUntil(int64_t target)
{
    int64_t now = wallClockMs();
    while (now < target && !isStopRequested() && playMode() == Time) {
        QThread::msleep(kWaitStepMs);
        now = wallClockMs();
    }
    return now;
}

void MMSEventAsyncPlayer::writeEvent(int position, const MMSEvent& event, IExplorerModelData* modelData)
{
    if (modelData == nullptr || modelData->setValue(event.value) < 0)
        emit setMMSEventError(position);
    releaseLater(modelData);
}

void MMSEventAsyncPlayer::releaseLater(IExplorerModelData* modelData)
{
    if (modelData == nullptr)
        return;
    QMetaObject::invokeMethod(m_releaser.get(), [modelData] { modelData->release(); }, Qt::QueuedConnection);
}

void MMSEventAsyncPlayer::playAsync(int posStart, int posEnd)
{
    int position = posStart;
    int64_t previousEventTime = std::numeric_limits<int64_t>::max();
    int64_t lastApplyTime = wallClockMs();
    bool isFirstEvent = true;

    for (;;) {
        MMSEvent event;
        if (isStopRequested() || !fetchEvent(position, &event)) {
            emit playAsyncStopped(Stopped);
            return;
        }
        if (!event.isMark) {
            isFirstEvent = false;
            IExplorerModelData* modelData = nullptr;
            if (!fetchModelData(event.address, &modelData)) {
                emit playAsyncStopped(Stopped);
                return;
            }
            // Times going backwards, and the first event (against the largest time), play at once.
            int64_t delay = event.time >= previousEventTime ? event.time - previousEventTime : 0;
            if (playMode() != Time)
                delay = 0;
            const int64_t writtenAt = waitUntil(lastApplyTime + delay);
            if (isStopRequested()) {
                releaseLater(modelData);
                emit playAsyncStopped(Stopped);
                return;
            }
            writeEvent(position, event, modelData);
            previousEventTime = event.time;
            lastApplyTime = writtenAt;
        } else if (isFirstEvent) {
            isFirstEvent = false;
        } else if (playMode() != Step && m_stopAtMark.load()) {
            emit playAsyncStopped(AtMark);
            return;
        }

        ++position;
        if (position > posEnd) {
            emit playAsyncStopped(Finished);
            return;
        }
        emit selectRow(position);
        if (playMode() == Step) {
            emit playAsyncStopped(Stepped);
            return;
        }
    }
}

} // namespace UI
