/*
 * Failure codes have the top bit set, so as int32_t they are negative and callers test a result
 * with "< 0". The low 16 bits tell the failures apart, and lowBits takes them out: kResultNoRoom,
 * 0x80000003, gives 3.
 */
#pragma once

#include <cstdint>

// Result codes of the console link.
namespace ComControl {

constexpr int32_t kResultOk = 0;
constexpr int32_t kResultFailed = static_cast<int32_t>(0x80000000u);
constexpr int32_t kResultBadArgument = static_cast<int32_t>(0x80000001u);
constexpr int32_t kResultRange = static_cast<int32_t>(0x80000002u);
constexpr int32_t kResultNoRoom = static_cast<int32_t>(0x80000003u);
constexpr int32_t kResultMalformed = static_cast<int32_t>(0x80000004u);
constexpr int32_t kResultOtherCommand = static_cast<int32_t>(0x80000005u);
constexpr int32_t kResultBusy = static_cast<int32_t>(0x80000006u);
constexpr int32_t kResultProtocol = static_cast<int32_t>(0x80000008u);

inline uint32_t lowBits(int32_t result)
{
    return static_cast<uint32_t>(result) & 0xFFFFu;
}

} // namespace ComControl
