/*
 * Starts and stops the socket task and keeps the service state, each step running while one system
 * semaphore is held. The three vsock functions at the end forward to a single control object,
 * whose start, stop and state all pass through withStateLock. A start opens the waker and resets
 * the slots under the interface lock, then starts the task and waits until it runs. A stop asks
 * the task to end, waits for that, removes it and closes the waker.
 */
#include "vcom/ServiceControl.h"

#include "klib/Report.h"
#include "os/os.h"
#include "vcom/InterfaceLock.h"
#include "vcom/SocketInterface.h"
#include "vcom/vsock.h"

#include <mutex>

namespace VCOM {
namespace {

    constexpr uint32_t kStepMs = 10;
    // Bounds the waits for the task; it answers within a few ms.
    constexpr uint32_t kMaximumSteps = 1000;

    // Guards the creation of m_semaphore, so that two threads making the first call cannot both
    // create one.
    std::mutex semaphoreCreation;

    template <typename Condition> bool waitInSteps(Condition condition)
    {
        for (uint32_t step = 0; step < kMaximumSteps; ++step) {
            if (condition())
                return true;
            osSleep(kStepMs);
        }
        // One more check after the last sleep, so a condition that came true during it still
        // counts. The sleeps add up to 1000 steps of 10 ms, about 10 s.
        return condition();
    }

} // namespace

ServiceControl& ServiceControl::instance()
{
    static ServiceControl* const control = new ServiceControl();
    return *control;
}

template <typename Operation> int32_t ServiceControl::withStateLock(Operation operation)
{
    uint16_t semaphore = 0;
    {
        std::lock_guard<std::mutex> hold(semaphoreCreation);
        if (m_semaphore == 0) {
            const OSSemaphoreDescriptor descriptor { 0, 0, 1, "VSWSIF" };
            // A failed creation leaves 0 behind, so the next call tries again.
            if (osCreateSemaphore(&m_semaphore, &descriptor) != OS_OK)
                m_semaphore = 0;
        }
        semaphore = m_semaphore;
    }
    if (semaphore == 0 || osWaitSemaphore(semaphore) != OS_OK)
        return VSOCK_E_FAILED;
    const int32_t result = operation();
    if (osSignalSemaphore(semaphore) != OS_OK)
        K_DBGBRK();
    return result;
}

int32_t ServiceControl::start()
{
    return withStateLock([this] { return startLocked(); });
}

int32_t ServiceControl::stop()
{
    return withStateLock([this] { return stopLocked(); });
}

int32_t ServiceControl::state()
{
    int32_t current = VSOCK_STATE_STOPPED;
    // When the semaphore cannot be taken the lambda does not run, and the preset stopped value is
    // returned.
    withStateLock([&] {
        current = m_state;
        return VSOCK_OK;
    });
    return current;
}

int32_t ServiceControl::startLocked()
{
    if (m_state != VSOCK_STATE_STOPPED)
        return VSOCK_OK;
    SocketInterface& sockets = SocketInterface::instance();
    {
        // Taking the lock also makes "VSWSINT" on its first use.
        InterfaceLock lock;
        if (!lock.isHeld())
            return VSOCK_E_FAILED;
        // Without its waker the task could only poll: the start fails instead.
        const int32_t opened = sockets.waker().open();
        if (opened != VSOCK_OK)
            return opened;
        sockets.initialise();
    }
    if (m_task.start() != OS_OK) {
        sockets.waker().close();
        return VSOCK_E_FAILED;
    }
    m_state = VSOCK_STATE_STARTING;
    if (!waitInSteps([this] { return m_task.isRunning(); })) {
        m_task.requestStop();
        // The waker is closed only after the task has ended and been removed; a task that is still
        // alive could be waiting on it.
        if (!waitInSteps([this] { return m_task.hasStopped(); }) || m_task.remove() != OS_OK)
            K_DBGBRK();
        else
            sockets.waker().close();
        m_state = VSOCK_STATE_STOPPED;
        return VSOCK_E_FAILED;
    }
    m_state = VSOCK_STATE_RUNNING;
    return VSOCK_OK;
}

int32_t ServiceControl::stopLocked()
{
    if (m_state != VSOCK_STATE_RUNNING)
        return VSOCK_OK;
    m_task.requestStop();
    // On a time-out the state stays running and the waker stays open, so a later stop can wait
    // again.
    if (!waitInSteps([this] { return m_task.hasStopped(); }))
        return VSOCK_E_FAILED;
    if (m_task.remove() != OS_OK)
        K_DBGBRK(); // the thread outlived the wait; its record stays taken
    // The task ended: nobody waits on the waker, and the interface refuses
    // new work, so nobody signals it either.
    SocketInterface::instance().waker().close();
    m_state = VSOCK_STATE_STOPPED;
    return VSOCK_OK;
}

} // namespace VCOM

int32_t vsockStart()
{
    return VCOM::ServiceControl::instance().start();
}

int32_t vsockStop()
{
    return VCOM::ServiceControl::instance().stop();
}

int32_t vsockGetState()
{
    return VCOM::ServiceControl::instance().state();
}
