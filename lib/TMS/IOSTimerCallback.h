#pragma once

namespace TMS {

// Called by the periodic tick timer on the timer's own thread.
class IOSTimerCallback {
public:
    virtual ~IOSTimerCallback() = default;
    virtual void onTimer() = 0;
};

} // namespace TMS
