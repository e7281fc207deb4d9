#pragma once

#include <cstdint>

namespace UIExpressions {

// The fixed data of one enumeration.
struct EnumDescriptor {
    uint32_t count;
    // The buffer one item text needs, terminator included.
    uint32_t textSize;
    // Availability levels of the first items; items past them are always available.
    const uint32_t* levels;
    uint32_t levelCount;
    const char* const* texts;
    const char* const* alternateTexts; // may be null
    const char* rangeText; // may be null
};

} // namespace UIExpressions
