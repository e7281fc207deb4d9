#include "osc/OscTimer.h"

#include "osc/OscResult.h"

namespace KOSC {

int32_t OscTimer::clear()
{
    static_cast<void>(osTimerClear(&m_timer));  // cannot fail on a member record
    return kOscOk;
}

bool OscTimer::isActive() const
{
    return osTimerIsActive(&m_timer) == OS_OK;
}

int32_t OscTimer::start(uint32_t milliseconds)
{
    return osTimerStart(&m_timer, milliseconds) < 0 ? kOscRefused : kOscOk;
}

} // namespace KOSC
