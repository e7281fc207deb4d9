/*
 * Drives the meter timers from one frame timer. An id in the schedule belongs either to an owner,
 * which gets a timer event, or to a beat, whose meters are refreshed together. Each frame stops
 * the timer, fires the due ids, flushes the pending repaints and arms the timer for whatever comes
 * next.
 */
#include "UI/GUIWidget/gui_MeterClock.h"

#include "UI/GUIWidget/gui_PAMeter.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>

namespace UIWidgets {

MeterClock& MeterClock::instance()
{
    static MeterClock clock;
    return clock;
}

int MeterClock::schedule(int intervalMs)
{
    // The clock restarts only while no timer is scheduled, so the due times already stored stay
    // comparable with it.
    if (m_schedule.empty())
        m_clock.start();
    // Ids count down from -1 and begin again at -1 after -0x7fffffff, which leaves 0 free to mean
    // no timer.
    m_lastId = m_lastId > -0x7fffffff ? m_lastId - 1 : -1;
    m_schedule.add(m_lastId, intervalMs, m_clock.elapsed());
    armFrame();
    return m_lastId;
}

void MeterClock::unschedule(int id)
{
    m_schedule.remove(id);
    if (!m_schedule.empty())
        return;
    // No timer is left to bring another frame, so the waiting repaints are asked for now.
    m_frames.stop();
    flushPendingUpdates();
}

void MeterClock::armFrame()
{
    if (m_schedule.empty()) {
        m_frames.stop();
        return;
    }
    const int64_t now = m_clock.elapsed();
    // An overdue time is raised to now, or the delay below would be negative. With now at 100, a
    // timer due at 150 and a repaint pending, the frame is set for 130.
    int64_t due = std::max(now, m_schedule.nextDueMs());
    if (!m_pendingUpdates.empty())
        due = std::min(due, now + kFrameMs);
    // Already set for then, or earlier: a restart would only move it.
    if (m_frames.isActive() && m_frameDueMs <= due)
        return;
    m_frameDueMs = due;
    m_frames.start(static_cast<int>(due - now), Qt::PreciseTimer, this);
}

void MeterClock::flushPendingUpdates()
{
    // An update may ask for another: that one waits for the next frame.
    std::vector<QPointer<QWidget>> pending;
    pending.swap(m_pendingUpdates);
    for (const QPointer<QWidget>& widget : pending) {
        if (!widget.isNull())
            widget->update();
    }
}

int MeterClock::startMeterTimer(QObject* owner, int intervalMs)
{
    if (owner == nullptr || intervalMs <= 0)
        return 0;
    const int id = schedule(intervalMs);
    m_owners[id] = owner;
    return id;
}

void MeterClock::stopMeterTimer(int id)
{
    // A beat's id has no owner entry, so it is ignored here just like 0.
    if (m_owners.erase(id) != 0)
        unschedule(id);
}

void MeterClock::updateOnNextFrame(QWidget* widget)
{
    if (widget == nullptr)
        return;
    // The frame timer is also stopped while a frame fires, so a repaint asked for from there goes
    // out at once unless something has armed the timer again.
    if (!m_frames.isActive()) {
        widget->update();
        return;
    }
    if (std::find(m_pendingUpdates.begin(), m_pendingUpdates.end(), widget) == m_pendingUpdates.end())
        m_pendingUpdates.emplace_back(widget);
    armFrame();
}

void MeterClock::join(PAMeter* meter, int intervalMs)
{
    auto beat = m_beats.find(intervalMs);
    if (beat == m_beats.end())
        beat = m_beats.emplace(intervalMs, Beat { schedule(intervalMs), {} }).first;
    std::vector<PAMeter*>& meters = beat->second.meters;
    if (std::find(meters.begin(), meters.end(), meter) == meters.end())
        meters.push_back(meter);
}

void MeterClock::leave(PAMeter* meter)
{
    // The search ends at the first beat that holds the meter, and join() does not look in other
    // beats: a meter has to leave before it joins with another interval.
    for (auto beat = m_beats.begin(); beat != m_beats.end(); ++beat) {
        std::vector<PAMeter*>& meters = beat->second.meters;
        const auto found = std::find(meters.begin(), meters.end(), meter);
        if (found == meters.end())
            continue;
        meters.erase(found);
        if (meters.empty()) {
            unschedule(beat->second.id);
            m_beats.erase(beat);
        }
        return;
    }
}

void MeterClock::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_frames.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // A timer fired may stop or start others: each id is looked up again. A repaint waiting for
    // this frame draws it anyway.
    m_frames.stop();
    // Pending repaints make the frame busy: at 100 a timer due at 125 then fires too, while one
    // due at 130 waits.
    for (int id : m_schedule.takeDue(m_clock.elapsed(), !m_pendingUpdates.empty()))
        fire(id);
    flushPendingUpdates();
    armFrame();
}

void MeterClock::fire(int id)
{
    const auto owner = m_owners.find(id);
    if (owner != m_owners.end()) {
        // An owner destroyed without stopping its timer is dropped when that timer next fires.
        if (owner->second.isNull()) {
            stopMeterTimer(id);
            return;
        }
        QTimerEvent tick(id);
        // Delivered before the call returns, and the owner may stop this timer meanwhile, which
        // erases the entry: it must not be read afterwards.
        QCoreApplication::sendEvent(owner->second.data(), &tick);
        return;
    }
    for (const auto& beat : m_beats) {
        if (beat.second.id != id)
            continue;
        // A repaint request leaves the list as it is; a copy still guards against a meter
        // leaving in between.
        const std::vector<PAMeter*> meters = beat.second.meters;
        for (PAMeter* meter : meters)
            meter->refresh();
        return;
    }
}

} // namespace UIWidgets
