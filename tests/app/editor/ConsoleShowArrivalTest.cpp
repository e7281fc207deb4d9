// When a console's show counts as arrived whole, and when it cannot: the console's word that its
// pass, once begun, is over, the banks running as its sinks, nothing in transfer, all of it
// settled; a file that did not arrive (named) or a pass that stops moving or never begins fails.
#include "editor/ConsoleShowArrival.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ZEPHRA::ConsoleShowArrival;
using ZEPHRA::DirSyncCounters;
using Verdict = ConsoleShowArrival::Verdict;

using Banks = ConsoleShowArrival::Bank[ConsoleShowArrival::kBanks];

constexpr uint32_t kStart = 1000;
constexpr ConsoleShowArrival::Times kTimes { 300, 5000 };

// A running bank, receiving that many bytes of a file, with that many files in.
ConsoleShowArrival::Bank running(bool receiving = false, uint32_t bytesDone = 0, uint32_t arrived = 0)
{
    ConsoleShowArrival::Bank bank;
    bank.running = true;
    bank.receiving = receiving;
    bank.bytesDone = bytesDone;
    bank.arrived = arrived;
    return bank;
}

void allRunning(Banks& banks)
{
    for (ConsoleShowArrival::Bank& bank : banks)
        bank = running();
}

// What a look finds changed from all banks running, quiet, with the counters at 0.
using Change = std::function<void(Banks&, DirSyncCounters&)>;

// The look at the banks at a time after the start, with the counters the console reported.
struct Look {
    uint32_t atMs;
    Change change;
    bool countersReported; // "NotifySyncStatus" came just before this look
    bool namedScenesIn = true; // every scene file the console's scene lists name has arrived
};

