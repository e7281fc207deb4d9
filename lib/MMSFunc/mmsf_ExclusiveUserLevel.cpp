/*
 * Serialises user level operations through locked, which takes the borrowed mutex and then runs
 * the UserLevel version of the method; initialize supplies that mutex and has to come first.
 */
#include "MMSFunc/mmsf_ExclusiveUserLevel.h"

#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_RecursiveMutexLocker.h"

namespace MMSFUNC {

int32_t ExclusiveUserLevel::initialize(FieldCollection* collection, RecursiveMutex* mutex)
{
    if (m_mutex != nullptr)
        return kResultMissing;
    m_mutex = mutex;
    // Runs without the lock, so the object should be shared with other threads only after this
    // returns. The mutex stays set even if this fails, and a second initialize is then refused.
    return UserLevel::initialize(collection);
}

// Being defined here, the template can be used by the methods in this source file only.
template <typename Operation>
int32_t ExclusiveUserLevel::locked(Operation operation)
{
    if (m_mutex == nullptr)
        return kResultMissing;
    RecursiveMutexLocker locker(*m_mutex);
    // If the lock fails, its code goes to the caller and the operation does not run.
    if (locker.result() != kResultOk)
        return locker.result();
    return operation();
}

int32_t ExclusiveUserLevel::copyUserLevel(int32_t sourceAccount, int32_t targetAccount)
{
    return locked([&] { return UserLevel::copyUserLevel(sourceAccount, targetAccount); });
}

int32_t ExclusiveUserLevel::setUserLevelData(const uint8_t* bytes, uint32_t byteCount, int32_t account)
{
    return locked([&] { return UserLevel::setUserLevelData(bytes, byteCount, account); });
}

int32_t ExclusiveUserLevel::getUserLevelData(uint8_t* buffer, uint32_t bufferSize, int32_t account)
{
    return locked([&] { return UserLevel::getUserLevelData(buffer, bufferSize, account); });
}

int32_t ExclusiveUserLevel::userLevelDataSize(uint32_t* byteCount)
{
    return locked([&] { return UserLevel::userLevelDataSize(byteCount); });
}

int32_t ExclusiveUserLevel::loadFile(
    const char* fileName, int32_t recordKind, int32_t sourceAccount, int32_t targetAccount)
{
    return locked([&] { return UserLevel::loadFile(fileName, recordKind, sourceAccount, targetAccount); });
}

int32_t ExclusiveUserLevel::saveFile(const char* fileName, int32_t recordKind, int32_t reserved)
{
    return locked([&] { return UserLevel::saveFile(fileName, recordKind, reserved); });
}

} // namespace MMSFUNC
