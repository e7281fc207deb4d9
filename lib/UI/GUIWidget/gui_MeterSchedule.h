#pragma once

#include <cstdint>
#include <vector>

namespace UIWidgets {

// Which meter timers are due on a frame of one clock. A timer fires on the frame nearest to each
// multiple of its interval, so timers of one interval share their frames wherever they started,
// and each keeps its interval on average. A timer fires at most once a frame. Times are in ms of
// one clock.
class MeterSchedule {
public:
    explicit MeterSchedule(int frameMs);

    void add(int id, int intervalMs, int64_t nowMs);
    void remove(int id);
    bool contains(int id) const;
    bool empty() const { return m_entries.empty(); }
    // The timers due on a frame at nowMs, and the next due time of each taken.
    std::vector<int> takeDue(int64_t nowMs);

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
