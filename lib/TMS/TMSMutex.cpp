/*
 * Builds a lock that its holder may take again out of a semaphore of count 1, an owner id and a
 * depth counter. lock compares the caller's task id with the stored owner: a match only raises the
 * depth, while another caller waits on the semaphore and then records itself. unlock undoes this,
 * and only the outermost one signals the semaphore.
 */
#include "TMS/TMSMutex.h"

#include "TMS/TMSMutexReport_p.h"
#include "TMS/TMSResult.h"
#include "klib/Report.h"
#include "os/os.h"

namespace TMS {

TMSMutex::TMSMutex(const char* name)
{
    const char* semaphoreName = name ? name : kDefaultName;
    OSSemaphoreDescriptor descriptor {};
    descriptor.initialCount = 1;
    descriptor.name = semaphoreName;
    uint16_t id = 0;
    if (osCreateSemaphore(&id, &descriptor) != OS_OK) {
        debugBreakReport(MutexReport::kSource, MutexReport::kCreateFailed);
        reportErrorAt("TMSMutex.cpp", __LINE__, "[E] TMSMutex[%s] - Cannot create semaphore!\n", semaphoreName);
        return;
    }
    m_SemaphoreId = id;
}

TMSMutex::~TMSMutex()
{
    if (!isValid())
        return;
    if (m_Owner.load() != kFree)
        debugBreakReport(MutexReport::kSource, MutexReport::kDestroyedWhileHeld);
    osDeleteSemaphore(m_SemaphoreId);
}

bool TMSMutex::isValid() const
{
    return m_SemaphoreId != kNoSemaphore;
}

int32_t TMSMutex::lock()
{
    if (!isValid())
        return TMS_E_FAILED;
    uint16_t caller = 0;
    if (osGetTaskId(&caller) != OS_OK) {
        debugBreakReport(MutexReport::kSource, MutexReport::kLockWithoutId);
        return TMS_E_FAILED;
    }
    // Only the caller stores its own id, so a match cannot change under it; waiting on the
    // semaphore here would block the holder on itself.
    if (m_Owner.load() == caller) {
        ++m_Depth;
        return TMS_OK;
    }
    if (osWaitSemaphore(m_SemaphoreId) != OS_OK)
        return TMS_E_FAILED;
    m_Owner.store(caller);
    m_Depth = 0;
    return TMS_OK;
}

int32_t TMSMutex::unlock()
{
    if (!isValid())
        return TMS_E_FAILED;
    uint16_t caller = 0;
    if (osGetTaskId(&caller) != OS_OK) {
        debugBreakReport(MutexReport::kSource, MutexReport::kUnlockWithoutId);
        return TMS_E_FAILED;
    }
    const int32_t owner = m_Owner.load();
    if (owner != caller) {
        if (owner != kFree) {
            debugBreakReport(MutexReport::kSource, MutexReport::kUnlockByOther);
            return TMS_E_NOT_OWNER;
        }
        debugBreakReport(MutexReport::kSource, MutexReport::kUnlockWhileFree);
        return TMS_OK;
    }
    // Three nested locks leave the depth at 2: two unlocks count it down to 0 and the third one
    // signals.
    if (m_Depth > 0) {
        --m_Depth;
        return TMS_OK;
    }
    m_Depth = 0;
    // Cleared before the signal; otherwise a woken waiter could store its id and have it
    // overwritten with kFree.
    m_Owner.store(kFree);
    if (osSignalSemaphore(m_SemaphoreId) != OS_OK)
        return TMS_E_FAILED;
    return TMS_OK;
}

} // namespace TMS
