/*
 * Wraps an OS-layer semaphore as a lock: ensureCreated makes it, then enter and leave bracket the
 * guarded work. Failures are traced, not thrown.
 */
#include "vcom/VComSemaphore.h"

#include "os/os.h"
#include "vcom/VComTrace.h"

namespace VCOM {
namespace {

    void traceText(const char* text)
    {
        if (text != nullptr)
            trace("%s", text);
    }

} // namespace

void VComSemaphore::ensureCreated()
{
    std::lock_guard<std::mutex> hold(m_creation);
    // After a failed creation the id is still 0, so a later call tries again.
    if (m_id.load() != 0)
        return;
    uint16_t id = 0;
    const OSSemaphoreDescriptor descriptor { 0, 0, 1, m_name };
    if (osCreateSemaphore(&id, &descriptor) == OS_OK)
        m_id.store(id);
    else
        traceText(m_texts.createFailed);
}

bool VComSemaphore::enter()
{
    const uint16_t id = m_id.load();
    if (id == 0 || osWaitSemaphore(id) != OS_OK) {
        traceText(m_texts.enterFailed);
        return false;
    }
    return true;
}

void VComSemaphore::leave()
{
    if (osSignalSemaphore(m_id.load()) != OS_OK)
        traceText(m_texts.leaveFailed);
}

} // namespace VCOM
