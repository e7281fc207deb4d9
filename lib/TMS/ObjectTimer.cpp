/*
 * Implements a software timer that is polled: check() compares the millisecond clock with
 * m_PrevTime and calls the observer once the interval has passed. setup() makes the timer
 * startable, and start() sets the reference time that check() measures from. Nothing here locks.
 */
#include "TMS/ObjectTimer.h"

#include "TMS/IObjectTimerObserver.h"
#include "TMS/TMSResult.h"
#include "TMS/TimerWatch.h"
#include "klib/Format.h"
#include "os/os.h"

#include <cstdio>

namespace TMS {

int32_t ObjectTimer::setup(
    int32_t id, uint32_t intervalMs, bool oneShot, IObjectTimerObserver* observer, TimerWatch* watch)
{
    // A zero interval would keep the catch-up loop in check() from ever ending.
    if (intervalMs == 0)
        return TMS_E_BAD_ARGUMENT;
    m_Id = id;
    m_Interval = intervalMs;
    m_OneShot = oneShot;
    m_Observer = observer;
    m_State = STOPPED;
    m_PrevTime = 0;
    m_Count = 0;
    m_Watch = watch;
    return TMS_OK;
}

// Leaves the timer STOPPED without an observer: start() succeeds, but check() then returns before
// measuring time. m_Watch is kept.
void ObjectTimer::reset(int32_t id)
{
    m_Id = id;
    m_Interval = 0xFFFFFFFF;
    m_OneShot = false;
    m_Observer = nullptr;
    m_State = STOPPED;
    m_PrevTime = 0;
    m_Count = 0;
}

void ObjectTimer::clear()
{
    *this = ObjectTimer();
}

int32_t ObjectTimer::start()
{
    if (m_State == NOT_CREATED)
        return TMS_E_FAILED;
    m_State = RUNNING;
    m_PrevTime = osGetMilliseconds();
    m_Count = 0;
    if (m_Watch)
        m_Watch->timerStarted();
    return TMS_OK;
}

int32_t ObjectTimer::restart()
{
    return start();
}

int32_t ObjectTimer::stop()
{
    if (m_State == NOT_CREATED)
        return TMS_E_FAILED;
    m_State = STOPPED;
    m_PrevTime = 0;
    m_Count = 0;
    return TMS_OK;
}

uint32_t ObjectTimer::getElapsed() const
{
    return osGetMilliseconds() - m_PrevTime;
}

void ObjectTimer::dump() const
{
    char line[64];
    if (formatText(line, sizeof line, nullptr, "[%d, %d] m_PrevTime = %08X\n", m_Id, m_Count, m_PrevTime) == 0)
        std::fputs(line, stdout);
}

int32_t ObjectTimer::check()
{
    if (!m_Observer)
        return TMS_OK;
    if (m_State == NOT_CREATED)
        return TMS_E_FAILED;
    if (m_State != RUNNING)
        return TMS_OK;
    // Unsigned subtraction survives a clock wrap: 0x10 - 0xFFFFFFF0 gives 0x20.
    uint32_t elapsed = osGetMilliseconds() - m_PrevTime;
    if (elapsed < m_Interval)
        return TMS_OK;

    // The timer is brought up to date before its observer runs, so that the observer may
    // restart, stop or remove it. Expiries missed while the thread was blocked are counted
    // but not reported: the observer hears of the first one only.
    IObjectTimerObserver* observer = m_Observer;
    const int32_t id = m_Id;
    // Taken before stop(), which zeroes m_Count, so a one-shot timer reports 1.
    const uint32_t firstCount = m_Count + 1;
    if (m_OneShot) {
        stop();
    } else {
        // With interval 100 and elapsed 350, m_Count grows by 3 and m_PrevTime by 300. The
        // remaining 50 ms count towards the next expiry, so lateness does not add up.
        do {
            ++m_Count;
            m_PrevTime += m_Interval;
            elapsed -= m_Interval;
        } while (elapsed >= m_Interval);
    }
    observer->onTimer(id, firstCount);
    return TMS_OK;
}

} // namespace TMS
