#include "os/OsEvent.h"

#include "os/os.h"

#include <chrono>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Sleeps while the word still holds expected, at most the time given (null: no limit); a wake,
// a changed word, a signal or the time's end returns.
void futexWait(std::atomic<uint32_t>& word, uint32_t expected, const timespec* timeout)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, timeout, nullptr, 0);
}

void futexWake(std::atomic<uint32_t>& word, int count)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

} // namespace

OsEvent::OsEvent(Reset mode)
    : mode_(mode)
{
}

void OsEvent::signal()
{
    // Both sequentially consistent: a waiter that counted itself before this store is seen
    // here, and one that counts itself later sees the signal before it sleeps.
    signalled_.store(1);
    if (waiters_.load() != 0)
        futexWake(signalled_, mode_ == Reset::Automatic ? 1 : INT_MAX);
}

void OsEvent::reset()
{
    signalled_.store(0);
}

bool OsEvent::take()
{
    if (mode_ == Reset::Manual)
        return signalled_.load() != 0;
    uint32_t expected = 1;
    return signalled_.compare_exchange_strong(expected, 0);
}

OsEvent::WaitResult OsEvent::wait(uint32_t timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const bool limited = timeoutMs != OS_WAIT_FOREVER;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    waiters_.fetch_add(1);
    WaitResult result = WaitResult::Signalled;
    while (!take()) {
        if (!limited) {
            futexWait(signalled_, 0, nullptr);
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            result = WaitResult::TimedOut;
            break;
        }
        // The relative time-out of a futex wait runs on the monotonic clock, as the deadline does.
        const timespec timeout { static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000) };
        futexWait(signalled_, 0, &timeout);
    }
    waiters_.fetch_sub(1);
    return result;
}
