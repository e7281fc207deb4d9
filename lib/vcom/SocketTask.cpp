/*
 * Carries the socket task from its creation to its last action. start() gives the OS layer an
 * entry that leads to run(), which does poller rounds until a stop is seen and then shuts the
 * sockets down. Atomic flags tell other threads how far it has come, and both ways of stopping
 * signal the waker, since a round waits without a time-out.
 */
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

} // namespace

int32_t SocketTask::start()
{
    m_running = false;
    m_stopRequested = false;
    m_stopped = false;
    m_wakeups = 0;
    OSTaskDescriptor descriptor {};
    descriptor.entry = &SocketTask::entry;
    descriptor.priority = 0;
    descriptor.stackSize = kStackSize;
    descriptor.name = "VSOCK";
    int32_t result = osCreateTask(&m_id, &descriptor);
    if (result == OS_OK) {
        // A stop the OS layer requests must reach the task in its wait as well.
        result = osSetTaskStopNotifier(m_id, &SocketTask::wakeForStop, this);
        if (result == OS_OK)
            result = osStartTask(m_id, this);
        // A task that was created but not started is deleted again, and the caller gets the first
        // error.
        if (result != OS_OK && osDeleteTask(m_id) != OS_OK)
            K_DBGBRK();
    }
    return result;
}

void SocketTask::requestStop()
{
    // The flag is set before the signal, so that the woken task finds it in its next check.
    m_stopRequested.store(true);
    SocketInterface::instance().waker().wake();
}

int32_t SocketTask::remove()
{
    return osDeleteTask(m_id);
}

void SocketTask::wakeForStop(void*)
{
    SocketInterface::instance().waker().wake();
}

void SocketTask::entry(void* task)
{
    static_cast<SocketTask*>(task)->run();
}

bool SocketTask::stopRequested()
{
    uint32_t bits = 0;
    // A stop from the OS layer sets no flag here; it shows as the result of osWaitTaskEvent.
    return m_stopRequested.load() || osWaitTaskEvent(&bits, 0, 0) == OS_E_STOP_REQUESTED;
}

void SocketTask::run()
{
    TaskWaker::markTaskThread();
    SocketInterface& sockets = SocketInterface::instance();
    {
        InterfaceLock lock;
        sockets.handles().closeAll();
    }
    m_running = true;

    SocketPoller poller(sockets);
    while (!stopRequested()) {
        poller.runOnce();
        ++m_wakeups;
    }

    {
        InterfaceLock lock;
        sockets.shutDown();
    }
    // Set last, so that whoever sees it knows the shutdown is over and the lock released.
    m_stopped = true;
}

} // namespace VCOM
