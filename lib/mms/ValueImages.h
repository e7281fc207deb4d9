#pragma once

#include <cstdint>

namespace MMS {

class StringMemoryFactory;

// The pieces of a running root that value operations read and write.
struct ValueImages
{
    uint8_t* data;        // data image
    uint32_t dataSize;
    uint8_t* status;      // element status bytes, one per slot (may be null)
    uint32_t statusSize;
    const StringMemoryFactory* strings;  // the root's string pool (may be null)
};

// One change map of a subscription: one bit per slot.
struct ChangeMap
{
    uint8_t* bits;
    uint32_t size;  // bytes
};

} // namespace MMS
