#pragma once

#include <cstdint>

// Result codes of the parameter model. Failures have the top bit set; successes may carry
// status bits that callers combine with OR.
namespace MMS {

constexpr int32_t kResultOk = 0;
constexpr int32_t kResultFailed = static_cast<int32_t>(0x80000000u);
constexpr int32_t kResultInternal = static_cast<int32_t>(0x80000001u);      // missing node, table or allocator
constexpr int32_t kResultBadArgument = static_cast<int32_t>(0x80000002u);   // also bad index, bad image
constexpr int32_t kResultNoMemory = static_cast<int32_t>(0x80000003u);
constexpr int32_t kResultWrongState = static_cast<int32_t>(0x80000004u);
constexpr int32_t kResultAbsent = static_cast<int32_t>(0x80000005u);        // attribute absent, soft failure
constexpr int32_t kResultNoPath = static_cast<int32_t>(0x80000006u);        // no such root, node or path
constexpr int32_t kResultNotFound = static_cast<int32_t>(0x80000007u);
constexpr int32_t kResultRefused = static_cast<int32_t>(0x80000008u);
constexpr int32_t kResultExists = static_cast<int32_t>(0x80000009u);
constexpr int32_t kResultNotOwner = static_cast<int32_t>(0x8000000Au);

constexpr int32_t kStatusChanged = 0x100;
constexpr int32_t kStatusAdjusted = 0x200;
constexpr int32_t kStatusLinkChanged = 0x400;
constexpr int32_t kStatusLinkReported = 0x800;
constexpr int32_t kStatusFound = 0x8000;

inline bool isFailure(int32_t result) { return result < 0; }

} // namespace MMS
