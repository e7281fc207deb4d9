#pragma once

#include <cstdint>

namespace UIExpressions {

constexpr int32_t kResultOk = 0;
// Success that tells something moved: a value was clamped, a choice adjusted, a copy cut.
constexpr int32_t kResultAdjusted = 1;
// Nothing to read from or write into (no text, no buffer).
constexpr int32_t kResultNoText = 12;
constexpr int32_t kResultOutOfRange = static_cast<int32_t>(0x80000001);
constexpr int32_t kResultBadArgument = static_cast<int32_t>(0x80000002);
constexpr int32_t kResultTooSmall = static_cast<int32_t>(0x80000005);
constexpr int32_t kResultNotSupported = static_cast<int32_t>(0x80000007);

} // namespace UIExpressions
