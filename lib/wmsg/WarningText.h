#pragma once

#include <cstdint>

namespace WMSG {

// Copies `source` into `destination` (capacity bytes, at least 1), cut to
// capacity - 1 bytes without splitting a UTF-8 character, and terminates it.
// A null source gives the empty text. Answers true when the text was cut.
bool copyWarningText(char* destination, uint32_t capacity, const char* source);

} // namespace WMSG
