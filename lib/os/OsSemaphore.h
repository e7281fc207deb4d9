#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// One slot of the semaphore table: a counting semaphore (maximum count 0x7FFFFFFF) that is
// created and deleted in place and never freed, so signalling and waiting need no table lock.
// A thread still waiting when its semaphore is deleted waits for good: a later semaphore in the
// same slot never wakes it.
class OsSemaphore {
public:
    static constexpr int32_t kMaximumCount = 0x7FFFFFFF;

    OsSemaphore() = default;
    OsSemaphore(const OsSemaphore&) = delete;
    OsSemaphore& operator=(const OsSemaphore&) = delete;

    bool isCreated() const { return created_.load(std::memory_order_acquire); }
    // initialCount must lie within 0..kMaximumCount.
    void create(int32_t initialCount);
    void remove();

    // OS_OK; OS_E_WRONG_STATE when not created; OS_E_SYSTEM (and no change) when the count is at
    // its maximum.
    int32_t release();
    // Takes one unit, waiting without time-out. OS_OK, or OS_E_WRONG_STATE when not created.
    int32_t acquire();

private:
    std::mutex mutex_;
    std::condition_variable available_;
    std::atomic<bool> created_ { false }; // changed under mutex_; read without it to find free slots
    uint32_t generation_ = 0; // one more on every create, so waiters of a deleted one stay put
    uint32_t waiters_ = 0;
    bool staleWaiters_ = false; // waiters of a deleted generation are parked here
    int32_t count_ = 0;
};
