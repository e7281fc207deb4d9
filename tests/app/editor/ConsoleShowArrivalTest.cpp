// When a console's show counts as arrived whole: the banks running as the console's sinks, nothing
// in transfer, the console's counters at 0, and all of it settled.
#include "editor/ConsoleShowArrival.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ZEPHRA::ConsoleShowArrival;
using ZEPHRA::DirSyncCounters;

using Banks = ConsoleShowArrival::Bank[ConsoleShowArrival::kBanks];

void allRunning(Banks& banks)
{
    for (ConsoleShowArrival::Bank& bank : banks)
        bank = { true, false };
}

TEST(ConsoleShowArrival, ArrivesOnlyOnceEverythingSettled)
{
    constexpr uint32_t kSettle = ConsoleShowArrival::kSettleMs;
    DirSyncCounters toGo;
    toGo.banks[3].initSync = 2;
    DirSyncCounters requested;
    requested.banks[0].requested = 1;
    const struct {
        const char* what;
        std::function<void(Banks&, DirSyncCounters&)> change;
        bool arrives;
    } rows[] = {
        { "all quiet", [](Banks&, DirSyncCounters&) {}, true },
        { "a bank not running yet", [](Banks& banks, DirSyncCounters&) { banks[4].running = false; }, false },
        { "a file in transfer", [](Banks& banks, DirSyncCounters&) { banks[1].receiving = true; }, false },
        { "files still to come", [&](Banks&, DirSyncCounters& counts) { counts = toGo; }, false },
        { "a file asked for", [&](Banks&, DirSyncCounters& counts) { counts = requested; }, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ConsoleShowArrival arrival;
        arrival.begin(1000);
        Banks banks;
        allRunning(banks);
        DirSyncCounters counts;
        row.change(banks, counts);
        EXPECT_FALSE(arrival.check(banks, counts, 1000 + kSettle - 1)) << "not settled yet";
        EXPECT_EQ(arrival.check(banks, counts, 1000 + kSettle + 1), row.arrives);
        EXPECT_EQ(arrival.isWatching(), !row.arrives);
    }
}

// Every movement starts the settling again; the answer comes once, across a wrapping clock.
TEST(ConsoleShowArrival, EachMovementStartsTheSettlingAgain)
{
    constexpr uint32_t kSettle = ConsoleShowArrival::kSettleMs;
    const uint32_t start = 0xFFFFFFFFu - 100;
    ConsoleShowArrival arrival;
    arrival.begin(start);
    Banks banks;
    allRunning(banks);
    DirSyncCounters counts;
    counts.banks[0].initSync = 1;
    EXPECT_FALSE(arrival.check(banks, counts, start + 10));
    counts.banks[0].initSync = 0;
    // The counts fell to 0: a movement.
    EXPECT_FALSE(arrival.check(banks, counts, start + 20));
    EXPECT_FALSE(arrival.check(banks, counts, start + 20 + kSettle - 1));
    arrival.noteMovement(start + 20 + kSettle - 1);
    EXPECT_FALSE(arrival.check(banks, counts, start + 20 + kSettle + 1));
    EXPECT_TRUE(arrival.check(banks, counts, start + 20 + 2 * kSettle));
    EXPECT_FALSE(arrival.check(banks, counts, start + 20 + 3 * kSettle)) << "once";
    arrival.end();
    EXPECT_FALSE(arrival.isWatching());
}

} // namespace
