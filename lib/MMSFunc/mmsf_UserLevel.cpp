/*
 * Creates the product's user-level implementation on initialize and passes each operation on to it
 * with the arguments unchanged. The owned pointer is the only state: it is null until initialize
 * has succeeded in creating an implementation, and until then the operations answer kResultFailed.
 */
#include "MMSFunc/mmsf_UserLevel.h"

#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_IUserLevelImpl.h"
#include "MMSFunc/mmsf_ImplementationCreator_p.h"
#include "MMSFunc/mmsf_ProductBindings.h"

namespace MMSFUNC {

UserLevel::UserLevel() = default;

// Defined here because the header only declares IUserLevelImpl, and the unique_ptr needs the
// complete type to delete it.
UserLevel::~UserLevel() = default;

int32_t UserLevel::initialize(FieldCollection* collection)
{
    // A second call is refused, so the implementation in use is never replaced.
    if (m_impl)
        return kResultFailed;
    m_impl = createImplementation(productBindings().createUserLevelImpl, "lib/MMSFunc/mmsf_UserLevel", __LINE__);
    if (!m_impl)
        return kResultFailed;
    // The implementation stays owned whatever this answers.
    return m_impl->initialize(collection);
}

int32_t UserLevel::copyUserLevel(int32_t sourceAccount, int32_t targetAccount)
{
    return m_impl ? m_impl->copyUserLevel(sourceAccount, targetAccount) : kResultFailed;
}

int32_t UserLevel::setUserLevelData(const uint8_t* bytes, uint32_t byteCount, int32_t account)
{
    return m_impl ? m_impl->setUserLevelData(bytes, byteCount, account) : kResultFailed;
}

int32_t UserLevel::getUserLevelData(uint8_t* buffer, uint32_t bufferSize, int32_t account)
{
    return m_impl ? m_impl->getUserLevelData(buffer, bufferSize, account) : kResultFailed;
}

int32_t UserLevel::userLevelDataSize(uint32_t* byteCount)
{
    return m_impl ? m_impl->userLevelDataSize(byteCount) : kResultFailed;
}

int32_t UserLevel::loadFile(const char* fileName, int32_t recordKind, int32_t sourceAccount, int32_t targetAccount)
{
    return m_impl ? m_impl->loadFile(fileName, recordKind, sourceAccount, targetAccount) : kResultFailed;
}

int32_t UserLevel::saveFile(const char* fileName, int32_t recordKind, int32_t reserved)
{
    return m_impl ? m_impl->saveFile(fileName, recordKind, reserved) : kResultFailed;
}

} // namespace MMSFUNC
