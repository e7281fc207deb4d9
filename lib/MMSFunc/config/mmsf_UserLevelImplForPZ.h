#pragma once

#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_IUserLevelImpl.h"

#include <string>

namespace MMS {
class IField;
}

namespace MMSFUNC {

struct ProductBindings;
class MMSAddress;

// The console's user accounts in the "Security" field: each account has a rights record
// ("UserAccount/TZ8/UserLevel") and an account record ("UserAccount/TZ8/Account"), the account
// number being the record's third level. Copies, hands out and takes back one account's rights
// and loads and saves user-account files ("UserAccount" archives holding the whole field, such
// as the rights templates "Template.tz8u") in the product's user-account folder.
//
// The account record holds the password digest: nothing here logs or shows record bytes, and
// saved files and their folder are readable by the owner only.
//
// No lock: used through ExclusiveUserLevel.
class UserLevelImplForPZ : public IUserLevelImpl {
public:
    enum RecordKind : int32_t { kRightsRecord = 1, kAccountRecord = 2, kWholeField = 3 };

    UserLevelImplForPZ();
    ~UserLevelImplForPZ() override;

    int32_t initialize(FieldCollection* collection) override;
    int32_t copyUserLevel(int32_t sourceAccount, int32_t targetAccount) override;
    int32_t setUserLevelData(const uint8_t* bytes, uint32_t byteCount, int32_t account) override;
    int32_t getUserLevelData(uint8_t* buffer, uint32_t bufferSize, int32_t account) override;
    int32_t userLevelDataSize(uint32_t* byteCount) override;
    // 0x80000009 for a file of another document type or product, 0x80000005 for a damaged one or
    // one without a "Security" block; the live field changes only after the whole file was read.
    int32_t loadFile(const char* fileName, int32_t recordKind, int32_t sourceAccount, int32_t targetAccount) override;
    // Kind 3 only.
    int32_t saveFile(const char* fileName, int32_t recordKind, int32_t reserved) override;

private:
    MMS::IField* securityField() const;
    // The record of the path with the account at level 2; an empty address when it does not resolve.
    MMSAddress recordAddress(const char* recordPath, int32_t account) const;
    int32_t copyRecord(
        const char* recordPath, MMS::IField* source, MMS::IField* target, int32_t sourceAccount, int32_t targetAccount);
    int32_t copyRecordFromFile(const char* recordPath, int32_t sourceAccount, int32_t targetAccount);
    std::string pathOf(const char* fileName) const;

    FieldCollection* m_collection = nullptr;
    DataSnapshot m_snapshot;
    std::string m_folder;
};

// Puts the creator of the console's UserLevelImplForPZ into the bindings.
void bindUserLevelImplementation(ProductBindings& bindings);

} // namespace MMSFUNC
