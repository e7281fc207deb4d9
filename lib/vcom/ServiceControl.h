#pragma once

#include "vcom/SocketTask.h"

#include <cstdint>

namespace VCOM {

// The service state (stopped, starting, running) under the "VSWSIF" semaphore,
// and the start and stop of the task.
class ServiceControl {
public:
    static ServiceControl& instance();

    int32_t start();
    int32_t stop();
    // VSOCK_STATE_...; stopped while the semaphore cannot be made.
    int32_t state();
    // The socket task's wake-ups since the service started.
    uint64_t taskWakeups() const { return m_task.wakeups(); }

private:
    ServiceControl() = default;

    // Runs the operation with "VSWSIF" held; VSOCK_E_FAILED when it cannot be taken.
    template <typename Operation> int32_t withStateLock(Operation operation);
    int32_t startLocked();
    int32_t stopLocked();

    uint16_t m_semaphore = 0;
    int32_t m_state = 0;
    SocketTask m_task;
};

} // namespace VCOM
