#pragma once

#include <cstdint>

// Result codes of the model cores and the bound model data.
namespace ModelFramework {

constexpr int32_t kResultOk = 0;
constexpr int32_t kResultFailed = static_cast<int32_t>(0x80000002u); // failure, bad argument, no access
constexpr int32_t kResultWrongKind = static_cast<int32_t>(0x80000004u); // a collection node, entry 0xFFFFFFFF
constexpr int32_t kResultTooSmall = static_cast<int32_t>(0x80000005u); // buffer or capacity
constexpr int32_t kResultCannotCreate = static_cast<int32_t>(0x8000000Au); // model data cannot be made
constexpr int32_t kResultRefused = static_cast<int32_t>(0x8000000Bu); // write refused, or argument missing
constexpr int32_t kResultUnbound = static_cast<int32_t>(0x8000000Cu); // no field, core or binding
constexpr int32_t kResultOutOfRange = static_cast<int32_t>(0x8000000Du); // address, index or name
constexpr int32_t kResultFileNotOpened = static_cast<int32_t>(0x800000FFu);

// Reasons handed to the observers.
constexpr int32_t kReasonValueChanged = 1;
constexpr int32_t kReasonBindingLost = 16;

} // namespace ModelFramework
