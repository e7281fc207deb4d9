#pragma once

#include <atomic>
#include <cstdint>

// An event object in the manner of the platform's: signalled or not, woken
// waiters consume the signal (automatic reset) or leave it set (manual reset).
// Waiters sleep on the signal word itself, so a wake-up costs the woken thread
// no lock to take back afterwards.
class OsEvent {
public:
    enum class Reset { Automatic, Manual };
    enum class WaitResult { Signalled, TimedOut };

    explicit OsEvent(Reset mode);
    OsEvent(const OsEvent&) = delete;
    OsEvent& operator=(const OsEvent&) = delete;

    void signal();
    void reset();
    // OS_WAIT_FOREVER waits without time-out.
    WaitResult wait(uint32_t timeoutMs);

private:
    // Takes the signal (automatic reset) or sees it (manual reset).
    bool take();

    const Reset mode_;
    std::atomic<uint32_t> signalled_ { 0 }; // 1 while signalled
    std::atomic<uint32_t> waiters_ { 0 }; // threads inside wait()
};
