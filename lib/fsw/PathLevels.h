#pragma once

#include <cstdint>

namespace FSW {

// Longest path, in characters, whose levels the layer creates.
constexpr uint32_t kMaxPathCharacters = 260;

// Creates every missing directory of a UTF-8 path, the path itself last; an
// existing directory is accepted. A longer path than kMaxPathCharacters is
// refused with a K_DBGBRK report (FSW_E_INVALID_NAME); otherwise the first
// failure is answered.
int32_t createPathLevels(const char* utf8Path);

// A letter and ':' ("C:"), which counts as an existing directory.
bool isBareDrive(const char* path);

} // namespace FSW
