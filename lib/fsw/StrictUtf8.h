#pragma once

#include <cstddef>
#include <cstdint>

namespace FSW {

// Strict UTF-8 as file names need it: shortest forms only, no surrogates,
// nothing above U+10FFFF. Linux takes any bytes as a name, so the layer checks.
class StrictUtf8 {
public:
    // Decodes the character at the start of a terminated text into codePoint;
    // answers the bytes it takes (1 to 4), or 0 for an invalid sequence.
    static uint32_t decode(const char* text, uint32_t* codePoint);
    // Counts the characters of a terminated text; false when it is not valid.
    static bool countCharacters(const char* text, size_t* count);
};

} // namespace FSW
