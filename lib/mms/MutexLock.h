#pragma once

#include <cstdint>

namespace MMS {

class IMutex;

// Scoped model lock: takes the parameter side, then the exclusive side, then the shared side
// as the kind bits say, and releases them in the reverse order. A null mutex takes nothing.
class MutexLock
{
public:
    static constexpr uint8_t kParameter = 0x01;
    static constexpr uint8_t kShared = 0x02;
    static constexpr uint8_t kExclusive = 0x04;

    MutexLock(IMutex* mutex, uint8_t kind);
    virtual ~MutexLock();
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    IMutex* m_mutex;
    uint8_t m_kind;
};

} // namespace MMS
