#pragma once

#include <cstdint>
#include <vector>

namespace UIWidgets {

// Which meter timers are due on a frame of one clock. A timer is due at each multiple of its
// interval, so timers of one interval share their frames wherever they started. It fires on the
// first frame at or after that time, or a frame earlier when that frame is drawn anyway: timers of
// different intervals (50 and 60 ms) then share frames instead of each taking frames of its own.
// A timer fires less than a frame from its time, at most once a frame, and keeps its interval on
// average. Times are in ms of one clock.
class MeterSchedule {
public:
    explicit MeterSchedule(int frameMs);

    void add(int id, int intervalMs, int64_t nowMs);
    void remove(int id);
    bool contains(int id) const;
    bool empty() const { return m_entries.empty(); }
    // The earliest due time, INT64_MAX without timers: a clock that wakes then, instead of on every
    // frame, skips the frames that would fire nothing.
    int64_t nextDueMs() const;
    // The timers to fire on a frame at nowMs, and the next due time of each taken. A busy frame
    // (drawn for other reasons) also takes the timers due before the next frame.
    std::vector<int> takeDue(int64_t nowMs, bool busy = false);

private:
    struct Entry {
        int id;
        int intervalMs;
        int64_t dueMs;
    };

    int64_t nextMultiple(int intervalMs, int64_t afterMs) const;

    int m_frameMs;
    std::vector<Entry> m_entries;
};

} // namespace UIWidgets
