#pragma once

#include <cstdint>

class KVariant;

namespace WMSG {

// The default substitution: replaces the first "%<index>" in `text` (a
// buffer of `capacity` bytes) with the value's text, or with its 32-bit
// integer printed as "%d" (0 for values that are neither). 0x80000000, text
// unchanged, when the placeholder is missing, the result would not fit in
// capacity - 1 characters, or an argument is null.
int32_t substituteWarningArgument(char* text, uint32_t capacity, uint32_t index, const KVariant* value);

} // namespace WMSG
