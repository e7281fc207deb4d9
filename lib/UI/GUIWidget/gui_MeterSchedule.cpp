#include "UI/GUIWidget/gui_MeterSchedule.h"

#include <algorithm>
#include <limits>

namespace UIWidgets {

MeterSchedule::MeterSchedule(int frameMs)
    : m_frameMs(std::max(1, frameMs))
{
}

int64_t MeterSchedule::nextMultiple(int intervalMs, int64_t afterMs) const
{
    return (afterMs / intervalMs + 1) * intervalMs;
}

void MeterSchedule::add(int id, int intervalMs, int64_t nowMs)
{
    remove(id);
    const int interval = std::max(1, intervalMs);
    m_entries.push_back({ id, interval, nextMultiple(interval, nowMs) });
}

void MeterSchedule::remove(int id)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [id](const Entry& entry) { return entry.id == id; }),
        m_entries.end());
}

bool MeterSchedule::contains(int id) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& entry) { return entry.id == id; });
}

int64_t MeterSchedule::nextDueMs() const
{
    int64_t next = std::numeric_limits<int64_t>::max();
    for (const Entry& entry : m_entries)
        next = std::min(next, entry.dueMs);
    return next;
}

std::vector<int> MeterSchedule::takeDue(int64_t nowMs, bool busy)
{
    // A timer due by now fires: on the next frame it would be a whole frame late. Once the frame
    // is drawn, the timers due before the next frame come along instead of drawing that one.
    const bool anyDue
        = busy || std::any_of(m_entries.begin(), m_entries.end(), [nowMs](const Entry& entry) { return entry.dueMs <= nowMs; });
    if (!anyDue)
        return {};
    const int64_t horizon = nowMs + m_frameMs;
    std::vector<int> due;
    for (Entry& entry : m_entries) {
        if (entry.dueMs >= horizon)
            continue;
        due.push_back(entry.id);
        entry.dueMs += entry.intervalMs;
        // Frames missed (a busy loop) are not made up for.
        if (entry.dueMs <= nowMs)
            entry.dueMs = nextMultiple(entry.intervalMs, nowMs);
    }
    return due;
}

} // namespace UIWidgets
