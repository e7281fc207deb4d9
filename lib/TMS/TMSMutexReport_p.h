#pragma once

#include <cstdint>

// Where the mutex and its guard report failed consistency checks. The line numbers are fixed:
// tools and people match on them, so they do not follow the source lines.
namespace TMS::MutexReport {

constexpr const char* kSource = "lib/TMS/TMSMutex";
constexpr int32_t kCreateFailed = 41;
constexpr int32_t kDestroyedWhileHeld = 49;
constexpr int32_t kNullGuard = 57;
constexpr int32_t kLockWithoutId = 67;
constexpr int32_t kUnlockWithoutId = 102;
constexpr int32_t kUnlockWhileFree = 109;
constexpr int32_t kUnlockByOther = 113;

} // namespace TMS::MutexReport
