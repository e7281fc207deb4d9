#pragma once

#include <cstdint>

namespace UIWidgets {

// Result codes of the GUI framework's operations and view hooks.
constexpr int32_t kResultOk = 0;
// A view did nothing (for example opened before it was set up); callers treat it like 0.
constexpr int32_t kResultNothingDone = 8;
// From an open hook: the view runs its opened step later. From a close hook: the view stays
// open and closes itself later.
constexpr int32_t kResultDeferred = 10;
constexpr int32_t kResultFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kResultBadArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kResultHookFailed = static_cast<int32_t>(0x80000002);
constexpr int32_t kResultCloseRefused = static_cast<int32_t>(0x80000008);

} // namespace UIWidgets
