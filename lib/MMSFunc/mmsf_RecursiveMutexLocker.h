#pragma once

#include <cstdint>

namespace MMSFUNC {

class RecursiveMutex;

// Scoped hold of a RecursiveMutex: locks on construction, unlocks on destruction when the lock
// was taken. Guarded code runs only when result() is 0.
class RecursiveMutexLocker {
public:
    explicit RecursiveMutexLocker(RecursiveMutex& mutex);
    ~RecursiveMutexLocker();
    RecursiveMutexLocker(const RecursiveMutexLocker&) = delete;
    RecursiveMutexLocker& operator=(const RecursiveMutexLocker&) = delete;

    // The result of the lock.
    int32_t result() const { return m_result; }

private:
    RecursiveMutex& m_mutex;
    int32_t m_result;
};

} // namespace MMSFUNC
