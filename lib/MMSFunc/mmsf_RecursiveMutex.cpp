/*
 * Builds a re-lockable mutex from an operating-system semaphore with one count, an owner task id
 * and a nesting depth. The first lock waits on the semaphore and then records the owner; further
 * locks by that task only raise the depth. unlock lowers the depth until it is zero, then frees
 * the owner and signals the semaphore.
 */
#include "MMSFunc/mmsf_RecursiveMutex.h"

#include "MMSFunc/mmsf_Result.h"
#include "klib/Report.h"
#include "os/os.h"

namespace MMSFUNC {

namespace {

constexpr const char* kSource = "lib/MMSFunc/mmsf_RecursiveMutex";

// The caller's task id, -1 (reported) when it has none.
int32_t callerTaskId()
{
    uint16_t id = 0;
    if (osGetTaskId(&id) != OS_OK) {
        debugBreakReport(kSource, __LINE__);
        return -1;
    }
    return id;
}

} // namespace

RecursiveMutex::RecursiveMutex(const char* name)
{
    OSSemaphoreDescriptor descriptor {};
    descriptor.initialCount = 1;
    descriptor.name = name ? name : kDefaultName;
    uint16_t id = 0;
    if (osCreateSemaphore(&id, &descriptor) == OS_OK)
        m_mutexId = id;
    else
        reportErrorAt(kSource, __LINE__, "[E] RecursiveMutex[%s]::RecursiveMutex - Cannot create mutex!\n",
            descriptor.name);
}

RecursiveMutex::~RecursiveMutex()
{
    if (isValid())
        osDeleteSemaphore(static_cast<uint16_t>(m_mutexId));
}

int32_t RecursiveMutex::lock()
{
    if (!isValid())
        return kResultMissing;
    const int32_t caller = callerTaskId();
    if (caller < 0)
        return kResultFailed;
    // Without this test the holder would wait on its own semaphore forever. Three locks leave the
    // depth at 2, so two unlocks count down and the third releases.
    if (m_owner.load() == caller) {
        ++m_depth;
        return kResultOk;
    }
    if (osWaitSemaphore(static_cast<uint16_t>(m_mutexId)) != OS_OK)
        return kResultFailed;
    m_owner.store(caller);
    m_depth = 0;
    return kResultOk;
}

int32_t RecursiveMutex::unlock()
{
    if (!isValid())
        return kResultMissing;
    const int32_t caller = callerTaskId();
    if (caller < 0)
        return kResultFailed;
    if (m_owner.load() != caller) {
        debugBreakReport(kSource, __LINE__);
        return kResultNotOwner;
    }
    if (m_depth > 0) {
        --m_depth;
        return kResultOk;
    }
    // Cleared before the signal, because a store after it could overwrite the id of the next
    // holder.
    m_owner.store(kFree);
    if (osSignalSemaphore(static_cast<uint16_t>(m_mutexId)) != OS_OK)
        return kResultFailed;
    return kResultOk;
}

} // namespace MMSFUNC
