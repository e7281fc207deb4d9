#pragma once

#include "RecPlay/Core/RecPlayMutex.h"

namespace RecPlay {

// Holds an optional lock for one scope; without a lock it does nothing. Lock results are not
// checked: a failed lock still lets the operation run, as without a lock.
class RecPlayLockGuard
{
public:
    explicit RecPlayLockGuard(RecPlayMutex* lock)
        : m_lock(lock)
    {
        if (m_lock != nullptr)
            m_lock->lock();
    }
    ~RecPlayLockGuard()
    {
        if (m_lock != nullptr)
            m_lock->unlock();
    }
    RecPlayLockGuard(const RecPlayLockGuard&) = delete;
    RecPlayLockGuard& operator=(const RecPlayLockGuard&) = delete;

private:
    RecPlayMutex* m_lock;
};

} // namespace RecPlay
