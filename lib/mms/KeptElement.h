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

    // What a store left at `at`, kept only when it reads back as `number` (the value the range
    // check let through); integer elements of 1, 2 or 4 bytes.
    static KeptElement ifReadsBack(const uint8_t* at, uint32_t size, int64_t number, bool isSigned)
    {
        KeptElement kept;
        if (size != 1 && size != 2 && size != 4)
            return kept;
        const int64_t readBack = isSigned ? loadSignedElement(at, size) : int64_t { loadUnsignedElement(at, size) };
        if (readBack != number)
            return kept;
        kept.at = at;
        kept.size = size;
        std::memcpy(kept.bytes, at, size);
        kept.number = number;
        kept.isSigned = isSigned;
        return kept;
    }

    // Compared as a word: the check runs twice per write with a plug-in on the path.
    bool stillThere() const
    {
        return at != nullptr && loadUnsignedElement(at, size) == loadUnsignedElement(bytes, size);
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
