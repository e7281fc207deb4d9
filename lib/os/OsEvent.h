#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// An event object in the manner of the platform's: signalled or not, woken
// waiters consume the signal (automatic reset) or leave it set (manual reset).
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
    const Reset mode_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};
