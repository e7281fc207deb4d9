#pragma once

// What the source files of Field share: the lock kind of each kind of operation and the call of
// the base's operation under it.

#include <cstdint>
#include <utility>

#include "mms/Field.h"
#include "mms/MutexLock.h"

namespace MMS {

// Lock kinds: structure queries take the parameter mutex only, value reads the shared side,
// writes the exclusive side, definition and configuration the parameter mutex and the
// exclusive side.
constexpr uint8_t kQuery = MutexLock::kParameter;
constexpr uint8_t kRead = MutexLock::kShared;
constexpr uint8_t kWrite = MutexLock::kExclusive;
constexpr uint8_t kDefine = MutexLock::kParameter | MutexLock::kExclusive;

template <typename... Parameters, typename... Arguments>
int32_t Field::locked(uint8_t kind, int32_t (Base::*operation)(Parameters...), Arguments&&... arguments)
{
    MutexLock lock(m_mutex, kind);
    return (m_base.*operation)(std::forward<Arguments>(arguments)...);
}

} // namespace MMS
