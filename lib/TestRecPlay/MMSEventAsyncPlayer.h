#pragma once

#include "TestRecPlay/MMSEvent.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <memory>

namespace UI {

class IExplorerModelData;

// Plays a stretch of the event list back into the model on a thread of its own. It owns no
// events: for every position it asks the GUI thread for the event and for the model data of its
// address, and waits for the answers, which arrive as direct calls from the GUI thread.
class MMSEventAsyncPlayer : public QObject {
    Q_OBJECT
public:
    enum PlayMode { Step = 0, Sequence = 1, Time = 2 };
    enum PlayStopReason { Finished = 0, Stopped = 1, Stepped = 2, AtMark = -1 };

    // Made on the GUI thread, then moved to the player thread by its owner.
    MMSEventAsyncPlayer();
    ~MMSEventAsyncPlayer() override;

    // Called from the GUI thread; a running playback follows them at its next check.
    int32_t setPlayMode(int32_t mode);
    void setStopAtMark(bool on);
    // Ends a run at its next check and releases a run waiting for an answer. A stop before the
    // queued run began ends that run too: only clearStopRequest, called before a run is
    // requested, takes it back.
    void stop();
    void clearStopRequest();
    void setMMSEvent(const MMSEvent& event);
    // Takes over one reference of the model data (may be null); released after the write.
    void setExplorerModel(IExplorerModelData* modelData);
    // On the GUI thread with no run going: releases now what a run handed over for release.
    void releasePending();

signals:
    void requestMMSEvent(int posPlaying);
    void requestExplorerModel(QString address);
    void setMMSEventError(int posPlaying);
    void selectRow(int rowIndex);
    void playAsyncStopped(int reason);

public slots:
    void playAsync(int posStart, int posEnd);

private:
    bool isStopRequested() const { return m_stopRequest.load(); }
    int32_t playMode() const { return m_playMode.load(); }
    // False when a stop ended the wait.
    bool fetchEvent(int position, MMSEvent* event);
    bool fetchModelData(const QString& address, IExplorerModelData** modelData);
    // Sleeps in 10 ms steps until target; gives the clock read last.
    int64_t waitUntil(int64_t target);
    void writeEvent(int position, const MMSEvent& event, IExplorerModelData* modelData);
    // Releases on the GUI thread, where the model hands out its change notices.
    void releaseLater(IExplorerModelData* modelData);

    std::atomic<bool> m_stopRequest { false };
    std::atomic<int32_t> m_playMode { Time };
    std::atomic<bool> m_stopAtMark { false };

    QMutex m_eventMutex;
    QWaitCondition m_eventReady;
    MMSEvent m_pendingEvent;
    bool m_isEventReady = false;

    QMutex m_modelMutex;
    QWaitCondition m_modelReady;
    IExplorerModelData* m_pendingModelData = nullptr;
    bool m_isModelReady = false;
    // An answer that comes when nobody waits any more is released at once.
    bool m_isAwaitingModel = false;

    // Stays on the GUI thread: model data are released through its event queue.
    std::unique_ptr<QObject> m_releaser;
};

} // namespace UI
