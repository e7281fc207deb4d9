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

void MeterClock::leave(PAMeter* meter, int intervalMs)
{
    const auto found = m_beats.find(intervalMs);
    if (found == m_beats.end())
        return;
    std::vector<PAMeter*>& meters = found->second.meters;
    meters.erase(std::remove(meters.begin(), meters.end(), meter), meters.end());
    if (meters.empty())
        m_beats.erase(found);
}

bool MeterClock::holds(const PAMeter* meter, int intervalMs) const
{
    const auto found = m_beats.find(intervalMs);
    return found != m_beats.end()
        && std::find(found->second.meters.begin(), found->second.meters.end(), meter) != found->second.meters.end();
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
