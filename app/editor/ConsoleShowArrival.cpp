#include "editor/ConsoleShowArrival.h"

namespace ZEPHRA {

void ConsoleShowArrival::begin(uint32_t nowMs)
{
    m_watching = true;
    m_lastMovementMs = nowMs;
    m_lastCounters = DirSyncCounters();
}

void ConsoleShowArrival::noteMovement(uint32_t nowMs)
{
    m_lastMovementMs = nowMs;
}

bool ConsoleShowArrival::check(const Bank (&banks)[kBanks], const DirSyncCounters& fromConsole, uint32_t nowMs)
{
    if (!m_watching)
        return false;
    bool settled = !fromConsole.differs(m_lastCounters);
    m_lastCounters = fromConsole;
    for (const Bank& bank : banks)
        settled = settled && bank.running && !bank.receiving;
    if (!settled) {
        m_lastMovementMs = nowMs;
        return false;
    }
    // Wrap-safe: the millisecond clock runs round.
    if (!fromConsole.isZero() || nowMs - m_lastMovementMs < kSettleMs)
        return false;
    m_watching = false;
    return true;
}

} // namespace ZEPHRA
