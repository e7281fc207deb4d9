#pragma once

#include "MMSFunc/mmsf_UserLevel.h"

namespace MMSFUNC {

class RecursiveMutex;

// The user level shared between threads: every operation runs under a borrowed recursive mutex.
// Without a mutex every operation answers 0x80000002.
class ExclusiveUserLevel : public UserLevel {
public:
    ExclusiveUserLevel() = default;

    // 0x80000002 when a mutex is set already (the first one stays); otherwise keeps the mutex
    // (not owned) and answers UserLevel::initialize.
    int32_t initialize(FieldCollection* collection, RecursiveMutex* mutex);

    int32_t copyUserLevel(int32_t sourceAccount, int32_t targetAccount) override;
    int32_t setUserLevelData(const uint8_t* bytes, uint32_t byteCount, int32_t account) override;
    int32_t getUserLevelData(uint8_t* buffer, uint32_t bufferSize, int32_t account) override;
    int32_t userLevelDataSize(uint32_t* byteCount) override;
    int32_t loadFile(const char* fileName, int32_t recordKind, int32_t sourceAccount, int32_t targetAccount) override;
    int32_t saveFile(const char* fileName, int32_t recordKind, int32_t reserved) override;

private:
    template <typename Operation>
    int32_t locked(Operation operation);

    RecursiveMutex* m_mutex = nullptr;
};

} // namespace MMSFUNC
