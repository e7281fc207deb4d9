/*
 * Runs a one-shot timer that lives wholly in the caller's record: nothing fires by itself, and
 * expiry is noticed only when osTimerCheck is called. Start stores the clock value and the
 * duration, check compares them with the present time, and clear returns the record to idle. There
 * is no locking, so threads sharing a record must serialise their calls.
 */
#include "os/os.h"

int32_t osTimerStart(OSOneShotTimer* timer, uint32_t milliseconds)
{
    if (!timer)
        return OS_E_BAD_ARGUMENT;
    if (timer->state == OS_TIMER_STATE_BUSY)
        return OS_E_WRONG_STATE;
    uint32_t now = 0;
    // The clock is read before the record is touched, so a failed start leaves an earlier run as
    // it was.
    if (osGetTime(&now) != OS_OK)
        return OS_E_SYSTEM;
    timer->startTime = now;
    timer->remaining = milliseconds;
    timer->state = OS_TIMER_STATE_RUNNING;
    return OS_OK;
}

int32_t osTimerCheck(OSOneShotTimer* timer)
{
    if (!timer)
        return OS_E_BAD_ARGUMENT;
    if (timer->state == OS_TIMER_STATE_EXPIRED)
        return OS_TIMER_EXPIRED;
    if (timer->state != OS_TIMER_STATE_RUNNING)
        return OS_E_WRONG_STATE;
    uint32_t now = 0;
    if (osGetTime(&now) != OS_OK)
        return OS_E_SYSTEM;

    uint32_t elapsed = now - timer->startTime; // modulo 2^32 across a wrap
    // With start 0xFFFFFF00, 0x300 ms to go and now 0x100, 0x200 ms have passed; the record
    // becomes start 0x100 with 0x100 ms left, and so expires at 0x200.
    if (now < timer->startTime && elapsed < timer->remaining) {
        // The clock wrapped: count the rest from here.
        timer->startTime = now;
        timer->remaining -= elapsed;
        elapsed = 0;
    }
    // A duration of 0 is never greater than the elapsed time, so such a timer expires at its first
    // check.
    if (elapsed < timer->remaining)
        return OS_OK;
    timer->state = OS_TIMER_STATE_EXPIRED;
    return OS_TIMER_EXPIRED;
}

int32_t osTimerClear(OSOneShotTimer* timer)
{
    if (!timer)
        return OS_E_BAD_ARGUMENT;
    timer->state = OS_TIMER_STATE_IDLE;
    return OS_OK;
}

int32_t osTimerIsActive(OSOneShotTimer* timer)
{
    if (!timer)
        return OS_E_BAD_ARGUMENT;
    return timer->state == OS_TIMER_STATE_IDLE ? OS_E_WRONG_STATE : OS_OK;
}
