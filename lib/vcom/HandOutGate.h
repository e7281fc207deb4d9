#pragma once

#include <atomic>
#include <mutex>

namespace VCOM {

// Held by the task from before it releases the interface lock until its events are handed out.
// Closing a slot passes it under the interface lock, so every event of the slot reaches its
// callback before the close's own cancellations, and none after the slot is free again.
class HandOutGate {
public:
    std::unique_lock<std::mutex> hold() { return std::unique_lock<std::mutex>(m_mutex); }
    // Waits until events being handed out reached their callbacks.
    void pass();
    // Closes waiting in pass() now.
    int waiting() const { return m_waiting.load(); }

private:
    std::mutex m_mutex;
    std::atomic<int> m_waiting { 0 };
};

} // namespace VCOM
