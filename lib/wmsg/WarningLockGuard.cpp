#include "wmsg/WarningLockGuard.h"

#include "TMS/TMSMutex.h"

namespace WMSG {

WarningLockGuard::WarningLockGuard(TMS::TMSMutex* lock)
    : m_lock(lock)
{
    if (m_lock != nullptr && m_lock->lock() != 0)
        m_lock = nullptr;
}

WarningLockGuard::~WarningLockGuard()
{
    // The owner always unlocks its own lock; the mutex reports misuse itself.
    if (m_lock != nullptr)
        (void)m_lock->unlock();
}

} // namespace WMSG
