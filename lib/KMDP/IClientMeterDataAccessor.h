#pragma once

#include <cstdint>

namespace KMDP {

// One block of a meter datagram.
struct KMDPBlockHeader {
    uint8_t control; // bit 7 another block follows, bit 6 extended header, bits 0..4 the type
    uint8_t type; // 0..9
    uint8_t meterPoint;
    uint16_t firstElement;
    uint16_t elementCount;
    const uint8_t* extension; // with bit 6: the extension, its length field included
    uint16_t extensionLength;
};

// Takes the blocks of the console's meter datagrams; the elements stay in the
// client's buffer and are valid during the call only.
class IClientMeterDataAccessor {
public:
    virtual int32_t putMeterBlock(const KMDPBlockHeader* header, const uint8_t* elements, uint32_t length) = 0;
    virtual ~IClientMeterDataAccessor() = default;
};

} // namespace KMDP