TEST(ConsoleShowArrival, ArrivesOnTheConsolesWordAndFailsOnALostFileOrAStall)
{
    const Change none = [](Banks&, DirSyncCounters&) {};
    const Change toGo = [](Banks&, DirSyncCounters& counts) { counts.banks[3].initSync = 2; };
    const Change oneArrived = [](Banks& banks, DirSyncCounters&) { banks[0].arrived = 1; };
    const Change arrivedAndToGo = [&](Banks& banks, DirSyncCounters& counts) {
        oneArrived(banks, counts);
        toGo(banks, counts);
    };
    const Change lastInTransfer = [](Banks& banks, DirSyncCounters&) { banks[0] = running(true, 2048); };
    const Change bankNotRunning = [](Banks& banks, DirSyncCounters&) { banks[4].running = false; };
    const Change askedFor = [](Banks&, DirSyncCounters& counts) { counts.banks[0].requested = 1; };
    const Change lost = [](Banks& banks, DirSyncCounters&) {
        banks[2].failed = 1;
        banks[2].failedFile = "Dante.tz8p";
        banks[2].failure = -1;
    };
    using Kind = ConsoleShowArrival::Failure::Kind;
    const struct {
        const char* what;
        std::vector<Look> looks;
        Verdict last; // at the last look; every look before it waits
        Kind failure = Kind::kNone;
    } rows[] = {
        { "a console with nothing to send: no scene named, no counters, no file",
            { { 10, none, false }, { 310, none, false } }, Verdict::kArrived },
        { "scenes named, no counters, no file: a console slow to begin is waited for",
            { { 10, none, false, false }, { 3000, none, false, false } }, Verdict::kWaiting },
        { "counters at 0 before its pass began", { { 10, none, true }, { 3000, none, false } }, Verdict::kWaiting },
        { "a pass begun late, then over",
            { { 10, none, true }, { 3000, toGo, true }, { 3100, oneArrived, true }, { 3450, oneArrived, false } },
            Verdict::kArrived },
        { "a console that never begins", { { 10, none, false, false }, { 5010, none, false, false } },
            Verdict::kFailed, Kind::kConsoleSilent },
        { "not settled yet", { { 10, none, false }, { 200, none, false } }, Verdict::kWaiting },
        { "a bank not running yet", { { 10, bankNotRunning, false }, { 400, bankNotRunning, false } },
            Verdict::kWaiting },
        { "the counters fell to 0 and the last file came",
            { { 10, toGo, true }, { 100, oneArrived, true }, { 450, oneArrived, false } }, Verdict::kArrived },
        { "the counters at 0, the last file still in transfer",
            { { 10, toGo, true }, { 100, lastInTransfer, true }, { 900, lastInTransfer, false } }, Verdict::kWaiting },
        { "files still to come, however long the pause between files",
            { { 10, toGo, true }, { 100, arrivedAndToGo, false }, { 4000, arrivedAndToGo, false } },
            Verdict::kWaiting },
        { "files and no counters: once begun, over when they stop coming for the settle",
            { { 10, oneArrived, false }, { 200, oneArrived, false }, { 320, oneArrived, false } }, Verdict::kArrived },
        { "files and no counters, a scene named not in yet",
            { { 10, oneArrived, false, false }, { 900, oneArrived, false, false } }, Verdict::kWaiting },
        { "files and no counters, one asked for again",
            { { 10, oneArrived, false }, { 20, lastInTransfer, false }, { 900, lastInTransfer, false } },
            Verdict::kWaiting },
        { "files and the counters late",
            { { 10, oneArrived, false }, { 600, oneArrived, true }, { 950, oneArrived, false } }, Verdict::kArrived },
        { "a file asked for", { { 10, askedFor, true }, { 400, askedFor, false } }, Verdict::kWaiting },
        { "a file that did not arrive", { { 10, lost, false } }, Verdict::kFailed, Kind::kFileNotArrived },
        { "a pass that stopped with files to go", { { 10, toGo, true }, { 5010, toGo, false } }, Verdict::kFailed,
            Kind::kConsoleSilent },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Banks before;
        allRunning(before);
        before[0].running = false; // the banks start as the watch begins
        ConsoleShowArrival arrival;
        arrival.begin(kStart, kTimes, before);
        for (size_t i = 0; i < row.looks.size(); ++i) {
            const Look& look = row.looks[i];
            Banks banks;
            allRunning(banks);
            DirSyncCounters counts;
            look.change(banks, counts);
            if (look.countersReported)
                arrival.noteCounters(kStart + look.atMs);
            const Verdict verdict = arrival.check(banks, counts, look.namedScenesIn, kStart + look.atMs);
            EXPECT_EQ(verdict, i + 1 == row.looks.size() ? row.last : Verdict::kWaiting) << "look " << i;
        }
        EXPECT_EQ(arrival.isWatching(), row.last == Verdict::kWaiting);
        EXPECT_EQ(arrival.failure().kind, row.failure);
        if (row.failure == Kind::kFileNotArrived)
            EXPECT_EQ(arrival.failure().file, "Dante.tz8p");
    }
}

// A file in transfer that moves keeps the watch alive past the stall time; the answer comes once,
// across a wrapping clock.
TEST(ConsoleShowArrival, MovingBytesAreNoStallAndTheAnswerComesOnce)
{
    const uint32_t start = 0xFFFFFFFFu - 100;
    Banks banks;
    allRunning(banks);
    ConsoleShowArrival arrival;
    arrival.begin(start, kTimes, banks);
    DirSyncCounters counts;
    counts.banks[2].initSync = 1;
    arrival.noteCounters(start + 10);
    EXPECT_EQ(arrival.check(banks, counts, true, start + 10), Verdict::kWaiting);
    counts.banks[2].initSync = 0;
    banks[2].receiving = true;
    for (uint32_t at = 1000; at <= 3 * kTimes.stallMs; at += 1000) {
        banks[2].bytesDone += 2048;
        EXPECT_EQ(arrival.check(banks, counts, true, start + at), Verdict::kWaiting) << at;
    }
    banks[2] = running(false, 0, 1);
    const uint32_t done = start + 3 * kTimes.stallMs + 100;
    EXPECT_EQ(arrival.check(banks, counts, true, done), Verdict::kWaiting);
    EXPECT_EQ(arrival.check(banks, counts, true, done + kTimes.settleMs), Verdict::kArrived);
    EXPECT_EQ(arrival.check(banks, counts, true, done + 2 * kTimes.settleMs), Verdict::kWaiting) << "once";
    EXPECT_FALSE(arrival.isWatching());
}

} // namespace
