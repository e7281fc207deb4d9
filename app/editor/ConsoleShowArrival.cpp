#include "editor/ConsoleShowArrival.h"

namespace ZEPHRA {

void ConsoleShowArrival::begin(uint32_t nowMs, const Times& times, const Bank (&banks)[kBanks])
{
    m_watching = true;
    m_times = times;
    m_countersHeard = false;
    m_fileSeen = false;
    m_lastMovementMs = nowMs;
    for (int32_t bank = 0; bank < kBanks; ++bank)
        m_lastBanks[bank] = banks[bank];
    m_lastCounters = DirSyncCounters();
    m_failure = "";
}

void ConsoleShowArrival::noteCounters(uint32_t nowMs)
{
    m_countersHeard = true;
    m_lastMovementMs = nowMs;
}

ConsoleShowArrival::Verdict ConsoleShowArrival::finish(Verdict verdict, const char* failure)
{
    m_watching = false;
    m_failure = failure;
    return verdict;
}

ConsoleShowArrival::Verdict ConsoleShowArrival::check(
    const Bank (&banks)[kBanks], const DirSyncCounters& fromConsole, uint32_t nowMs)
{
    if (!m_watching)
        return Verdict::kWaiting;
    bool moved = fromConsole.differs(m_lastCounters);
    bool settled = true;
    for (int32_t index = 0; index < kBanks; ++index) {
        const Bank& bank = banks[index];
        Bank& last = m_lastBanks[index];
        if (bank.failed != last.failed)
            return finish(Verdict::kFailed, "a file did not arrive");
        moved = moved || bank.arrived != last.arrived || bank.bytesDone != last.bytesDone
            || bank.receiving != last.receiving;
        m_fileSeen = m_fileSeen || bank.receiving || bank.arrived != last.arrived;
        settled = settled && bank.running && !bank.receiving;
        last = bank;
    }
    m_lastCounters = fromConsole;
    if (moved)
        m_lastMovementMs = nowMs;
    // Wrap-safe: the millisecond clock runs round.
    const uint32_t quietMs = nowMs - m_lastMovementMs;
    if (quietMs >= m_times.stallMs)
        return finish(Verdict::kFailed, "nothing moved on");
    const bool passOver = m_countersHeard ? fromConsole.isZero() : !m_fileSeen;
    if (!settled || !passOver || quietMs < m_times.settleMs)
        return Verdict::kWaiting;
    return finish(Verdict::kArrived, "");
}

} // namespace ZEPHRA
