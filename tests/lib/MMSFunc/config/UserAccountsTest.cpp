/*
 * Exercises how user-account rights and account records are copied, exported as bytes, saved and
 * loaded, against a live Security field. The fixture gives each of the five accounts a different
 * rights value and digest, so the values alone tell which record went where. Tests act through one
 * ExclusiveUserLevel and read the result back through addresses or as an image of the whole field.
 * The files go to a data folder that is removed before and after each test.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_UserLevelImplForPZ.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_ExclusiveUserLevel.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "lib/MMSFunc/support/ModelTestAccess.h"

#include "FileCache/fcache_MBDF.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"
#include "mms/IField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using MMSFUNC::UserLevelImplForPZ;

constexpr int32_t kSecurity = 5;
constexpr int32_t kAccounts = 5;
// The load tests expect kDamaged where type and product match but the Security block is absent,
// and kOtherDocument where the type or the product differs.
constexpr int32_t kDamaged = static_cast<int32_t>(0x80000005u);
constexpr int32_t kOtherDocument = static_cast<int32_t>(0x80000009u);
constexpr uint8_t kFileId[16] = { 1, 2, 3 };
// Made up: never a real digest.
constexpr const char* kMadeUpDigest = "bWFkZS11cC1kaWdlc3QhIQ==";
constexpr uint32_t kSubscriber = 0x10055;

// The user-account files of the console over a running Security field of the shipped
// definition, saved in the product's user-account folder below the test's working folder.
class UserAccountsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MMSFUNC::bindConsoleStorage(); }

    void SetUp() override
    {
        // The rights test later asks isChanged for this subscriber, so it has to be subscribed
        // before the tested write.
        ASSERT_EQ(m_fields.facade(kSecurity)->subscribe(0, kSubscriber, 1, 0), 0);
        fs::remove_all(m_folder);
        ASSERT_EQ(m_userLevel.initialize(&m_fields, &m_mutex), 0);
        for (int32_t account = 0; account < kAccounts; ++account) {
            // Account 3, for example, starts with rights 103 and a digest that ends in "3".
            setRights(account, 100 + account);
            setPassword(account, (std::string(kMadeUpDigest) + std::to_string(account)).c_str());
        }
        // Zeroed after the writes above, so that a later count above 0 can only come from what the
        // test itself does.
        m_trigger.calls = 0;
    }

    void TearDown() override { fs::remove_all(m_folder); }

    MMSFUNC::MMSAddress rights(int32_t account) const
    {
        // UserLevel and Account are both the third name of their paths, so the account number goes
        // into the third index here and in password().
        return MMSFuncTest::addressOf(
            m_fields, kSecurity, "UserAccount/TZ8/UserLevel/PanelAccess/FaderBank", { 0, 0, account, 0 });
    }
    MMSFUNC::MMSAddress password(int32_t account) const
    {
        return MMSFuncTest::addressOf(m_fields, kSecurity, "UserAccount/TZ8/Account/Password", { 0, 0, account });
    }
    void setRights(int32_t account, int32_t value) { MMSFuncTest::setIntegerAt(rights(account), value); }
    void setPassword(int32_t account, const char* digest)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on and is still reported
        // as failed.
        ASSERT_EQ(password(account).setStringValue(digest, 0), 0);
    }
    std::vector<int32_t> allRights() const
    {
        std::vector<int32_t> values;
        for (int32_t account = 0; account < kAccounts; ++account)
            values.push_back(MMSFuncTest::integerAt(rights(account)));
        return values;
    }
    std::string passwordOf(int32_t account) const
    {
        const KVariant value = password(account).value();
        // Building a std::string from a null pointer is undefined, so a null text is turned into
        // an empty one.
        return value.getString() ? value.getString() : "";
    }
    // Comparing the whole field, not just the accounts, also catches a change at a place the test
    // did not think of. The bytes are copied out because the snapshot ends with this function.
    std::vector<uint8_t> securityImage() const
    {
        MMSFUNC::DataSnapshot snapshot;
        EXPECT_EQ(snapshot.capture(m_fields.facade(kSecurity), nullptr), 0);
        return std::vector<uint8_t>(snapshot.data(), snapshot.data() + snapshot.size());
    }
    // Packs the current Security field into an archive whose document type, product and block name
    // are free to choose, so a test can make a file that is wrong in exactly one of them.
    void writeArchive(const char* name, const char* documentType, const char* product, const char* blockName) const
    {
        FILECACHE::MBDF archive;
        ASSERT_EQ(archive.create(documentType, product, 0, kFileId, sizeof(kFileId)), 0);
        MMSFUNC::MBDFMMSFieldBlock block;
        ASSERT_EQ(block.setFieldImage(blockName, m_fields.facade(kSecurity), nullptr), 0);
        ASSERT_EQ(archive.addBlock(block), 0);
        fs::create_directories(m_folder);
        ASSERT_EQ(archive.save((m_folder + "/" + name).c_str(), nullptr, nullptr), 0);
    }

    const std::string m_folder = ZEPHRA::ZephraProductInfo::getInstance().getDataFolder(6, 1);
    // Declared before m_fields, which takes its address, and so destroyed after it. In the same
    // way m_userLevel comes last because it is given pointers to the fields and the mutex.
    MMSFuncTest::CountingTrigger m_trigger;
    ConsoleTest::ShippedFields m_fields { { kSecurity }, &m_trigger };
    MMSFUNC::RecursiveMutex m_mutex { "UserLevelFilter" };
    MMSFUNC::ExclusiveUserLevel m_userLevel;
};

TEST_F(UserAccountsTest, CopyingRightsChangesOnlyTheTargetAccountAndWakesSubscribers)
{
    ASSERT_EQ(m_userLevel.copyUserLevel(1, 3), 0);
    // Account 3 goes from 103 to the 101 of account 1; the other four keep their start values.
    EXPECT_EQ(allRights(), (std::vector<int32_t> { 100, 101, 102, 101, 104 }));
    EXPECT_EQ(passwordOf(3), std::string(kMadeUpDigest) + "3") << "the account record is not the rights";
    EXPECT_GT(m_trigger.calls, 0);
    EXPECT_TRUE(rights(3).isChanged(0, kSubscriber));
    // Valid accounts are 0 to 4, so kAccounts itself, 5, is the first index out of range.
    EXPECT_EQ(m_userLevel.copyUserLevel(1, kAccounts), ConsoleTest::kFailed) << "no sixth account";
}

TEST_F(UserAccountsTest, RightsTravelAsBytesOfTheirExactSize)
{
    uint32_t size = 0;
    ASSERT_EQ(m_userLevel.userLevelDataSize(&size), 0);
    ASSERT_GT(size, 0u);
    // The eight spare bytes show that reading accepts a larger buffer, whereas writing below is
    // given exactly size bytes.
    std::vector<uint8_t> bytes(size + 8);
    ASSERT_EQ(m_userLevel.getUserLevelData(bytes.data(), static_cast<uint32_t>(bytes.size()), 2), 0);
    ASSERT_EQ(m_userLevel.setUserLevelData(bytes.data(), size, 0), 0);
    // The 102 of account 2 now stands in account 0 as well.
    EXPECT_EQ(allRights(), (std::vector<int32_t> { 102, 101, 102, 103, 104 }));

    EXPECT_EQ(m_userLevel.getUserLevelData(bytes.data(), size - 1, 2), ConsoleTest::kFailed) << "buffer too small";
    EXPECT_EQ(m_userLevel.setUserLevelData(bytes.data(), size - 1, 1), ConsoleTest::kFailed) << "wrong length";
    EXPECT_EQ(m_userLevel.setUserLevelData(nullptr, size, 1), ConsoleTest::kFailed);
    EXPECT_EQ(m_userLevel.userLevelDataSize(nullptr), ConsoleTest::kFailed);
    // The refused writes aimed at account 1, which must still hold its start value.
    EXPECT_EQ(MMSFuncTest::integerAt(rights(1)), 101);
}

TEST_F(UserAccountsTest, ATemplateLoadsOneAccountsRightsIntoAnotherAndNothingElse)
{
    // The value 444 is saved and then reset to 104 in the field, so a 444 found later can only
    // come from the file.
    setRights(4, 444);
    ASSERT_EQ(m_userLevel.saveFile("Template.tz8u", UserLevelImplForPZ::kWholeField, 0), 0);
    const fs::path file = fs::path(m_folder) / "Template.tz8u";
    ASSERT_TRUE(fs::exists(file)) << "the user-account folder of group 6";
    // The mask leaves just the permission bits to compare: the file is readable and writable by
    // its owner alone, and the folder is closed to everyone else.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(m_folder).permissions() & fs::perms::all, fs::perms::owner_all);

    setRights(4, 104);
    // Differs from the saved digest, so a load that also touched the account record of account 4
    // would show.
    setPassword(4, "b3DaNMXuoZDvAI35aK==");
    m_trigger.calls = 0;
    // The last two arguments are the account in the file and the account in the field: the rights
    // of 4 land in 0.
    ASSERT_EQ(m_userLevel.loadFile("Template.tz8u", UserLevelImplForPZ::kRightsRecord, 4, 0), 0);
    EXPECT_EQ(allRights(), (std::vector<int32_t> { 444, 101, 102, 103, 104 }));
    EXPECT_EQ(passwordOf(0), std::string(kMadeUpDigest) + "0");
    EXPECT_EQ(passwordOf(4), "b3DaNMXuoZDvAI35aK==");
    EXPECT_GT(m_trigger.calls, 0);

    // The other record kind moves only the digest: account 1 gets the one ending in "4" and keeps
    // its rights of 101.
    ASSERT_EQ(m_userLevel.loadFile("Template.tz8u", UserLevelImplForPZ::kAccountRecord, 4, 1), 0);
    EXPECT_EQ(passwordOf(1), std::string(kMadeUpDigest) + "4");
    EXPECT_EQ(MMSFuncTest::integerAt(rights(1)), 101);
}

TEST_F(UserAccountsTest, AWholeFieldLoadRestoresEverythingWithoutWakingAnyone)
{
    ASSERT_EQ(m_userLevel.saveFile("Accounts.tz8u", UserLevelImplForPZ::kWholeField, 0), 0);
    const std::vector<uint8_t> saved = securityImage();
    // Rights and digest are both changed, so the image can match the saved one again only if the
    // load restores both.
    setRights(2, 7);
    setPassword(2, "");
    m_trigger.calls = 0;
    ASSERT_EQ(m_userLevel.loadFile("Accounts.tz8u", UserLevelImplForPZ::kWholeField, 0, 0), 0);
    EXPECT_EQ(securityImage(), saved);
    // Unlike a copy or a load of a single rights record, which must trigger, replacing the whole
    // field stays silent.
    EXPECT_EQ(m_trigger.calls, 0);
}

TEST_F(UserAccountsTest, RefusedFilesLeaveTheFieldByteForByte)
{
    // Each of these three archives has one wrong property: the document type, the product, or the
    // name of its block.
    writeArchive("Scene.tz8u", "Scene", "TZ8", "Security");
    writeArchive("Other.tz8u", "UserAccount", "PZ", "Security");
    writeArchive("NoSecurity.tz8u", "UserAccount", "TZ8", "Setup");
    fs::create_directories(m_folder);
    { std::ofstream(m_folder + "/Garbage.tz8u") << "not an archive"; }
    // The archives were made while account 0 held 100, so taking over their field would show as a
    // difference from the 9 written here.
    setRights(0, 9);
    const std::vector<uint8_t> before = securityImage();
    struct Case {
        const char* file;
        int32_t kind;
        int32_t expected;
    };
    const Case cases[] = {
        { "Scene.tz8u", 3, kOtherDocument },
        { "Other.tz8u", 1, kOtherDocument },
        { "NoSecurity.tz8u", 3, kDamaged },
        { "Garbage.tz8u", 3, ConsoleTest::kFailed },
        { "Missing.tz8u", 1, ConsoleTest::kFailed },
        { nullptr, 3, ConsoleTest::kFailed },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_userLevel.loadFile(c.file, c.kind, 4, 0), c.expected) << (c.file ? c.file : "null");
        EXPECT_EQ(securityImage(), before) << (c.file ? c.file : "null");
    }
    DBGC::ConsoleCapture console;
    // This archive is right in all respects, which leaves the kind 5 as the only reason to refuse
    // it.
    writeArchive("Accounts.tz8u", "UserAccount", "TZ8", "Security");
    EXPECT_EQ(m_userLevel.loadFile("Accounts.tz8u", 5, 4, 0), ConsoleTest::kFailed);
    EXPECT_NE(console.text().find("K_DBGBRK lib/MMSFunc/config/mmsf_UserLevelImplForPZ"), std::string::npos);
    EXPECT_EQ(securityImage(), before);
}

TEST_F(UserAccountsTest, OnlyWholeFieldsAreSaved)
{
    EXPECT_EQ(m_userLevel.saveFile("Rights.tz8u", UserLevelImplForPZ::kRightsRecord, 0), ConsoleTest::kFailed);
    EXPECT_EQ(m_userLevel.saveFile(nullptr, UserLevelImplForPZ::kWholeField, 0), ConsoleTest::kFailed);
    // The refusal must come before a file is created.
    EXPECT_FALSE(fs::exists(fs::path(m_folder) / "Rights.tz8u"));
}

TEST_F(UserAccountsTest, NoDigestReachesTheConsole)
{
    // Capturing starts before the first call, so the save, the copy, both loads and the refused
    // kind 9 are covered. Each account's digest begins with kMadeUpDigest, so one search finds the
    // digest of whichever account was printed.
    DBGC::ConsoleCapture console;
    ASSERT_EQ(m_userLevel.saveFile("Accounts.tz8u", UserLevelImplForPZ::kWholeField, 0), 0);
    ASSERT_EQ(m_userLevel.copyUserLevel(0, 1), 0);
    ASSERT_EQ(m_userLevel.loadFile("Accounts.tz8u", UserLevelImplForPZ::kAccountRecord, 2, 3), 0);
    ASSERT_EQ(m_userLevel.loadFile("Accounts.tz8u", UserLevelImplForPZ::kWholeField, 0, 0), 0);
    EXPECT_EQ(m_userLevel.loadFile("Accounts.tz8u", 9, 0, 0), ConsoleTest::kFailed);
    EXPECT_EQ(console.text().find(kMadeUpDigest), std::string::npos) << console.text();
}

} // namespace
