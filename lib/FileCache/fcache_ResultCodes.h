#pragma once

#include <cstdint>

// Result codes of the file cache; the file layer's own codes pass through unchanged.
namespace FILECACHE {

constexpr int32_t kResultFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kResultBadArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kResultMissing = static_cast<int32_t>(0x80000002);
constexpr int32_t kResultFormat = static_cast<int32_t>(0x80000003);
constexpr int32_t kResultAccess = static_cast<int32_t>(0x80000004);
constexpr int32_t kResultMemory = static_cast<int32_t>(0x80000005);
constexpr int32_t kResultNotInMemory = static_cast<int32_t>(0x80000006);

// The largest data part held in memory (10 MiB).
constexpr uint32_t kMaxPartInMemory = 0xA00000;

} // namespace FILECACHE
