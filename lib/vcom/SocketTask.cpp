#include "vcom/SocketTask.h"

#include "klib/Report.h"
#include "os/os.h"
#include "vcom/InterfaceLock.h"
#include "vcom/SocketInterface.h"
#include "vcom/SocketPoller.h"

namespace VCOM {
namespace {

    // The stack request; the OS layer raises it to its own floor.
    constexpr uint32_t kStackSize = 4096;
    constexpr uint32_t kIdleMs = 1;

} // namespace

int32_t SocketTask::start()
{
    m_running = false;
    m_stopRequested = false;
    m_stopped = false;
    OSTaskDescriptor descriptor {};
    descriptor.entry = &SocketTask::entry;
    descriptor.priority = 0;
    descriptor.stackSize = kStackSize;
    descriptor.name = "VSOCK";
    int32_t result = osCreateTask(&m_id, &descriptor);
    if (result == OS_OK) {
        result = osStartTask(m_id, this);
        if (result != OS_OK && osDeleteTask(m_id) != OS_OK)
            K_DBGBRK();
    }
    return result;
}

int32_t SocketTask::remove()
{
    return osDeleteTask(m_id);
}

void SocketTask::entry(void* task)
{
    static_cast<SocketTask*>(task)->run();
}

bool SocketTask::stopRequested()
{
    uint32_t bits = 0;
    return m_stopRequested.load() || osWaitTaskEvent(&bits, 0, 0) == OS_E_STOP_REQUESTED;
}

void SocketTask::run()
{
    SocketInterface& sockets = SocketInterface::instance();
    {
        InterfaceLock lock;
        sockets.handles().closeAll();
    }
    m_running = true;

    SocketPoller poller(sockets);
    while (!stopRequested()) {
        if (!poller.runOnce()) {
            uint32_t bits = 0;
            if (osWaitTaskEvent(&bits, 0, kIdleMs) == OS_E_STOP_REQUESTED)
                break;
        }
    }

    {
        InterfaceLock lock;
        sockets.shutDown();
    }
    m_stopped = true;
}

} // namespace VCOM
