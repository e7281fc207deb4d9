#include "os/OsSemaphore.h"

OsSemaphore::OsSemaphore(int32_t initialCount)
    : count_(initialCount)
{
}

bool OsSemaphore::release()
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (count_ == kMaximumCount)
            return false;
        ++count_;
    }
    available_.notify_one();
    return true;
}

void OsSemaphore::acquire()
{
    std::unique_lock<std::mutex> hold(mutex_);
    available_.wait(hold, [this] { return count_ > 0; });
    --count_;
}
