#pragma once

#include <cstdint>

namespace KOSC {

// Result codes of the command set: 0 success, 1 success with an adjustment, negative failures.
constexpr int32_t kOscOk = 0;
constexpr int32_t kOscAdjusted = 1;
constexpr int32_t kOscRefused = static_cast<int32_t>(0x80000000);
constexpr int32_t kOscBadArgument = static_cast<int32_t>(0x80000004);
constexpr int32_t kOscUnknownAddress = static_cast<int32_t>(0x80000005);

} // namespace KOSC
