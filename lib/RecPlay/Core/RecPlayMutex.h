#pragma once

#include <atomic>
#include <cstdint>

namespace RecPlay {

// The recorder library's recursive lock over an OS counting semaphore: a task that holds it may
// take it again and must release it as often. Owners are OS task ids, those of threads the OS
// layer did not start included (0x8000 + slot).
class RecPlayMutex
{
public:
    // Creates its semaphore; without one (no OS layer yet, no free id) every call fails.
    RecPlayMutex();
    RecPlayMutex(const RecPlayMutex&) = delete;
    RecPlayMutex& operator=(const RecPlayMutex&) = delete;
    ~RecPlayMutex();

    // 0, or 0x80000000 without a semaphore or when the caller has no task id.
    int32_t lock();
    // 0, or 0x80000000 without a semaphore, without a task id or by a task that does not own it
    // (reported, owner and count kept).
    int32_t unlock();

    bool isValid() const { return m_semaphore != kNoSemaphore; }

private:
    static constexpr int32_t kNoSemaphore = -1;
    static constexpr int32_t kFree = -1;

    int32_t m_semaphore = kNoSemaphore;
    // A 16-bit task id, or kFree; only the owner itself can find its own id here.
    std::atomic<int32_t> m_owner{kFree};
    int32_t m_count = 0;
};

} // namespace RecPlay
