#pragma once

#include "ZephraCoreServices/ZephraDirSyncCounters.h"

#include <cstdint>

namespace ZEPHRA {

// Says when a console's show, replacing the editor's, has arrived whole: the memories are
// synchronised when it begins, so it watches the banks. Each bank must run as the console's sink,
// nothing may be in transfer, and the console's own counters (the "From" initial-sync and
// requested counts it reports with "NotifySyncStatus") must all be 0, and must have stayed so,
// with no file arriving, for kSettleMs. The console reports its counters only when they change,
// and the last file of a bank is on its way when its count falls to 0: the settling time covers
// both, and a bank of the console that has nothing to send.
class ConsoleShowArrival {
public:
    static constexpr uint32_t kSettleMs = 2000;
    static constexpr int32_t kBanks = DirSyncCounters::kBanks;

    // What one bank of the link shows at a look.
    struct Bank {
        bool running = false; // the directory synchroniser runs as the console's sink
        bool receiving = false; // a file is in transfer
    };

    // The watch begins (the memories have arrived) or ends (the show was let go or the link ended).
    void begin(uint32_t nowMs);
    void end() { m_watching = false; }
    bool isWatching() const { return m_watching; }
    // A file arrived or the console reported its counters.
    void noteMovement(uint32_t nowMs);
    // One look; true once, the first time the show has arrived whole, and the watch ends.
    bool check(const Bank (&banks)[kBanks], const DirSyncCounters& fromConsole, uint32_t nowMs);

private:
    bool m_watching = false;
    uint32_t m_lastMovementMs = 0;
    DirSyncCounters m_lastCounters;
};

} // namespace ZEPHRA
