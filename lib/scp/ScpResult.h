#pragma once

#include <cstdint>

namespace SCP {

// Result codes of the command set: 0 success, 1 success with an adjustment, negative failures.
constexpr int32_t kScpOk = 0;
constexpr int32_t kScpAdjusted = 1;
constexpr int32_t kScpRefused = static_cast<int32_t>(0x80000000);
constexpr int32_t kScpNoRoom = static_cast<int32_t>(0x80000001);
constexpr int32_t kScpBadText = static_cast<int32_t>(0x80000002);
constexpr int32_t kScpUndecodable = static_cast<int32_t>(0x80000003);
constexpr int32_t kScpBadArgument = static_cast<int32_t>(0x80000004);
constexpr int32_t kScpNoSuchItem = static_cast<int32_t>(0x80000005);
constexpr int32_t kScpRingFull = static_cast<int32_t>(0x80000006);
constexpr int32_t kScpNoMemory = static_cast<int32_t>(0x80000007);
constexpr int32_t kScpNoData = static_cast<int32_t>(0x80000008);
constexpr int32_t kScpWriteRefused = static_cast<int32_t>(0x80000009);

// Combines two results into the one to report: the more basic failure (lower code) of two
// failures, a failure over a success, the larger of two successes (the first on a tie).
int32_t mergeResults(int32_t first, int32_t second);

} // namespace SCP
