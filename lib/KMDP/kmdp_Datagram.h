#pragma once
// The meter datagram: "KMDP", the console's 8-byte address, a 4-byte product
// tag, 4 bytes not examined, then typed blocks back to back (big-endian).

#include <cstdint>

namespace KMDP {

class IClientMeterDataAccessor;

constexpr uint32_t kDatagramHeaderSize = 20;
constexpr uint32_t kConsoleAddressSize = 8;
constexpr uint32_t kMaximumExtension = 1024;

constexpr int32_t kResultShort = static_cast<int32_t>(0x80000001u); // fewer than 20 bytes
constexpr int32_t kResultForeign = static_cast<int32_t>(0x80000002u); // magic, console or product differ
constexpr int32_t kResultBadBlock = static_cast<int32_t>(0x80000003u); // a block is malformed

// Checks the header against the console address and product tag and hands each
// block to the accessor; a malformed block ends the datagram.
int32_t parseMeterDatagram(const uint8_t* datagram, uint32_t length, const uint8_t* consoleAddress,
    const char* productTag, IClientMeterDataAccessor* accessor);

} // namespace KMDP
