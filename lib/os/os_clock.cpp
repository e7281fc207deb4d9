/*
 * Supplies the layer's millisecond clock and its sleep. Every reading goes through osGetTime,
 * which asks the installed hook or, without one, the monotonic system clock. The hook pointer is
 * the only shared state and is atomic, so it can be swapped while other threads read the time.
 * osSleep waits on the system clock even when a hook is installed, so simulated time does not
 * shorten a sleep.
 */
#include "os/os.h"

#include <atomic>
#include <cerrno>
#include <sched.h>
#include <time.h>

namespace {

std::atomic<OSTimeHook> installedTimeHook { nullptr };

// The performance counter of the platform: the monotonic clock in whole
// milliseconds, wrapping at 2^32.
int32_t readMonotonicClock(uint32_t* milliseconds)
{
    timespec now {};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return OS_E_SYSTEM;
    // The sum is formed in 64 bits so that only the final cast wraps: 4294968 s gives 4294968000
    // ms, which is returned as 704.
    const uint64_t total = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    *milliseconds = static_cast<uint32_t>(total);
    return OS_OK;
}

} // namespace

OSTimeHook osSetTimeHook(OSTimeHook hook)
{
    return installedTimeHook.exchange(hook);
}

int32_t osGetTime(uint32_t* milliseconds)
{
    if (!milliseconds)
        return OS_E_BAD_ARGUMENT;
    // Loaded once, so the null test and the call use the same pointer even if another thread swaps
    // the hook in between.
    const OSTimeHook hook = installedTimeHook.load();
    uint32_t now = 0;
    const int32_t result = hook ? hook(&now) : readMonotonicClock(&now);
    if (result != OS_OK) {
        *milliseconds = 0;
        return OS_E_SYSTEM;
    }
    *milliseconds = now;
    return OS_OK;
}

uint32_t osGetMilliseconds()
{
    uint32_t now = 0;
    return osGetTime(&now) == OS_OK ? now : 0;
}

uint32_t elapsedMilliseconds()
{
    return osGetMilliseconds();
}

uint32_t elapsedTime(uint32_t now, uint32_t earlier)
{
    return now - earlier;
}

int32_t osSleep(uint32_t milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return OS_OK;
    }
    // 1500 ms becomes 1 s and 500000000 ns; the split keeps the nanoseconds below one second, as
    // the call requires.
    timespec remaining { static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L };
    // A signal cuts the sleep short; sleep on for what is left.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &remaining, &remaining) == EINTR) { }
    return OS_OK;
}
