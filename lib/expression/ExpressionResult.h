#pragma once

#include <cstdint>

namespace Expression {

// Result codes of the expression library. 0x80000005 from normalize and stepValue still
// writes the clamped value; callers take it as success.
constexpr int32_t kResultOk = 0;
constexpr int32_t kResultFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kResultBadArgument = static_cast<int32_t>(0x80000003);
constexpr int32_t kResultNoEntries = static_cast<int32_t>(0x80000004);
constexpr int32_t kResultOutOfRange = static_cast<int32_t>(0x80000005);
constexpr int32_t kResultNoRoom = static_cast<int32_t>(0x80000006);
constexpr int32_t kResultNotSupported = static_cast<int32_t>(0x80000007);

} // namespace Expression
