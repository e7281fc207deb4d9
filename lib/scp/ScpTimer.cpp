/*
 * Turns the operating-system layer's one-shot timer codes into plain answers: a negative start
 * code becomes kScpRefused, and only the expired state counts as elapsed.
 */
#include "scp/ScpTimer.h"

#include "scp/ScpResult.h"

namespace SCP {

bool ScpTimer::isRunning() const
{
    return osTimerIsActive(&m_timer) == OS_OK;
}

int32_t ScpTimer::start(uint32_t milliseconds)
{
    return osTimerStart(&m_timer, milliseconds) < 0 ? kScpRefused : kScpOk;
}

bool ScpTimer::hasExpired() const
{
    return osTimerCheck(&m_timer) == OS_TIMER_EXPIRED;
}

void ScpTimer::clear()
{
    static_cast<void>(osTimerClear(&m_timer));  // cannot fail on a member record
}

} // namespace SCP
