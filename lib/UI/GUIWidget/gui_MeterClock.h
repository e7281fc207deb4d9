#pragma once

#include "UI/GUIWidget/gui_MeterSchedule.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <map>
#include <vector>

class QWidget;

namespace UIWidgets {

class PAMeter;

// The refresh timers of everything that shows meters. One frame timer serves every meter timer
// due on that frame, so meters of different intervals change the window in one frame instead of
// one frame each; a frame also serves the timers due within a frame after it (see MeterSchedule).
// The frame timer wakes when the earliest timer is due, or a frame after a repaint was asked for
// the next frame: never for a frame that fires nothing. Every timer keeps its interval on average.
// Shown meters of one interval are read in one pass. GUI thread only.
class MeterClock : public QObject {
public:
    static constexpr int kFrameMs = 30;

    static MeterClock& instance();

    // Sends the owner a timer event with the returned id every intervalMs on average. Ids are
    // negative: they never meet a toolkit timer's id.
    int startMeterTimer(QObject* owner, int intervalMs);
    // Ignores 0 and ids already stopped.
    void stopMeterTimer(int id);

    // Asks for the widget's repaint on the next frame while meter timers run, at once otherwise:
    // a pulse or blink then changes the window in a meter frame instead of a frame of its own.
    void updateOnNextFrame(QWidget* widget);

    void join(PAMeter* meter, int intervalMs);
    // Takes the meter off whichever pass reads it.
    void leave(PAMeter* meter);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Beat {
        int id;
        std::vector<PAMeter*> meters;
    };

    int schedule(int intervalMs);
    void unschedule(int id);
    void fire(int id);
    void flushPendingUpdates();
    // Sets the frame timer to the next frame, or stops it without timers.
    void armFrame();

    MeterSchedule m_schedule { kFrameMs };
    QElapsedTimer m_clock;
    QBasicTimer m_frames;
    // When the frame timer is set to fire, in ms of m_clock.
    int64_t m_frameDueMs = 0;
    int m_lastId = 0;
    std::map<int, QPointer<QObject>> m_owners;
    // By interval.
    std::map<int, Beat> m_beats;
    std::vector<QPointer<QWidget>> m_pendingUpdates;
};

} // namespace UIWidgets
