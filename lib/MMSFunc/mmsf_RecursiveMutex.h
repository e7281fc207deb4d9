#pragma once

#include <atomic>
#include <cstdint>

namespace MMSFUNC {

// The storage front ends' lock: a named operating-system mutex that its holder may lock again,
// as often as it unlocks it. Holders are told apart by their task id, so threads of the thread
// system and foreign threads (the GUI thread) can share it.
class RecursiveMutex {
public:
    static constexpr const char* kDefaultName = "MMSFUNC";

    // A null name gives kDefaultName. When the mutex cannot be created every operation answers
    // 0x80000002.
    explicit RecursiveMutex(const char* name = nullptr);
    virtual ~RecursiveMutex();
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    // 0; 0x80000000 when the caller has no task id.
    virtual int32_t lock();
    // 0; 0x80000008 when the caller does not hold the mutex; 0x80000000 as lock.
    virtual int32_t unlock();

    bool isValid() const { return m_mutexId >= 0; }

private:
    static constexpr int32_t kFree = -1;

    int32_t m_mutexId = -1;
    std::atomic<int32_t> m_owner { kFree };
    int32_t m_depth = 0; // nested locks beyond the first; touched by the owner only
};

} // namespace MMSFUNC
