#pragma once

#include "TMS/ObjectTimer.h"
#include "TMS/TimerWatch.h"

#include <cstdint>
#include <list>

namespace TMS {

class IObjectTimer;
class IObjectTimerObserver;
class TMSMutex;

// The object timers of one thread, in the order they were created, guarded by the thread's
// "TMSThread" lock. Every operation answers 0x80000004 (getTimer: the null timer) while the
// list has no valid lock.
class ObjectTimerList {
public:
    using Timers = std::list<ObjectTimer>;

    // Stores the lock and removes every timer.
    void attach(TMSMutex* lock);

    // Sets up the timer of that id again (which stops it) or appends a new one, stopped.
    // Always 0 with a valid lock: with an interval of 0 the timer is not created and never fires.
    int32_t setTimer(int32_t id, uint32_t intervalMs, bool oneShot, IObjectTimerObserver* observer);
    // clearOnly keeps a cleared entry in the list; 0x80000009 for an unknown id.
    int32_t removeTimer(int32_t id, bool clearOnly);
    // The first timer of that id, or end().
    Timers::iterator findTimer(int32_t id);
    Timers::iterator end() { return m_Timers.end(); }
    // The timer of that id, or the null timer.
    IObjectTimer& getTimer(int32_t id);
    // Checks every timer in list order; 0. Observers run with the lock held and may set, start,
    // stop and remove timers, their own included.
    int32_t checkTimers();
    int32_t clearAll();
    // Read by the tick timer's thread without the lock.
    const TimerWatch& watch() const { return m_Watch; }

private:
    bool hasValidLock() const;
    Timers::iterator find(int32_t id);

    // Under the lock, after a check: what the watch tells the tick timer.
    void publishNextDue();

    TMSMutex* m_Lock = nullptr;
    Timers m_Timers;
    TimerWatch m_Watch;
};

} // namespace TMS
