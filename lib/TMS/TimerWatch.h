#pragma once

#include <atomic>
#include <cstdint>

namespace TMS {

// What a thread's object timers may have due, kept where the tick timer's thread reads it without
// the timers' lock: a tick that can find no timer due need not wake the thread.
class TimerWatch {
public:
    // A timer (re)started: the next tick looks at the timers whatever was known before, and the
    // tick timer, which may sleep until then, asks again.
    void timerStarted();
    // On the owning thread, before it checks its timers: starts from here count again.
    void beginCheck() { m_Recheck.store(false); }
    // After the check: the earliest expiry of the running timers (none: no timer runs).
    void endCheck(bool anyRunning, uint32_t nextDueMs);
    // Whether a check at that time may find a timer due.
    bool mayBeDue(uint32_t nowMs) const;
    // Milliseconds from now until a timer may be due (0: at once); kNeverDue while none runs.
    uint32_t msUntilDue(uint32_t nowMs) const;
    static constexpr uint32_t kNeverDue = UINT32_MAX;

private:
    std::atomic<bool> m_Recheck { false };
    std::atomic<bool> m_Running { false };
    std::atomic<uint32_t> m_NextDue { 0 };
};

} // namespace TMS
