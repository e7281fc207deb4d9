#pragma once

#include <cstdint>

namespace UIWidgets {

// Thins a stream of input events (mouse moves, touch updates) to at most one per 30 ms. A clock
// value below the last delivered one (the clock wrapped or was set back) starts afresh.
class InputThrottle {
public:
    static constexpr uint32_t kIntervalMs = 30;

    // True when an event at `now` is delivered (and recorded); false when it is dropped.
    bool admit(uint32_t now);
    // Records an event delivered at `now` outside `admit` (one held back and delivered later).
    void delivered(uint32_t now) { m_lastDelivered = now; }

private:
    uint32_t m_lastDelivered = 0;
};

} // namespace UIWidgets
