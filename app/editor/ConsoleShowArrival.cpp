/*
 * Compares successive looks at the banks and counters, and restarts a quiet clock whenever
 * something changed. begin stores the baseline, check moves it on with each look, and finish ends
 * the watch, after which check answers kWaiting until the next begin.
 */
#include "editor/ConsoleShowArrival.h"

#include <utility>

namespace ZEPHRA {

void ConsoleShowArrival::begin(uint32_t nowMs, const Times& times, const Bank (&banks)[kBanks])
{
    m_watching = true;
    m_times = times;
    m_countersHeard = false;
    m_passBegun = false;
    m_fileSeen = false;
    m_lastMovementMs = nowMs;
    for (int32_t bank = 0; bank < kBanks; ++bank)
        m_lastBanks[bank] = banks[bank];
    m_lastCounters = DirSyncCounters();
    m_failure = Failure();
}

void ConsoleShowArrival::noteCounters(uint32_t nowMs)
{
    m_countersHeard = true;
    m_lastMovementMs = nowMs;
}

ConsoleShowArrival::Verdict ConsoleShowArrival::finish(Verdict verdict, Failure failure)
{
    m_watching = false;
    m_failure = std::move(failure);
    return verdict;
}

ConsoleShowArrival::Verdict ConsoleShowArrival::check(
    const Bank (&banks)[kBanks], const DirSyncCounters& fromConsole, bool namedScenesIn, uint32_t nowMs)
{
    if (!m_watching)
        return Verdict::kWaiting;
    bool moved = fromConsole.differs(m_lastCounters);
    bool settled = true;
    for (int32_t index = 0; index < kBanks; ++index) {
        const Bank& bank = banks[index];
        Bank& last = m_lastBanks[index];
        // Compared with the baseline and not with 0, so failures counted before the watch began do
        // not end it.
        if (bank.failed != last.failed)
            return finish(Verdict::kFailed, { Failure::Kind::kFileNotArrived, bank.failedFile, bank.failure });
        moved = moved || bank.arrived != last.arrived || bank.bytesDone != last.bytesDone
            || bank.receiving != last.receiving;
        m_fileSeen = m_fileSeen || bank.receiving || bank.arrived != last.arrived;
        settled = settled && bank.running && !bank.receiving;
        last = bank;
    }
    m_lastCounters = fromConsole;
    // Once set this stays set, which tells counters back at 0 from counters that have not risen
    // yet.
    m_passBegun = m_passBegun || m_fileSeen || !fromConsole.isZero();
    if (moved)
        m_lastMovementMs = nowMs;
    // Wrap-safe: the millisecond clock runs round.
    const uint32_t quietMs = nowMs - m_lastMovementMs;
    // Tested before arrival, so the stall time has to be longer than the settling time for a show
    // to arrive at all.
    if (quietMs >= m_times.stallMs)
        return finish(Verdict::kFailed, { Failure::Kind::kConsoleSilent, std::string(), 0 });
    const bool passOver = namedScenesIn && (!m_countersHeard || (m_passBegun && fromConsole.isZero()));
    // With a settling time of 2000 and the last movement at 5000, a look at 6999 still waits and
    // one at 7000 can arrive.
    if (!settled || !passOver || quietMs < m_times.settleMs)
        return Verdict::kWaiting;
    return finish(Verdict::kArrived, Failure());
}

} // namespace ZEPHRA
