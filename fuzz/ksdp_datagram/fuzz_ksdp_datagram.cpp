// Arbitrary bytes as received discovery datagrams: whatever the check accepts
// stays inside the record's bounds, builds back to the same bytes, and the
// record store never holds more than its capacity.
#include "KSDP/KsdpRecordStore.h"
#include "KSDP/ksdp_datagram.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Called by the store from notify, so it tests the record as the store kept it, not the one just
// parsed.
void noticed(const KsdpServiceRecord* record, int32_t)
{
    check(record->typeLength != 0 && record->payloadLength <= KSDP_MAX_PAYLOAD);
}

void rebuild(const KsdpServiceRecord& record, const uint8_t* data, size_t size)
{
    // The inverse of parsing: the descriptor takes its fields from the record, with the role
    // derived from the kind, an announcement coming from a device and anything else from a
    // listener.
    KsdpNetworkDescriptor descriptor {};
    descriptor.role = record.kind == KSDP_KIND_ANNOUNCEMENT ? KSDP_ROLE_DEVICE : KSDP_ROLE_LISTENER;
    descriptor.family = record.rawFamily;
    descriptor.localAddress = record.interfaceAddress;
    std::memcpy(descriptor.hardwareAddress, record.hardwareAddress, 6);
    descriptor.typeLength = record.typeLength;
    descriptor.type = record.type;
    descriptor.payloadLength = record.payloadLength;
    descriptor.payload = record.payload;
    std::vector<uint8_t> built(KSDP_MAX_DATAGRAM);
    uint32_t length = 0;
    check(KSDP::buildDatagram(descriptor, built.data(), KSDP_MAX_DATAGRAM, &length) == KSDP_OK);
    // The input may be longer than what is rebuilt, since bytes can trail the payload. This check
    // also keeps the memcmp below inside data.
    check(length <= size);
    // The descriptor has no field for the flags, so the received byte is put in place before
    // comparing.
    built[6] = record.rawFlags;
    check(std::memcmp(built.data(), data, length) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept across inputs, so records pile up and the capacity check gets a store that can fill.
    static KSDP::KsdpRecordStore store;
    const uint32_t length = size > KSDP_MAX_DATAGRAM ? KSDP_MAX_DATAGRAM : static_cast<uint32_t>(size);
    KsdpServiceRecord record {};
    if (!KSDP::parseDatagram(data, length, &record))
        return 0;
    check(record.typeLength >= 1 && record.payloadLength <= KSDP_MAX_PAYLOAD);
    // With a type of 4 bytes and a payload of 10, the datagram must have at least 31 + 4 + 2 + 10
    // = 47 bytes.
    check(31u + record.typeLength + 2u + record.payloadLength <= length);
    rebuild(record, data, length);

    record.receivedFrom.host = record.interfaceAddress;
    store.store(record);
    check(store.presentCount() <= KSDP::KsdpRecordStore::kCapacity);
    const KsdpCallback callbacks[1] = { &noticed };
    store.notify(callbacks, 1);
    // Notifying must use up the pending changes, hence the order of these two calls.
    check(!store.hasChanges());
    return 0;
}
