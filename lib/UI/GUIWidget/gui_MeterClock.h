#pragma once

#include <QBasicTimer>
#include <QObject>

#include <map>
#include <vector>

namespace UIWidgets {

class PAMeter;

// The refresh timers of the shown meters: one timer per update interval reads every meter of
// that interval in one pass, so an idle window wakes once per interval instead of once per meter.
// GUI thread only.
class MeterClock : public QObject {
public:
    static MeterClock& instance();

    void join(PAMeter* meter, int intervalMs);
    // Takes the meter off whichever timer reads it.
    void leave(PAMeter* meter);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Beat {
        QBasicTimer timer;
        std::vector<PAMeter*> meters;
    };
    std::map<int, Beat> m_beats;
};

} // namespace UIWidgets
