/*
 * Runs shared and exclusive access through one KFastLock and the parameter side through an
 * operating-system semaphore. For the two re-entrant sides a Side records the owning thread and
 * its extra levels; leave() takes off one level and tells the unlock method whether the underlying
 * lock must now be given up. A re-entrant side has to be unlocked by the thread that locked it.
 */
#include "devctrl/devctrl_PrmSemaphore.h"

#include "devctrl/devctrl_LockReport_p.h"
#include "klib/Report.h"
#include "os/os.h"

namespace DeviceControl {

namespace {

constexpr int32_t kMisuse = static_cast<int32_t>(0x80000000u);

int32_t currentThread()
{
    uint32_t id = 0;
    getCurrentThreadIdValue(&id);
    return static_cast<int32_t>(id);
}

} // namespace

PrmSemaphore::PrmSemaphore(uint16_t exclusiveReportSemaphore, uint16_t parameterSemaphore)
    : m_exclusiveReportSemaphore(exclusiveReportSemaphore)
    , m_parameterSemaphore(parameterSemaphore)
{
}

int32_t PrmSemaphore::lockShared()
{
    m_values.lockRead(static_cast<uint32_t>(currentThread()));
    return 0;
}

int32_t PrmSemaphore::unlockShared()
{
    m_values.unlockRead(static_cast<uint32_t>(currentThread()));
    return 0;
}

int32_t PrmSemaphore::lockExclusive()
{
    const int32_t caller = currentThread();
    // The comparison needs no lock: a thread's id is stored and cleared only by that thread, so a
    // match means the caller already holds the side.
    if (m_exclusive.owner.load() == caller) {
        ++m_exclusive.recursion;
        return 0;
    }
    m_values.lockWrite(static_cast<uint32_t>(caller));
    m_exclusive.owner.store(caller);
    // Counts only the levels beyond the first: after two locks it is 1, the first unlock brings it
    // to 0 and the second releases the side.
    m_exclusive.recursion = 0;
    return 0;
}

int32_t PrmSemaphore::unlockExclusive()
{
    const int32_t caller = currentThread();
    bool released = false;
    if (!leave(m_exclusive, caller, m_exclusiveReportSemaphore, &released))
        return kMisuse;
    // The owner is already cleared by leave(). Clearing it after the unlock could wipe out the id
    // that the next writer has just stored.
    if (released)
        m_values.unlockWrite(static_cast<uint32_t>(caller));
    return 0;
}

int32_t PrmSemaphore::lockParameter()
{
    const int32_t caller = currentThread();
    if (m_parameter.owner.load() == caller) {
        ++m_parameter.recursion;
        return 0;
    }
    if (osWaitSemaphore(m_parameterSemaphore) != OS_OK)
        return 0;
    m_parameter.owner.store(caller);
    m_parameter.recursion = 0;
    return 0;
}

int32_t PrmSemaphore::unlockParameter()
{
    bool released = false;
    if (!leave(m_parameter, currentThread(), m_parameterSemaphore, &released))
        return kMisuse;
    if (released)
        osSignalSemaphore(m_parameterSemaphore);
    return 0;
}

bool PrmSemaphore::leave(Side& side, int32_t caller, uint16_t reportSemaphore, bool* released)
{
    const int32_t owner = side.owner.load();
    if (owner != caller) {
        // An id of 0 only silences the report; the unlock is refused either way.
        if (reportSemaphore != 0) {
            debugBreakReport(LockReport::kSemaphoreSource,
                owner == kNoOwner ? LockReport::kUnlockWhileFree : LockReport::kUnlockByOther);
        }
        return false;
    }
    if (side.recursion > 0) {
        --side.recursion;
        *released = false;
        return true;
    }
    side.owner.store(kNoOwner);
    *released = true;
    return true;
}

} // namespace DeviceControl
