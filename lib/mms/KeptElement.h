#pragma once

#include <cstdint>
#include <cstring>

#include "klib/KVariant.h"

namespace MMS {

// The bytes one store left in an integer element, kept only when reading them back gives the
// stored number unchanged. Storing that read-back value again changes nothing while the bytes
// are still there, so a write can leave out its second store.
struct KeptElement {
    const uint8_t* at = nullptr; // null: nothing kept
    uint32_t size = 0;
    uint8_t bytes[4] = {};
    int64_t number = 0; // what the bytes read back as
    bool isSigned = false;

    bool stillThere() const { return at != nullptr && std::memcmp(at, bytes, size) == 0; }
    // While still there: the value the model hands out for the element (the number passed the
    // range check, so no default stands in for it).
    void readBack(KVariant* out) const
    {
        if (isSigned)
            out->setInt32(static_cast<int32_t>(number));
        else
            out->setUInt32(static_cast<uint32_t>(number));
    }
};

} // namespace MMS
