#pragma once

#include <cstdint>

namespace MMS {

class IDirtyFlagHolder;
class ParameterNode;
struct ElementPositions;
struct ValueImages;

// Takes one parameter's values over from a foreign image (another definition version,
// already in host order), element by element, leaving protected elements alone.
class ParameterMerge
{
public:
    // The foreign side of one parameter.
    struct Foreign
    {
        const uint8_t* record;  // its host-order "PR" record (32 bytes)
        const uint8_t* values;  // its first value byte in the foreign data image
        uint32_t available;     // foreign bytes from values to the end of the data image
        uint8_t bitBase;        // bit parameters: bit of element 0 in the first byte
    };

    // protection: optional selection data laid out like the local data image (non-zero protects).
    // 0x100 when anything changed; 0 when the value class does not fit the local type; the
    // record's read error; 0x80000002 for foreign values beyond the available bytes.
    static int32_t merge(const ParameterNode& parameter, const Foreign& foreign, const ElementPositions& positions,
                         const ValueImages& images, const uint8_t* protection, IDirtyFlagHolder* recorder,
                         uint8_t writerTag);
};

} // namespace MMS
