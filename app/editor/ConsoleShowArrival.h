#pragma once

#include "ZephraCoreServices/ZephraDirSyncCounters.h"

#include <cstdint>

namespace ZEPHRA {

// Says when a console's show, replacing the editor's, has arrived whole, or that it cannot: the
// memories are synchronised when it begins, so it watches the banks. The console's pass is over
// when the console says so: its own counters (the "From" initial-sync and requested counts it
// reports with "NotifySyncStatus") are all 0. The last file of a bank is handed over as its count
// falls to 0, so that report may come before the file: nothing may be in transfer and nothing may
// have moved for the settling time. A console that reported no counters is over only if no file
// came either (it has nothing to send); one that sends files and no counters never is. A file that
// did not arrive, or no movement for the stall time (the link's other waits), fails the watch.
class ConsoleShowArrival {
public:
    static constexpr uint32_t kSettleMs = 2000;
    static constexpr uint32_t kStallMs = 10000;
    static constexpr int32_t kBanks = DirSyncCounters::kBanks;

    struct Times {
        uint32_t settleMs = kSettleMs;
        uint32_t stallMs = kStallMs;
    };

    // What one bank of the link shows at a look.
    struct Bank {
        bool running = false; // the directory synchroniser runs as the console's sink
        bool receiving = false; // a file is in transfer
        uint32_t bytesDone = 0; // of the file in transfer
        uint32_t arrived = 0; // files received so far, a running count
        uint32_t failed = 0; // files offered that did not arrive, a running count
    };

    enum class Verdict { kWaiting, kArrived, kFailed };

    // The watch begins (the memories have arrived) from the banks as they are, or ends (the show
    // was let go or the link ended).
    void begin(uint32_t nowMs, const Times& times, const Bank (&banks)[kBanks]);
    void end() { m_watching = false; }
    bool isWatching() const { return m_watching; }
    // The console reported its counters.
    void noteCounters(uint32_t nowMs);
    // One look; kArrived or kFailed once, and the watch ends.
    Verdict check(const Bank (&banks)[kBanks], const DirSyncCounters& fromConsole, uint32_t nowMs);
    // Why the watch failed, for the log.
    const char* failure() const { return m_failure; }

private:
    Verdict finish(Verdict verdict, const char* failure);

    bool m_watching = false;
    Times m_times;
    bool m_countersHeard = false;
    bool m_fileSeen = false;
    uint32_t m_lastMovementMs = 0;
    Bank m_lastBanks[kBanks];
    DirSyncCounters m_lastCounters;
    const char* m_failure = "";
};

} // namespace ZEPHRA
