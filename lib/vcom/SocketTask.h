#pragma once

#include <atomic>
#include <cstdint>

namespace VCOM {

// The task "VSOCK", the only place that waits for sockets. It runs poller
// rounds until asked to stop (by the service or the OS layer), then closes
// every socket left and reports that it stopped. It sleeps between rounds
// until a socket or the interface's waker has something for it.
class SocketTask {
public:
    // Creates and starts the task: 0, or the OS layer's failure.
    int32_t start();
    bool isRunning() const { return m_running.load(); }
    void requestStop();
    bool hasStopped() const { return m_stopped.load(); }
    // The rounds the task ran since it started: each is one wake-up.
    uint64_t wakeups() const { return m_wakeups.load(); }
    // Frees the task's record once its thread ended.
    int32_t remove();

private:
    static void entry(void* task);
    static void wakeForStop(void* task);
    void run();
    bool stopRequested();

    uint16_t m_id = 0;
    std::atomic<bool> m_running { false };
    std::atomic<bool> m_stopRequested { false };
    std::atomic<bool> m_stopped { false };
    std::atomic<uint64_t> m_wakeups { 0 };
};

} // namespace VCOM
