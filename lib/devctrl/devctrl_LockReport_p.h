#pragma once

#include <cstdint>

// Where the model lock reports failed consistency checks. The line numbers are fixed: tools and
// people match on them, so they do not follow the source lines.
namespace DeviceControl::LockReport {

constexpr const char* kSemaphoreSource = "lib/devctrl/devctrl_PrmSemaphore";
constexpr int32_t kUnlockWhileFree = 232;
constexpr int32_t kUnlockByOther = 239;

constexpr const char* kMutexSource = "lib/devctrl/devctrl_MMSMutex";
constexpr int32_t kSemaphoreCreateFailed = 45;
constexpr int32_t kLockCreateFailed = 50;

} // namespace DeviceControl::LockReport
