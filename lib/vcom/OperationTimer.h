#pragma once

#include "os/os.h"

#include <cstdint>

namespace VCOM {

// The time-out of one pending socket operation: -1 never expires, 0 expires at
// the first check, n after n ms (a one-shot timer of the OS layer).
class OperationTimer {
public:
    void start(int32_t timeoutMs);
    void clear();
    // Asked when the caller repeats the call; a repeated call with a time-out of 0
    // gives the operation up as well.
    bool hasExpired(int32_t repeatedTimeoutMs);

private:
    int32_t m_timeoutMs = -1;
    OSOneShotTimer m_timer = {};
};

} // namespace VCOM
