#pragma once

namespace TMS {
class TMSMutex;
}

// Scoped guard of a TMS::TMSMutex: locks it on construction, unlocks it on destruction. Given no
// mutex it reports a consistency failure and guards nothing. Callers test TMSMutex::isValid
// first and skip the guarded block (0x80000004) when the mutex is not valid.
class TMSMutexLocker {
public:
    explicit TMSMutexLocker(TMS::TMSMutex* mutex);
    ~TMSMutexLocker();
    TMSMutexLocker(const TMSMutexLocker&) = delete;
    TMSMutexLocker& operator=(const TMSMutexLocker&) = delete;

private:
    TMS::TMSMutex* m_Mutex = nullptr; // held, or null
};
