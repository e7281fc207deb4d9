/*
 * Builds the interface lock on one OS semaphore. The scope object takes and signals it through
 * vsockLockInterrupt, which looks the semaphore up on each call. The mutex covers only that
 * lookup, so two first callers cannot both create it, and it is released before the wait on the
 * semaphore begins.
 */
#include "vcom/InterfaceLock.h"

#include "klib/Report.h"
#include "vcom/vsock.h"

#include "os/os.h"

#include <mutex>

namespace VCOM {

InterfaceLock::InterfaceLock()
    : m_held(vsockLockInterrupt(0, 1) == VSOCK_OK)
{
}

InterfaceLock::~InterfaceLock()
{
    if (m_held && vsockLockInterrupt(0, 0) != VSOCK_OK)
        K_DBGBRK();
}

} // namespace VCOM

namespace {

std::mutex creation;
uint16_t interfaceSemaphore = 0;

// The "VSWSINT" semaphore, created on first use; 0 while it cannot be created.
uint16_t interfaceSemaphoreId()
{
    std::lock_guard<std::mutex> hold(creation);
    if (interfaceSemaphore == 0) {
        const OSSemaphoreDescriptor descriptor { 0, 0, 1, "VSWSINT" };
        // A failed creation leaves 0, so the next call tries again.
        if (osCreateSemaphore(&interfaceSemaphore, &descriptor) != OS_OK)
            interfaceSemaphore = 0;
    }
    return interfaceSemaphore;
}

} // namespace

int32_t vsockLockInterrupt(uint32_t reserved, int32_t take)
{
    if (reserved != 0)
        return VSOCK_E_ARGUMENT;
    const uint16_t id = interfaceSemaphoreId();
    if (id == 0)
        return VSOCK_E_ARGUMENT;
    const int32_t result = take != 0 ? osWaitSemaphore(id) : osSignalSemaphore(id);
    return result == OS_OK ? VSOCK_OK : VSOCK_E_FAILED;
}
