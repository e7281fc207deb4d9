#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace TMS {

class IOSTimerCallback;

// The process-wide periodic timer that drives the thread ticks: one thread that calls its one
// callback on the rounds of a steady clock's period grid. Rounds the callback says hold no work
// are slept through, so an idle process is not woken every period. For the operating-system
// layer that thread is a foreign thread.
class OSTimer {
public:
    static OSTimer& getInstance();

    // 0; 0x80000000 when a timer runs already (it keeps running), for a period of 0, a null
    // callback or when the thread cannot be started.
    int32_t start(uint32_t periodMs, IOSTimerCallback* callback);
    // Stops the thread and forgets the callback; 0, or 0x80000000 when no timer runs or when
    // called from the timer's own callback.
    int32_t stop();
    bool isRunning() const;
    // Something may be due sooner than the callback last said: calls resume at the next round.
    void wakeForWork();

    OSTimer(const OSTimer&) = delete;
    OSTimer& operator=(const OSTimer&) = delete;

private:
    OSTimer() = default;
    ~OSTimer();
    void run(uint32_t periodMs, IOSTimerCallback* callback);

    mutable std::mutex m_Control; // serialises start and stop
    std::mutex m_Mutex; // guards m_StopRequested and m_WorkSooner
    std::condition_variable m_Wake;
    bool m_StopRequested = false;
    bool m_WorkSooner = false;
    std::thread m_Thread;
};

} // namespace TMS
