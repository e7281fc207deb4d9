/*
 * Builds a console whose current mixer type is the other family's and lets tests fill its account
 * tables. The constructor does all the registration, so the static helpers work only while an
 * object exists. They write straight into the model, and the rights are meant to be stored before
 * the user levels start.
 */
#include "OtherFamilyAccounts.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "ZephraCore/ZephraMixerType.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <map>

namespace OtherFamilyTest {

using Row = MMSFUNC::FieldCollectionForPZ::Row;

OtherFamilyAccounts::OtherFamilyAccounts()
{
    // Forced before anything is built and dropped last in the destructor, so these fields and
    // facades exist only under this type.
    ZEPHRA::overrideCurrentMixerType(kOtherFamilyType);
    // The map gives the Security row a definition folder of its own; the other rows keep the
    // shipped definitions.
    m_Fields = std::make_unique<ConsoleTest::ShippedFields>(std::initializer_list<int32_t> { 4, 5, 6 },
        std::map<int32_t, std::string> { { Row::kSecurityRow, TZ8_OTHER_FAMILY_DIR } });
    m_Fields->registerWithBroker();
    EXPECT_EQ(MMSFUNC::openFacades(), 0);
}

OtherFamilyAccounts::~OtherFamilyAccounts()
{
    // Facades close before their fields are destroyed.
    EXPECT_EQ(MMSFUNC::closeFacades(), 0);
    m_Fields.reset();
    ZEPHRA::overrideCurrentMixerType(-1);
}

MMSFUNC::MMSAddress OtherFamilyAccounts::address(int32_t row, const char* path)
{
    MMSFUNC::FieldCollectionForPZ collection;
    return MMSFUNC::MMSAddress(&collection, row, collection.fieldInfo(row)->fieldName, path);
}

void OtherFamilyAccounts::selectAccount(uint8_t account)
{
    MMSFUNC::MMSAddress current = address(Row::kStaticSetupRow, "UserAccount/CurrentUserIndex");
    ASSERT_EQ(current.setValue(KVariant(account), 0), 0);
}

// A failed check leaves only this helper, and the calling test goes on. Storing to "UserLevel/X"
// for account 1 and item 3 addresses UserAccount/PZ/UserLevel[1]/X[3], levels counted from 0.
void OtherFamilyAccounts::store(const std::string& path, int32_t account, int32_t item, const KVariant& value)
{
    MMSFUNC::MMSAddress target = address(Row::kSecurityRow, ("UserAccount/PZ/" + path).c_str());
    // Catches an address without levels and prints its path, before the index calls could fail
    // with less to go on.
    ASSERT_GT(target.depth(), 0u) << path;
    ASSERT_EQ(target.setIndex(2, account), 0);
    ASSERT_EQ(target.setIndex(3, item), 0);
    ASSERT_EQ(target.setValue(value, 0), 0) << path;
}

void OtherFamilyAccounts::storeRight(const char* path, int32_t account, int32_t item, uint32_t value)
{
    store(std::string("UserLevel/") + path, account, item, KVariant(value));
}

} // namespace OtherFamilyTest
