#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A counting semaphore with the platform's maximum count of 0x7FFFFFFF.
class OsSemaphore {
public:
    static constexpr int32_t kMaximumCount = 0x7FFFFFFF;

    // initialCount must lie within 0..kMaximumCount.
    explicit OsSemaphore(int32_t initialCount);
    OsSemaphore(const OsSemaphore&) = delete;
    OsSemaphore& operator=(const OsSemaphore&) = delete;

    // Adds one unit; false (and no change) when the count is at its maximum.
    bool release();
    // Takes one unit, waiting without time-out.
    void acquire();

private:
    std::mutex mutex_;
    std::condition_variable available_;
    int32_t count_;
};
