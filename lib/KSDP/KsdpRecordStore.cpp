/*
 * Keeps the table of discovered records and turns arrivals, changes and expiries into pending
 * notifications. store() and expire() only mark an entry as changed; notify() later hands it to
 * the callbacks, so several changes between two notifications reach an observer as one call with
 * the latest contents. An entry goes back to the list through freeAbsent(), once it is absent,
 * reported and no answer waits on it.
 */
#include "KSDP/KsdpRecordStore.h"

#include "KSDP/ksdp_support.h"

#include <cstring>

namespace KSDP {
namespace {

    bool sameType(const KsdpServiceRecord& a, const KsdpServiceRecord& b)
    {
        return KSDP::sameType(a.type, a.typeLength, b.type, b.typeLength);
    }

    // The kind is not compared because findMatch() already requires it to be equal. The payload
    // lengths are compared before the payload bytes, so memcmp covers the same length in both
    // records.
    bool differs(const KsdpServiceRecord& stored, const KsdpServiceRecord& incoming)
    {
        return stored.rawFlags != incoming.rawFlags || stored.rawFamily != incoming.rawFamily
            || !sameHost(stored.interfaceAddress, incoming.interfaceAddress)
            || std::memcmp(stored.hardwareAddress, incoming.hardwareAddress, sizeof(stored.hardwareAddress)) != 0
            || !sameType(stored, incoming) || stored.payloadLength != incoming.payloadLength
            || std::memcmp(stored.payload, incoming.payload, stored.payloadLength) != 0
            || !sameAddress(stored.local, incoming.local) || !sameAddress(stored.receivedFrom, incoming.receivedFrom);
    }

} // namespace

// These five fields are a record's identity. Hardware address, flags and payload are left out, so
// a device that changes its payload updates its entry instead of taking a second one.
KsdpLocalHost* KsdpRecordStore::findMatch(const KsdpServiceRecord& incoming)
{
    for (KsdpLocalHost& host : m_hosts) {
        const KsdpServiceRecord& stored = host.record;
        if (stored.kind == incoming.kind && sameHost(stored.interfaceAddress, incoming.interfaceAddress)
            && sameAddress(stored.receivedFrom, incoming.receivedFrom) && sameAddress(stored.local, incoming.local)
            && sameType(stored, incoming))
            return &host;
    }
    return nullptr;
}

KsdpLocalHost* KsdpRecordStore::store(const KsdpServiceRecord& incoming)
{
    KsdpLocalHost* host = findMatch(incoming);
    if (host == nullptr) {
        host = m_hosts.take();
        if (host == nullptr)
            return nullptr;
        host->record = incoming;
        host->changed = true;
    } else if (differs(host->record, incoming)) {
        host->record = incoming;
        host->changed = true;
    }
    // An expired entry can still be in the list, waiting for notify() or for its answer. A refresh
    // revives it here and reports it even when its contents are the same.
    if (!host->present) {
        host->present = true;
        host->changed = true;
    }
    // A failing clock leaves the timer idle: the record then stays until it is refreshed.
    osTimerStart(&host->expiry, kLifetimeMs);
    return host;
}

bool KsdpRecordStore::expire()
{
    bool any = false;
    for (KsdpLocalHost& host : m_hosts) {
        if (host.present && osTimerCheck(&host.expiry) == OS_TIMER_EXPIRED) {
            host.present = false;
            host.changed = true;
            any = true;
        }
    }
    // Records that expired just now have changed set and survive this call; it frees absent ones
    // that were reported earlier and whose answer has since gone.
    freeAbsent();
    return any;
}

bool KsdpRecordStore::hasChanges()
{
    for (KsdpLocalHost& host : m_hosts) {
        if (host.changed)
            return true;
    }
    return false;
}

void KsdpRecordStore::notify(const KsdpCallback* callbacks, int32_t callbackCount)
{
    for (KsdpLocalHost& host : m_hosts) {
        if (!host.changed)
            continue;
        for (int32_t index = 0; index < callbackCount; ++index)
            callbacks[index](&host.record, host.present ? 1 : 0);
        host.changed = false;
    }
    freeAbsent();
}

void KsdpRecordStore::freeAbsent()
{
    for (KsdpLocalHost& host : m_hosts) {
        if (!host.present && !host.changed && !host.answerQueued)
            m_hosts.release(&host);
    }
}

void KsdpRecordStore::announcePresent(KsdpCallback callback)
{
    for (KsdpLocalHost& host : m_hosts) {
        if (host.present)
            callback(&host.record, 1);
    }
}

uint16_t KsdpRecordStore::presentCount()
{
    uint16_t count = 0;
    for (KsdpLocalHost& host : m_hosts) {
        if (host.present)
            ++count;
    }
    return count;
}

bool KsdpRecordStore::copyPresent(uint32_t index, KsdpServiceRecord* record)
{
    // The index counts present records only: with entries present, absent, present, index 1 gives
    // the third entry.
    uint32_t at = 0;
    for (KsdpLocalHost& host : m_hosts) {
        if (!host.present)
            continue;
        if (at == index) {
            *record = host.record;
            return true;
        }
        ++at;
    }
    return false;
}

} // namespace KSDP
