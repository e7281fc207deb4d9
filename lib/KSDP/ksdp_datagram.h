#pragma once
// The discovery datagram: "KSDP", length L (everything after offset 5), flags,
// family, the sender's interface address and hardware address, the service
// type and the payload; big-endian, at most KSDP_MAX_DATAGRAM bytes.

#include "KSDP/ksdp.h"

#include <cstdint>

namespace KSDP {

constexpr uint32_t kHeaderSize = 31; // up to the service type
constexpr uint32_t kUncounted = 6; // magic and L itself
constexpr uint32_t kPayloadLengthSize = 2;
// The header, a one-byte type and the payload length.
constexpr uint32_t kMinimumDatagram = kHeaderSize + 1 + kPayloadLengthSize;
constexpr uint32_t kMinimumLength = kMinimumDatagram - kUncounted; // L
constexpr uint32_t kMaximumLength // L of a full type and payload
    = kHeaderSize + KSDP_MAX_TYPE + kPayloadLengthSize + KSDP_MAX_PAYLOAD - kUncounted;
constexpr uint32_t kLengthLimit = KSDP_MAX_DATAGRAM - kUncounted;
constexpr uint8_t kAnnouncementFlag = 0x80;
static_assert(kMinimumDatagram == 34 && kMinimumLength == 28 && kMaximumLength == 1306, "the datagram layout");

// Builds the datagram a service of the descriptor sends: flags 0x80 for the
// device role, 0 otherwise. KSDP_E_ARGUMENT when it would not fit capacity or
// the length limit.
int32_t buildDatagram(const KsdpNetworkDescriptor& descriptor, uint8_t* datagram, uint32_t capacity, uint32_t* length);

// Checks a received datagram and fills the record's datagram fields (not the
// local and received addresses). False for anything malformed.
bool parseDatagram(const uint8_t* datagram, uint32_t length, KsdpServiceRecord* record);

} // namespace KSDP
