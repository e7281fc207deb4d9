/*
 * Converts a network descriptor into the bytes to send, and received bytes into a record. Both
 * directions check every length before they touch the data it covers. parseDatagram() writes to
 * the record only after the last check, so a rejected datagram leaves the record as it was.
 */
#include "KSDP/ksdp_datagram.h"

#include <cstring>

namespace KSDP {
namespace {

    constexpr uint8_t kMagic[4] = { 'K', 'S', 'D', 'P' };

    uint16_t readWord(const uint8_t* bytes)
    {
        return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
    }

    void writeWord(uint8_t* bytes, uint32_t value)
    {
        bytes[0] = static_cast<uint8_t>(value >> 8);
        bytes[1] = static_cast<uint8_t>(value);
    }

    // Maps the wire values 4 and 6 to the socket layer's constants; other values pass through
    // unchanged and do not cause a rejection.
    int32_t familyOf(uint8_t family)
    {
        return family == 6 ? VSOCK_FAMILY_IPV6 : family == 4 ? VSOCK_FAMILY_IPV4 : family;
    }

} // namespace

int32_t buildDatagram(const KsdpNetworkDescriptor& descriptor, uint8_t* datagram, uint32_t capacity, uint32_t* length)
{
    const uint32_t typeLength = descriptor.typeLength;
    const uint32_t payloadLength = descriptor.payloadLength;
    // A 4-byte type with a 10-byte payload gives 31 + 4 + 2 + 10 = 47 bytes, and L is written as
    // 41.
    const uint32_t total = kHeaderSize + typeLength + kPayloadLengthSize + payloadLength;
    if (datagram == nullptr || length == nullptr || descriptor.type == nullptr || typeLength == 0
        || payloadLength > KSDP_MAX_PAYLOAD || (payloadLength != 0 && descriptor.payload == nullptr)
        || total - kUncounted > kLengthLimit || total > capacity)
        return KSDP_E_ARGUMENT;
    std::memset(datagram, 0, total);
    std::memcpy(datagram, kMagic, 4);
    writeWord(datagram + 4, total - kUncounted);
    // Only the pure device role sets the flag; a descriptor with KSDP_ROLE_BOTH builds a search.
    datagram[6] = descriptor.role == KSDP_ROLE_DEVICE ? kAnnouncementFlag : 0;
    datagram[7] = descriptor.family;
    std::memcpy(datagram + 8, descriptor.localAddress.address, 16);
    std::memcpy(datagram + 24, descriptor.hardwareAddress, 6);
    datagram[30] = static_cast<uint8_t>(typeLength);
    std::memcpy(datagram + kHeaderSize, descriptor.type, typeLength);
    writeWord(datagram + kHeaderSize + typeLength, payloadLength);
    if (payloadLength != 0)
        std::memcpy(datagram + kHeaderSize + typeLength + kPayloadLengthSize, descriptor.payload, payloadLength);
    *length = total;
    return KSDP_OK;
}

bool parseDatagram(const uint8_t* datagram, uint32_t length, KsdpServiceRecord* record)
{
    if (datagram == nullptr || record == nullptr || length < kMinimumDatagram || std::memcmp(datagram, kMagic, 4) != 0)
        return false;
    const uint32_t declared = readWord(datagram + 4);
    // Bytes beyond the declared end are tolerated and ignored; a datagram shorter than it declares
    // is refused.
    if (declared < kMinimumLength || declared > kMaximumLength || declared + kUncounted > length)
        return false;
    const uint32_t typeLength = datagram[30];
    // The minimum size only guarantees a one-byte type, so this must hold before the payload
    // length behind the type is read.
    if (typeLength == 0 || kHeaderSize + typeLength + kPayloadLengthSize > length)
        return false;
    const uint32_t payloadLength = readWord(datagram + kHeaderSize + typeLength);
    // The parts must add up exactly to the declared size. As that size was found to fit the
    // received length, the payload copy below stays within the datagram.
    if (payloadLength > KSDP_MAX_PAYLOAD
        || kHeaderSize + typeLength + kPayloadLengthSize + payloadLength != declared + kUncounted)
        return false;

    const uint8_t flags = datagram[6];
    record->kind = (flags & kAnnouncementFlag) != 0 ? KSDP_KIND_ANNOUNCEMENT : KSDP_KIND_SEARCH;
    // Flags 0xA5 give an announcement with upperFlags 2 and lowerFlags 5.
    record->upperFlags = static_cast<uint8_t>((flags >> 4) & 0x07);
    record->lowerFlags = static_cast<uint8_t>(flags & 0x0F);
    record->interfaceAddress = {};
    record->interfaceAddress.family = familyOf(datagram[7]);
    std::memcpy(record->interfaceAddress.address, datagram + 8, 16);
    std::memcpy(record->hardwareAddress, datagram + 24, 6);
    record->typeLength = static_cast<uint8_t>(typeLength);
    // No terminator is added and the rest of the array keeps its old bytes, so readers must go by
    // typeLength.
    std::memcpy(record->type, datagram + kHeaderSize, typeLength);
    record->payloadLength = static_cast<uint16_t>(payloadLength);
    std::memcpy(record->payload, datagram + kHeaderSize + typeLength + kPayloadLengthSize, payloadLength);
    std::memcpy(record->magic, datagram, 4);
    record->rawFlags = flags;
    record->rawFamily = datagram[7];
    return true;
}

} // namespace KSDP
