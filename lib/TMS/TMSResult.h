#pragma once

#include <cstdint>

// Result codes of the thread system. An operation's own comment tells which of them it answers;
// several codes carry a second meaning in one place or another, noted here.
namespace TMS {

constexpr int32_t TMS_OK = 0;
// A positive status of initialize: the thread was initialised before, nothing was done.
constexpr int32_t TMS_ALREADY_INITIALIZED = 1;
// A positive status of initialize: a thread lock does not exist.
constexpr int32_t TMS_NO_THREAD_LOCK = 4;
// A message was taken from a ring and more wait.
constexpr int32_t TMS_MORE_WAITING = 10;

// General failure: no storage, wrong message kind, a part that could not be created.
constexpr int32_t TMS_E_FAILED = static_cast<int32_t>(0x80000000u);
// Null or empty name, bad bit or state number, empty binary block, bad declaration.
constexpr int32_t TMS_E_BAD_ARGUMENT = static_cast<int32_t>(0x80000002u);
// Still busy after every try; in the repository and the child list: not (or already) registered.
constexpr int32_t TMS_E_REFUSED = static_cast<int32_t>(0x80000003u);
// A lock does not exist, or the operating-system layer failed to wake or flag a task.
constexpr int32_t TMS_E_NOT_AVAILABLE = static_cast<int32_t>(0x80000004u);
// The mutex is held by another thread.
constexpr int32_t TMS_E_NOT_OWNER = static_cast<int32_t>(0x80000005u);
// A message kind that is neither system nor user.
constexpr int32_t TMS_E_BAD_KIND = static_cast<int32_t>(0x80000006u);
// A ring with nothing to take.
constexpr int32_t TMS_E_EMPTY = static_cast<int32_t>(0x80000007u);
// A full message ring (the receiver is busy).
constexpr int32_t TMS_E_FULL = static_cast<int32_t>(0x80000008u);
// An unknown name or an index beyond the count.
constexpr int32_t TMS_E_UNKNOWN = static_cast<int32_t>(0x80000009u);

} // namespace TMS
