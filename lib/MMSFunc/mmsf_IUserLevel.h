#pragma once

#include <cstdint>

namespace MMSFUNC {

// Access to the user accounts' rights records: copy, hand out and take back one account's
// rights, load and save user-account files. Every operation answers 0 or an error code.
class IUserLevel {
public:
    virtual ~IUserLevel() = default;

    virtual int32_t copyUserLevel(int32_t sourceAccount, int32_t targetAccount) = 0;
    virtual int32_t setUserLevelData(const uint8_t* bytes, uint32_t byteCount, int32_t account) = 0;
    virtual int32_t getUserLevelData(uint8_t* buffer, uint32_t bufferSize, int32_t account) = 0;
    virtual int32_t userLevelDataSize(uint32_t* byteCount) = 0;
    // Record kinds: 1 the rights record, 2 the account record, 3 the whole field.
    virtual int32_t loadFile(const char* fileName, int32_t recordKind, int32_t sourceAccount, int32_t targetAccount)
        = 0;
    virtual int32_t saveFile(const char* fileName, int32_t recordKind, int32_t reserved) = 0;
};

} // namespace MMSFUNC
