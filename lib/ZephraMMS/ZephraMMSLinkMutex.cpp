/*
 * Builds a recursive mutex from an operating-system semaphore by recording the owning task and
 * counting its extra locks. Only a task that is not the owner waits on the semaphore, and only the
 * outermost unlock() signals it.
 */
#include "ZephraMMS/ZephraMMSLinkMutex.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "klib/Report.h"
#include "os/os.h"

namespace ZEPHRA {

namespace {

    // The calling task's id, or -1 (reported) when the layer has none for it.
    int32_t callingTask()
    {
        uint16_t id = 0;
        if (osGetTaskId(&id) != OS_OK) {
            K_DBGBRK();
            return -1;
        }
        return id;
    }

} // namespace

ZephraMMSLinkMutex::ZephraMMSLinkMutex()
{
    const OSSemaphoreDescriptor descriptor { 0, 0, 1, "MMSLink" };
    uint16_t id = 0;
    if (osCreateSemaphore(&id, &descriptor) != OS_OK) {
        K_DBGBRK();
        return;
    }
    // Until this is set the number stays -1, which makes lock() and unlock() fail at once.
    m_semaphore = id;
}

ZephraMMSLinkMutex::~ZephraMMSLinkMutex()
{
    if (m_semaphore < 0)
        return;
    if (m_owner.load() != kNoOwner && m_depth > 0)
        K_DBGBRK();
    static_cast<void>(osDeleteSemaphore(static_cast<uint16_t>(m_semaphore)));
}

int32_t ZephraMMSLinkMutex::lock()
{
    if (m_semaphore < 0)
        return kLinkFailed;
    const int32_t task = callingTask();
    if (task < 0)
        return kLinkFailed;
    // No other task stores this task's id, so a match proves ownership; waiting again would block
    // the task on itself.
    if (m_owner.load() == task) {
        ++m_depth;
        return kLinkOk;
    }
    if (osWaitSemaphore(static_cast<uint16_t>(m_semaphore)) != OS_OK)
        return kLinkFailed;
    m_owner.store(task);
    m_depth = 0;
    return kLinkOk;
}

int32_t ZephraMMSLinkMutex::unlock()
{
    if (m_semaphore < 0)
        return kLinkFailed;
    const int32_t task = callingTask();
    if (task < 0)
        return kLinkFailed;
    if (m_owner.load() != task) {
        K_DBGBRK();
        return kLinkFailed;
    }
    // The depth counts extra locks only: after two locks it is 1, the first unlock makes it 0 and
    // the second releases.
    if (m_depth > 0) {
        --m_depth;
        return kLinkOk;
    }
    // Cleared before the signal, or it could erase the id of the task that wakes up.
    m_owner.store(kNoOwner);
    return osSignalSemaphore(static_cast<uint16_t>(m_semaphore)) == OS_OK ? kLinkOk : kLinkFailed;
}

} // namespace ZEPHRA
