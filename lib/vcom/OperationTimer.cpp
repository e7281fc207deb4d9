#include "vcom/OperationTimer.h"

namespace VCOM {

void OperationTimer::start(int32_t timeoutMs)
{
    m_timeoutMs = timeoutMs;
    osTimerClear(&m_timer);
    if (timeoutMs > 0 && osTimerStart(&m_timer, static_cast<uint32_t>(timeoutMs)) != OS_OK)
        m_timeoutMs = 0; // without a clock the operation gives up at the first check
}

void OperationTimer::clear()
{
    m_timeoutMs = -1;
    osTimerClear(&m_timer);
}

bool OperationTimer::hasExpired(int32_t repeatedTimeoutMs)
{
    if (repeatedTimeoutMs == 0 || m_timeoutMs == 0)
        return true;
    if (m_timeoutMs < 0)
        return false;
    return osTimerCheck(&m_timer) != OS_OK;
}

} // namespace VCOM
