#include "UI/GUIWidget/gui_MeterClock.h"

#include "UI/GUIWidget/gui_PAMeter.h"

#include <QTimerEvent>

#include <algorithm>

namespace UIWidgets {

MeterClock& MeterClock::instance()
{
    static MeterClock clock;
    return clock;
}

void MeterClock::join(PAMeter* meter, int intervalMs)
{
    Beat& beat = m_beats[intervalMs];
    if (std::find(beat.meters.begin(), beat.meters.end(), meter) != beat.meters.end())
        return;
    beat.meters.push_back(meter);
    if (!beat.timer.isActive())
        beat.timer.start(intervalMs, Qt::CoarseTimer, this);
}

void MeterClock::leave(PAMeter* meter)
{
    for (auto beat = m_beats.begin(); beat != m_beats.end(); ++beat) {
        std::vector<PAMeter*>& meters = beat->second.meters;
        const auto found = std::find(meters.begin(), meters.end(), meter);
        if (found == meters.end())
            continue;
        meters.erase(found);
        if (meters.empty())
            m_beats.erase(beat);
        return;
    }
}

void MeterClock::timerEvent(QTimerEvent* event)
{
    for (auto& entry : m_beats) {
        if (entry.second.timer.timerId() != event->timerId())
            continue;
        // A repaint request leaves the list as it is; a copy still guards against a meter
        // leaving in between.
        const std::vector<PAMeter*> meters = entry.second.meters;
        for (PAMeter* meter : meters)
            meter->refresh();
        return;
    }
}

} // namespace UIWidgets
