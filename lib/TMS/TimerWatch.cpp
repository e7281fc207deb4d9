#include "TMS/TimerWatch.h"

#include "TMS/OSTimer.h"

namespace TMS {

void TimerWatch::timerStarted()
{
    m_Recheck.store(true);
    OSTimer::getInstance().wakeForWork();
}

void TimerWatch::endCheck(bool anyRunning, uint32_t nextDueMs)
{
    m_NextDue.store(nextDueMs);
    m_Running.store(anyRunning);
}

bool TimerWatch::mayBeDue(uint32_t nowMs) const
{
    return msUntilDue(nowMs) == 0;
}

uint32_t TimerWatch::msUntilDue(uint32_t nowMs) const
{
    if (m_Recheck.load())
        return 0;
    if (!m_Running.load())
        return kNeverDue;
    // The millisecond clock wraps: the expiry is ahead of now when the difference is positive.
    const int32_t ahead = static_cast<int32_t>(m_NextDue.load() - nowMs);
    return ahead > 0 ? static_cast<uint32_t>(ahead) : 0;
}

} // namespace TMS
