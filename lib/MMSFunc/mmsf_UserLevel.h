#pragma once

#include "MMSFunc/mmsf_IUserLevel.h"

#include <memory>

namespace MMSFUNC {

class FieldCollection;
class IUserLevelImpl;

// Front end of the user accounts' rights: owns the product's implementation and forwards every
// operation to it; without one every operation answers 0x80000000.
class UserLevel : public IUserLevel {
public:
    UserLevel();
    ~UserLevel() override;
    UserLevel(const UserLevel&) = delete;
    UserLevel& operator=(const UserLevel&) = delete;

    // Creates the product's implementation and answers its initialize; 0x80000000 when one
    // exists already or none can be made.
    int32_t initialize(FieldCollection* collection);

    int32_t copyUserLevel(int32_t sourceAccount, int32_t targetAccount) override;
    int32_t setUserLevelData(const uint8_t* bytes, uint32_t byteCount, int32_t account) override;
    int32_t getUserLevelData(uint8_t* buffer, uint32_t bufferSize, int32_t account) override;
    int32_t userLevelDataSize(uint32_t* byteCount) override;
    int32_t loadFile(const char* fileName, int32_t recordKind, int32_t sourceAccount, int32_t targetAccount) override;
    int32_t saveFile(const char* fileName, int32_t recordKind, int32_t reserved) override;

private:
    std::unique_ptr<IUserLevelImpl> m_impl;
};

} // namespace MMSFUNC
