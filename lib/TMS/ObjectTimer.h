#pragma once

#include "TMS/IObjectTimer.h"

namespace TMS {

class IObjectTimerObserver;
class TimerWatch;

// A timer checked at the ticks of its thread. A late check calls the observer once and then
// skips the expiries it missed, keeping in phase with the start time.
class ObjectTimer : public IObjectTimer {
public:
    enum State : int32_t { NOT_CREATED = 0, STOPPED = 1, RUNNING = 2 };

    ObjectTimer() = default;

    // 0 and the timer stopped; 0x80000000 before setup.
    int32_t start() override;
    int32_t stop() override;
    int32_t restart() override;
    int32_t getId() const override { return m_Id; }
    uint32_t getCount() const override { return m_Count; }
    uint32_t getElapsed() const override;
    bool isCreated() const override { return m_State != NOT_CREATED; }
    bool isRunning() const override { return m_State == RUNNING; }
    bool isNull() const override { return false; }
    // Prints "[id, count] m_PrevTime = XXXXXXXX" on the standard output.
    void dump() const override;

    // 0x80000002 for an interval of 0 (nothing changes); otherwise stopped with the new values,
    // its starts told to the watch.
    int32_t setup(int32_t id, uint32_t intervalMs, bool oneShot, IObjectTimerObserver* observer,
        TimerWatch* watch = nullptr);
    // Stopped, with the id and no interval (0xFFFFFFFF) or observer.
    void reset(int32_t id);
    // Not created, id -1.
    void clear();
    // Calls the observer when the timer is due; 0, or 0x80000000 when not created.
    int32_t check();
    // When a running timer expires next.
    uint32_t nextDue() const { return m_PrevTime + m_Interval; }

private:
    int32_t m_Id = -1;
    uint32_t m_Interval = 0;
    bool m_OneShot = false;
    IObjectTimerObserver* m_Observer = nullptr;
    State m_State = NOT_CREATED;
    uint32_t m_PrevTime = 0; // the start time plus a whole number of intervals
    uint32_t m_Count = 0;
    TimerWatch* m_Watch = nullptr;
};

} // namespace TMS
