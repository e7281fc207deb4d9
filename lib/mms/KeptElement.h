#pragma once

#include <cstdint>
#include <cstring>

#include "klib/KVariant.h"
#include "mms/IntegerBytes.h"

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

    // Compared as a word: the check runs twice per write with a plug-in on the path.
    bool stillThere() const
    {
        if (at == nullptr)
            return false;
        if (size == 1 || size == 2 || size == 4)
            return loadUnsignedElement(at, size) == loadUnsignedElement(bytes, size);
        return std::memcmp(at, bytes, size) == 0;
    }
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
