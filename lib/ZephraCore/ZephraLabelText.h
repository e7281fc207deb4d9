#pragma once

#include <cstdint>
#include <string>

namespace ZEPHRA {

// Pieces of the display labels of channels, patch points and ports.

// The decimal number, right-aligned in width characters padded with blanks ("%2d").
std::string paddedNumber(int32_t value, uint32_t width);
// "L" for an even number, "R" for an odd one.
const char* sideLetter(int32_t number);

} // namespace ZEPHRA
