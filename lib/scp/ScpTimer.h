#pragma once

#include "os/os.h"

#include <cstdint>

namespace SCP {

// One one-shot timer of the operating-system layer; starts idle.
class ScpTimer
{
public:
    ScpTimer() = default;
    virtual ~ScpTimer() = default;

    // Running or expired: anything but idle.
    bool isRunning() const;
    // (Re)starts from now; 0, or 0x80000000 when the layer refuses.
    int32_t start(uint32_t milliseconds);
    // Back to idle.
    void clear();
    // The time-out has elapsed since the start (what a host polling its timers asks).
    bool hasExpired() const;

private:
    mutable OSOneShotTimer m_timer = {OS_TIMER_STATE_IDLE, 0, 0};
};

} // namespace SCP
