#include "os/OsEvent.h"

#include "os/os.h"

#include <chrono>

OsEvent::OsEvent(Reset mode)
    : mode_(mode)
{
}

void OsEvent::signal()
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        signalled_ = true;
    }
    if (mode_ == Reset::Automatic)
        changed_.notify_one();
    else
        changed_.notify_all();
}

void OsEvent::reset()
{
    std::lock_guard<std::mutex> hold(mutex_);
    signalled_ = false;
}

OsEvent::WaitResult OsEvent::wait(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> hold(mutex_);
    const auto isSignalled = [this] { return signalled_; };
    if (timeoutMs == OS_WAIT_FOREVER) {
        changed_.wait(hold, isSignalled);
    } else if (!changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs), isSignalled)) {
        return WaitResult::TimedOut;
    }
    if (mode_ == Reset::Automatic)
        signalled_ = false;
    return WaitResult::Signalled;
}
