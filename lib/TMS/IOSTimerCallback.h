#pragma once

#include <cstdint>

namespace TMS {

// Called by the periodic tick timer on the timer's own thread.
class IOSTimerCallback {
public:
    virtual ~IOSTimerCallback() = default;
    // Returns how many milliseconds from now no call can find work (0: any round may), so the
    // timer sleeps through the rounds between.
    virtual uint32_t onTimer() = 0;
};

} // namespace TMS
