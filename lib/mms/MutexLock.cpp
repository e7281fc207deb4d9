#include "mms/MutexLock.h"

#include "mms/IMutex.h"

namespace MMS {

// The lock results are not looked at: a guard has no way to report them.
MutexLock::MutexLock(IMutex* mutex, uint8_t kind) : m_mutex(mutex), m_kind(kind)
{
    if (m_mutex == nullptr)
        return;
    if ((m_kind & kParameter) != 0)
        m_mutex->lockParameter();
    if ((m_kind & kExclusive) != 0)
        m_mutex->lockExclusive();
    if ((m_kind & kShared) != 0)
        m_mutex->lockShared();
}

MutexLock::~MutexLock()
{
    if (m_mutex == nullptr)
        return;
    if ((m_kind & kShared) != 0)
        m_mutex->unlockShared();
    if ((m_kind & kExclusive) != 0)
        m_mutex->unlockExclusive();
    if ((m_kind & kParameter) != 0)
        m_mutex->unlockParameter();
}

} // namespace MMS
