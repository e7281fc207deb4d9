#pragma once

#include <atomic>
#include <cstdint>

namespace VCOM {

// The task "VSOCK", the only place that waits for sockets. It runs poller
// rounds until asked to stop (by the service or the OS layer), then closes
// every socket left and reports that it stopped.
class SocketTask {
public:
    // Creates and starts the task: 0, or the OS layer's failure.
    int32_t start();
    bool isRunning() const { return m_running.load(); }
    void requestStop() { m_stopRequested.store(true); }
    bool hasStopped() const { return m_stopped.load(); }
    // Frees the task's record once its thread ended.
    int32_t remove();

private:
    static void entry(void* task);
    void run();
    bool stopRequested();

    uint16_t m_id = 0;
    std::atomic<bool> m_running { false };
    std::atomic<bool> m_stopRequested { false };
    std::atomic<bool> m_stopped { false };
};

} // namespace VCOM
