#pragma once

#include <cstdint>

namespace FXAPI {

constexpr int32_t kFxOk = 0;
constexpr int32_t kFxFailed = static_cast<int32_t>(0x80000000);

// Positive answers of the effect expressions: no value information behind the expression,
// a text that does not fit, a text no value reads as.
constexpr int32_t kFxNoValueInfo = 4;
constexpr int32_t kFxTextTooLong = 4;
constexpr int32_t kFxNoMatch = 5;

} // namespace FXAPI
