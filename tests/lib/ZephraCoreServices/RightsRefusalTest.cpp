/*
 * Checks that a missing right stops a request before it reaches an owner thread. Threads named
 * Sync and DeviceControl record the messages they receive, so a refusal can be told from a posted
 * request by counting them. A test grants 0, initialises the user level, sees the call fail with
 * one permission warning and no message, then grants 1 and repeats it successfully.
 */
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraNetworkSettings.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/MMSFunc/support/FrontEndTestBindings.h"
#include "ossupport/IPv4Address.h"
#include "support/ConsoleThreads.h"
#include "support/OtherFamilyAccounts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ConsoleThreadsTest::RecordingThread;
using OSSUPPORT::IPv4Address;
using OSSUPPORT::parseIPv4Text;
using ZEPHRA::ZephraUserLevelFacade;

constexpr int32_t kFailed = ConsoleTest::kFailed;

// Answers the adapter query with success and cleared addresses, so a refused setStaticAddress must
// leave the reported address at 0.
int32_t readNoAdapter(const char*, uint8_t*, IPv4Address* address, IPv4Address* netmask, IPv4Address* gateway)
{
    address->clear();
    netmask->clear();
    gateway->clear();
    return 0;
}

// Rights are stored only for the other family's accounts; current account 1, with recording
// owner threads.
class RightsRefusalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The thread layer is made before the accounts and released after them.
        s_Threads = std::make_unique<ConsoleThreadsTest::ThreadLayer>();
        s_Accounts = std::make_unique<OtherFamilyTest::OtherFamilyAccounts>();
    }
    static void TearDownTestSuite()
    {
        s_Accounts.reset();
        s_Threads.reset();
    }
    void SetUp() override
    {
        ASSERT_EQ(m_Sync.start("Sync"), 0);
        ASSERT_EQ(m_DeviceControl.start("DeviceControl"), 0);
        OtherFamilyTest::OtherFamilyAccounts::selectAccount(1);
        m_Bindings.nextUserLevel();
        // The mocked next filter allows changes, which leaves the refusal to the stored right.
        ON_CALL(m_Bindings.nextUserLevelFilter(), isChangeAllowed).WillByDefault(::testing::Return(true));
    }
    void TearDown() override { ZephraUserLevelFacade::finalizeUserLevel(); }

    // The current account's grant of one global right.
    static void grant(const char* right, uint32_t value)
    {
        OtherFamilyTest::OtherFamilyAccounts::storeRight(right, 1, 0, value);
    }

    static std::unique_ptr<ConsoleThreadsTest::ThreadLayer> s_Threads;
    static std::unique_ptr<OtherFamilyTest::OtherFamilyAccounts> s_Accounts;
    FrontEndTest::ScopedFrontEndBindings m_Bindings;
    RecordingThread m_Sync;
    RecordingThread m_DeviceControl;
};

std::unique_ptr<ConsoleThreadsTest::ThreadLayer> RightsRefusalTest::s_Threads;
std::unique_ptr<OtherFamilyTest::OtherFamilyAccounts> RightsRefusalTest::s_Accounts;

TEST_F(RightsRefusalTest, WithoutTheNetworkRightNoAddressIsPostedAndNothingChanges)
{
    grant("General/Network", 0);
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    ZEPHRA::ZephraNetworkSettings settings(0, &readNoAdapter);
    std::string adapter;
    settings.getInterfaceName(adapter);
    const IPv4Address address = parseIPv4Text("192.168.0.2");
    const IPv4Address netmask = parseIPv4Text("255.255.255.0");
    {
        ConsoleTest::WarningRecorder warnings;
        EXPECT_EQ(settings.setStaticAddress(adapter.c_str(), address, netmask, IPv4Address()), kFailed);
        EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1);
    }
    EXPECT_TRUE(m_Sync.messages().empty());
    IPv4Address reported;
    // 9 is a value that getSettings must overwrite; reading 0 afterwards shows that it wrote the
    // flag and saw no change.
    uint8_t changed = 9;
    ASSERT_EQ(settings.getSettings(adapter.c_str(), nullptr, nullptr, &changed, &reported, nullptr, nullptr), 0);
    EXPECT_EQ(reported.value(), 0u);
    EXPECT_EQ(changed, 0);

    // The new grant takes effect without initialising the user level again.
    grant("General/Network", 1);
    EXPECT_EQ(settings.setStaticAddress(adapter.c_str(), address, netmask, IPv4Address()), 0);
    EXPECT_EQ(m_Sync.messages(1).size(), 1u);
}

TEST_F(RightsRefusalTest, WithoutTheFileLoadRightNoLoadIsPostedAndTheAbortFlagStays)
{
    grant("General/FileLoad", 0);
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    const ZEPHRA::ZephraFileListFacade files;
    // Sets the abort flag to 1. The refused load must leave it there, so the permission has to be
    // checked before the flag is cleared.
    files.requestAbort();
    {
        ConsoleTest::WarningRecorder warnings;
        EXPECT_EQ(files.loadProject(nullptr, "Show.tz8f", nullptr), kFailed);
        EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1);
    }
    EXPECT_EQ(files.getAbortFlag()->load(), 1);
    EXPECT_TRUE(m_DeviceControl.messages().empty());

    // An accepted save clears the flag, even though the file load right is still 0.
    ASSERT_EQ(files.saveProject(nullptr, "Show", "", nullptr), 0) << "saving needs no right";
    EXPECT_EQ(files.getAbortFlag()->load(), 0);
    grant("General/FileLoad", 1);
    ASSERT_EQ(files.loadProject(nullptr, "Show.tz8f", nullptr), 0);
    // One message comes from the save and one from the load; the refused load added none.
    EXPECT_EQ(m_DeviceControl.messages(2).size(), 2u);
}

} // namespace
