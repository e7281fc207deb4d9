#pragma once
// The discovered records: at most 32, each living until 7000 ms pass without
// another accepted datagram from it. Observers hear of arrivals, changes and
// expiries when the changes are handed out.

#include "KSDP/KsdpList.h"
#include "KSDP/ksdp.h"
#include "os/os.h"

#include <cstdint>

namespace KSDP {

struct KsdpLocalHost {
    KsdpServiceRecord record;
    OSOneShotTimer expiry;
    bool changed;
    bool present;
    // A device's answer to this searcher, while it waits to be sent.
    bool answerQueued;
};

class KsdpRecordStore {
public:
    static constexpr int16_t kCapacity = 32;
    static constexpr uint32_t kLifetimeMs = 7000;

    // Stores an accepted record (a new one, or the entry it refreshes) and
    // restarts its expiry; null when it is new and no entry is free.
    KsdpLocalHost* store(const KsdpServiceRecord& incoming);
    // Marks every present record whose time ran out absent; true when any did.
    bool expire();
    bool hasChanges();
    // Calls each callback with (record, present flag) for every changed record,
    // clears the flags and frees absent records no answer waits for.
    void notify(const KsdpCallback* callbacks, int32_t callbackCount);
    // Calls the callback with (record, 1) for every present record.
    void announcePresent(KsdpCallback callback);

    uint16_t presentCount();
    // The index-th present record in list order; false past the last.
    bool copyPresent(uint32_t index, KsdpServiceRecord* record);
    void clear() { m_hosts.clear(); }

private:
    KsdpLocalHost* findMatch(const KsdpServiceRecord& incoming);
    void freeAbsent();

    KsdpList<KsdpLocalHost, kCapacity> m_hosts;
};

} // namespace KSDP
