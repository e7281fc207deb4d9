#pragma once

#include <cstdint>

namespace TMS {

// Told when an object timer expires, on the thread that owns the timer.
class IObjectTimerObserver {
public:
    // count: expiries since the timer was last started.
    virtual int32_t onTimer(int32_t timerId, uint32_t count) = 0;
    virtual ~IObjectTimerObserver() = default;
};

} // namespace TMS
