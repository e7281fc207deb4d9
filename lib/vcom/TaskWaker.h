#pragma once

#include <atomic>
#include <cstdint>

namespace VCOM {

// The descriptor the socket task waits on beside its sockets: any thread
// signals it when the task must look again (a new operation, a new or closed
// socket, a stop), so the task never has to poll on a timer.
class TaskWaker {
public:
    // VSOCK_OK, or the service's code for why the descriptor cannot be made.
    int32_t open();
    void close();
    int fd() const { return m_fd.load(); }

    // Signals the task; a call on the task itself is left out, as the task
    // looks at every socket again before it waits.
    void wake();
    // Under the interface lock, after a change of what the task waits for: signals
    // only a task that collected its sockets before the change. One that did not
    // collects them again under the lock, and sees the change then.
    void wakeIfWatching();
    // On the task: under the interface lock once its sockets are collected, and
    // after its wait.
    void beginWatch() { m_watching.store(true); }
    void endWatch() { m_watching.store(false); }
    // On the task: clears the signals seen.
    void drain();

    // Marks the calling thread as the task.
    static void markTaskThread();

private:
    std::atomic<int> m_fd { -1 };
    std::atomic<bool> m_watching { false };
};

} // namespace VCOM
