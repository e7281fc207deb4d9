#pragma once

#include <cstdint>

// Result codes of the broker, its name tree and the facades.
namespace DeviceControl {

constexpr int32_t kResultOk = 0;
constexpr int32_t kResultNoTaskId = static_cast<int32_t>(0x80000001u); // or the new item is lost
constexpr int32_t kResultBadArgument = static_cast<int32_t>(0x80000002u); // or a name too long
constexpr int32_t kResultNoMemory = static_cast<int32_t>(0x80000003u);
constexpr int32_t kResultWrongState = static_cast<int32_t>(0x80000004u); // not ready, in use, has children
constexpr int32_t kResultNoField = static_cast<int32_t>(0x80000005u); // no root, no field, bad access mode
constexpr int32_t kResultNoSuchName = static_cast<int32_t>(0x80000006u); // or a malformed component
constexpr int32_t kResultAtLimit = static_cast<int32_t>(0x80000007u); // reference count at its limit
constexpr int32_t kResultNameTaken = static_cast<int32_t>(0x80000008u); // or the subscription failed
constexpr int32_t kResultNotInitialized = static_cast<int32_t>(0x80000009u);
constexpr int32_t kResultNotSupported = static_cast<int32_t>(0x8000000Au); // not the owner, read-only

} // namespace DeviceControl
