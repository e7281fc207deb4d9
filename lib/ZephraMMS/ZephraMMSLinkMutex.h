#pragma once

#include <atomic>
#include <cstdint>

namespace ZEPHRA {

// The named recursive mutex "MMSLink" over an operating-system semaphore: the owning task may
// lock it again and must unlock it as often. The owner word is atomic so that another task can
// test it without the semaphore; only the owner touches the depth.
class ZephraMMSLinkMutex {
public:
    ZephraMMSLinkMutex();
    ~ZephraMMSLinkMutex();
    ZephraMMSLinkMutex(const ZephraMMSLinkMutex&) = delete;
    ZephraMMSLinkMutex& operator=(const ZephraMMSLinkMutex&) = delete;

    // 0, or 0x80000000 without semaphore or task id (reported).
    int32_t lock();
    // 0, or 0x80000000 without semaphore, without task id or from a task that does not own it
    // (the last two reported).
    int32_t unlock();

private:
    static constexpr int32_t kNoOwner = -1;

    int32_t m_semaphore = -1;
    std::atomic<int32_t> m_owner { kNoOwner };
    int32_t m_depth = 0;
};

// Holds the mutex for its scope.
class ZephraMMSLinkMutexLock {
public:
    explicit ZephraMMSLinkMutexLock(ZephraMMSLinkMutex& mutex)
        : m_mutex(mutex)
        , m_locked(mutex.lock() == 0)
    {
    }
    ~ZephraMMSLinkMutexLock()
    {
        if (m_locked)
            static_cast<void>(m_mutex.unlock());
    }
    ZephraMMSLinkMutexLock(const ZephraMMSLinkMutexLock&) = delete;
    ZephraMMSLinkMutexLock& operator=(const ZephraMMSLinkMutexLock&) = delete;

private:
    ZephraMMSLinkMutex& m_mutex;
    bool m_locked;
};

} // namespace ZEPHRA
