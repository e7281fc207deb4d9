#pragma once

#include <atomic>
#include <cstdint>

namespace TMS {

// A named mutex that its holder may lock again, as often as it unlocks it. Holders are told
// apart by their operating-system layer id, so foreign threads (the GUI thread, the tick timer)
// can hold it as well as the layer's own tasks. Built on a semaphore of initial count 1.
class TMSMutex {
public:
    static constexpr const char* kDefaultName = "TMSMutex";

    // A null name gives kDefaultName. When the semaphore cannot be created the mutex stays
    // invalid: lock and unlock answer 0x80000000 and guarded code skips its work.
    explicit TMSMutex(const char* name = nullptr);
    ~TMSMutex();
    TMSMutex(const TMSMutex&) = delete;
    TMSMutex& operator=(const TMSMutex&) = delete;

    // 0; 0x80000000 without a semaphore or caller id.
    int32_t lock();
    // 0; 0x80000000 as lock; 0x80000005 when another thread holds the mutex.
    int32_t unlock();
    bool isValid() const;

private:
    static constexpr uint16_t kNoSemaphore = 0xFFFF;
    static constexpr int32_t kFree = -1;

    uint16_t m_SemaphoreId = kNoSemaphore;
    std::atomic<int32_t> m_Owner { kFree };
    int32_t m_Depth = 0; // extra locks by the owner beyond the first; touched by the owner only
};

} // namespace TMS
