#pragma once

#include <cstdint>

namespace MMS {
namespace Definition {

// The type code of a "type" text of a definition file (exact, letter case counts); 0 for a
// missing or unknown text. "double" is a 32-bit float like "float".
uint32_t typeCode(const char* text);

} // namespace Definition
} // namespace MMS
