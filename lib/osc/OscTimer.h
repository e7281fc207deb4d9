#pragma once

#include "os/os.h"

#include <cstdint>

namespace KOSC {

// Owner of one one-shot timer record of the operating-system layer. Copies copy the record.
class OscTimer
{
public:
    // Starts idle: a record left as it came would read as running or expired.
    OscTimer() = default;
    OscTimer(const OscTimer&) = default;
    OscTimer& operator=(const OscTimer&) = default;
    virtual ~OscTimer() = default;

    // 0; back to idle.
    int32_t clear();
    // Started: running or expired.
    bool isActive() const;
    // (Re)starts from now; 0, or 0x80000000 when the layer refuses.
    int32_t start(uint32_t milliseconds);

    // What the last start recorded, for a host polling its timers.
    uint32_t getStartTime() const { return m_timer.startTime; }
    uint32_t getTimeout() const { return m_timer.remaining; }

private:
    mutable OSOneShotTimer m_timer = {OS_TIMER_STATE_IDLE, 0, 0};
};

} // namespace KOSC
