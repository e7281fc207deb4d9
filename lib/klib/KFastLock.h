#pragma once

#include <cstdint>
#include <mutex>

// Fetches the calling thread's operating-system id, the name KFastLock callers pass in.
// 0x80000000 for a null pointer, else 0.
int32_t getCurrentThreadIdValue(uint32_t* threadId);

namespace KLIB {

// Reader/writer lock by polling: any number of readers, or one writer that may lock again and
// may also read. Waiters sleep 1 ms between tries; no fairness, no time-out. A thread must not
// ask for the write side while it holds a read share. Misuse answers 0x80000000.
class KFastLock
{
public:
    using Hook = void (*)(uint32_t threadId);  // runs inside the lock's critical section
    static constexpr uint32_t kNoOwner = 0xFFFFFFFF;

    explicit KFastLock(Hook lockHook = nullptr, Hook unlockHook = nullptr);
    KFastLock(const KFastLock&) = delete;
    KFastLock& operator=(const KFastLock&) = delete;

    int32_t lockRead(uint32_t threadId);
    int32_t unlockRead(uint32_t threadId);
    int32_t lockWrite(uint32_t threadId);
    // A caller that is not the owner is reported with K_DBGBRK.
    int32_t unlockWrite(uint32_t threadId);

    int32_t getReaderCount() const;
    int32_t getWriterRecursion() const;
    uint32_t getOwner() const;

private:
    bool tryLockRead(uint32_t threadId);
    bool tryLockWrite(uint32_t threadId);

    int32_t m_readers = 0;
    int32_t m_writerRecursion = 0;
    uint32_t m_owner = kNoOwner;
    Hook m_lockHook;
    Hook m_unlockHook;
    mutable std::recursive_mutex m_criticalSection;
};

} // namespace KLIB
