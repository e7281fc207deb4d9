#include "MMSFunc/mmsf_RecursiveMutexLocker.h"

#include "MMSFunc/mmsf_RecursiveMutex.h"

namespace MMSFUNC {

RecursiveMutexLocker::RecursiveMutexLocker(RecursiveMutex& mutex)
    : m_mutex(mutex)
    , m_result(mutex.lock())
{
}

RecursiveMutexLocker::~RecursiveMutexLocker()
{
    // An unlock by the locking task cannot be refused; the mutex reports any inconsistency.
    if (m_result == 0)
        m_mutex.unlock();
}

} // namespace MMSFUNC
