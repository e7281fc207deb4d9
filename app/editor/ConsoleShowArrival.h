#pragma once

#include "ZephraCoreServices/ZephraDirSyncCounters.h"

#include <cstdint>
#include <string>

namespace ZEPHRA {

// Says when a console's show, replacing the editor's, has arrived whole, or that it cannot: the
// memories are synchronised when it begins, so it watches the banks. The console's pass is over
// on the console's own word, never on quiet time alone: every scene file its scene lists name
// has arrived, and, once its pass has begun (counters above 0 or a file in), its own counters
// (the "From" initial-sync and requested counts it reports with "NotifySyncStatus") are all 0
// again; a console that reports no counters has ended its pass when its files stopped coming for
// the settling time. The last file of a bank is handed over as its count falls to 0, so that
// report may come before the file: nothing may be in transfer or asked for again and nothing may
// have moved for the settling time. A console slow to begin is waited for up to the stall time.
// A file that did not arrive, or no movement for the stall time (the link's other waits), fails
// the watch.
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
        bool receiving = false; // a file is in transfer or asked for again
        uint32_t bytesDone = 0; // of the file in transfer
        uint32_t arrived = 0; // files received so far, a running count
        uint32_t failed = 0; // files offered that did not arrive, a running count
        std::string failedFile; // the last of them
        int32_t failure = 0; // and the transferer's error
    };

    enum class Verdict { kWaiting, kArrived, kFailed };

    // Why a watch failed.
    struct Failure {
        enum class Kind { kNone, kConsoleSilent, kFileNotArrived };
        Kind kind = Kind::kNone;
        std::string file;
        int32_t error = 0;
    };

    // The watch begins (the memories have arrived) from the banks as they are, or ends (the show
    // was let go or the link ended).
    void begin(uint32_t nowMs, const Times& times, const Bank (&banks)[kBanks]);
    void end() { m_watching = false; }
    bool isWatching() const { return m_watching; }
    // The console reported its counters.
    void noteCounters(uint32_t nowMs);
    // One look, with whether every scene file the console's scene lists name is in; kArrived or
    // kFailed once, and the watch ends.
    Verdict check(const Bank (&banks)[kBanks], const DirSyncCounters& fromConsole, bool namedScenesIn, uint32_t nowMs);
    const Failure& failure() const { return m_failure; }

private:
    Verdict finish(Verdict verdict, Failure failure);

    bool m_watching = false;
    Times m_times;
    bool m_countersHeard = false;
    bool m_passBegun = false;
    bool m_fileSeen = false;
    uint32_t m_lastMovementMs = 0;
    Bank m_lastBanks[kBanks];
    DirSyncCounters m_lastCounters;
    Failure m_failure;
};

} // namespace ZEPHRA
