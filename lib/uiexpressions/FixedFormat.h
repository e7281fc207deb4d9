#pragma once

#include <cstdint>

namespace UIExpressions {

// The number text of the default expression: value x 10^-decimals with that many decimals
// (0 to 9), "∞" for the largest int32 and "-∞" for the smallest. Needs a buffer of at least 13
// bytes; writes at most size - 1 characters and always clears the last byte. Answers the
// characters written + 1, or 0 when nothing was written.
uint32_t formatFixed(char* buffer, uint32_t size, int32_t value, int32_t decimals);

} // namespace UIExpressions
