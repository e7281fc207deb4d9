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
    // looks at every socket again before it waits. Safe beside close(): a
    // signal never reaches a closed or reused descriptor.
    void wake();
    // Under the interface lock, with a change of what the task waits for: the
    // wait of the task that began before the change (0 when it is not waiting).
    uint64_t currentWatch() const { return m_watch.load(); }
    // After the lock is released: signals the task only while that wait goes on.
    // A task whose wait ended collects its sockets again under the lock before it
    // waits, and sees the change then.
    void wakeIfStillWatching(uint64_t watch);
    // On the task: under the interface lock once its sockets are collected, and
    // after its wait.
    void beginWatch() { m_watch.store(++m_watches); }
    void endWatch() { m_watch.store(0); }
    // On the task: clears the signals seen.
    void drain();

    // Marks the calling thread as the task.
    static void markTaskThread();

private:
    std::atomic<int> m_fd { -1 };
    std::atomic<uint64_t> m_watch { 0 };
    uint64_t m_watches = 0; // the task's own count
    std::atomic<uint32_t> m_signalling { 0 }; // wake() calls that may hold the descriptor
};

} // namespace VCOM
