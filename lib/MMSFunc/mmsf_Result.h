#pragma once

#include <cstdint>

// Result codes of the storage library and of the console's storage implementations.
namespace MMSFUNC {

constexpr int32_t kResultOk = 0;
// General failure; also every operation of a front end without implementation.
constexpr int32_t kResultFailed = static_cast<int32_t>(0x80000000u);
// Bad argument, or not initialised.
constexpr int32_t kResultBadArgument = static_cast<int32_t>(0x80000001u);
// No signature, implementation or mutex (or a second mutex offered).
constexpr int32_t kResultMissing = static_cast<int32_t>(0x80000002u);
// Format error, or an object that could not be made.
constexpr int32_t kResultFormat = static_cast<int32_t>(0x80000003u);
// File access failure; for field lookups, no such field.
constexpr int32_t kResultNoAccess = static_cast<int32_t>(0x80000004u);
// Damaged archive, or memory exhausted.
constexpr int32_t kResultExhausted = static_cast<int32_t>(0x80000005u);
// A missing information field, or an unlock by a task that does not hold the mutex.
constexpr int32_t kResultNotOwner = static_cast<int32_t>(0x80000008u);
// A file of another document type or product.
constexpr int32_t kResultOtherDocument = static_cast<int32_t>(0x80000009u);
// A file that cannot be read.
constexpr int32_t kResultUnreadable = static_cast<int32_t>(0x8000000Bu);
// Model data not bound.
constexpr int32_t kResultUnbound = static_cast<int32_t>(0x8000000Cu);
// Refused by the user level.
constexpr int32_t kResultRefusedByUserLevel = static_cast<int32_t>(0x8000000Eu);
// The disk is full: the file layer's own code, passed on because the user can make room.
constexpr int32_t kResultDiskFull = static_cast<int32_t>(0x80000014u);

inline bool isFailure(int32_t result)
{
    return result < 0;
}

// A failure passed on as a plain one, unless it is a full disk.
inline int32_t failureKeepingDiskFull(int32_t result)
{
    return result == kResultDiskFull ? result : kResultFailed;
}

} // namespace MMSFUNC
