/*
 * Keeps a semaphore's count under a mutex with a condition variable: release adds a unit and
 * wakes, while acquire sleeps until the generation it joined has a unit to take.
 */
#include "os/OsSemaphore.h"

#include "os/os.h"

void OsSemaphore::create(int32_t initialCount)
{
    std::lock_guard<std::mutex> hold(mutex_);
    ++generation_;
    // Threads counted here wait on an earlier generation and never leave, so later releases have
    // to wake all sleepers to reach a live one.
    staleWaiters_ = waiters_ != 0;
    count_ = initialCount;
    created_.store(true, std::memory_order_release);
}

void OsSemaphore::remove()
{
    std::lock_guard<std::mutex> hold(mutex_);
    created_.store(false, std::memory_order_release);
    count_ = 0;
}

int32_t OsSemaphore::release()
{
    bool wakeAll = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (!created_.load(std::memory_order_relaxed))
            return OS_E_WRONG_STATE;
        if (count_ == kMaximumCount)
            return OS_E_SYSTEM;
        ++count_;
        wakeAll = staleWaiters_;
    }
    // A waiter of a deleted generation would swallow a single wake-up.
    if (wakeAll)
        available_.notify_all();
    else
        available_.notify_one();
    return OS_OK;
}

int32_t OsSemaphore::acquire()
{
    std::unique_lock<std::mutex> hold(mutex_);
    if (!created_.load(std::memory_order_relaxed))
        return OS_E_WRONG_STATE;
    const uint32_t generation = generation_;
    ++waiters_;
    available_.wait(hold, [&] {
        return generation_ == generation && created_.load(std::memory_order_relaxed) && count_ > 0;
    });
    --waiters_;
    // With one unit and two waiters woken, the first to retake the mutex leaves 0 and the other
    // sleeps on.
    --count_;
    return OS_OK;
}
