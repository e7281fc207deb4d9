/*
 * Checks how the user level services start, answer and stop, using real model fields and mostly
 * mocked services. A test stores the account data first, offers implementations, then calls
 * initializeUserLevel, which looks at the password, may raise the console lock and installs the
 * model's write filter. The services belong to the process and not to a facade object, so TearDown
 * finalises them after each test. The fields live for the whole suite, so what one test writes to
 * them is still there for the next.
 */
#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/UserLevelCheck.h"
#include "UserLevelFacadeSupport.h"
#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/MMSFunc/support/FrontEndTestBindings.h"

#include <gtest/gtest.h>

#include <memory>

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraUserLevelFacade;

namespace {

using Row = MMSFUNC::FieldCollectionForPZ::Row;

// This console's accounts on the shipped definitions (mixer type 6), the services' implementations
// coming from test bindings.
class UserLevelFacadeTest : public ::testing::Test {
protected:
    // The fields have to be registered with the broker before openFacades, since the facades work
    // on them. Both stay up for the suite.
    static void SetUpTestSuite()
    {
        s_Fields = std::make_unique<ConsoleTest::ShippedFields>(std::initializer_list<int32_t> { 4, 5, 6 });
        s_Fields->registerWithBroker();
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
    }
    // Runs in the reverse order of the set-up: the facades are closed while the fields they use
    // still exist.
    static void TearDownTestSuite()
    {
        EXPECT_EQ(MMSFUNC::closeFacades(), 0);
        s_Fields.reset();
    }
    // Puts back what an earlier test may have left in the shared fields: a password on account 0
    // would raise the lock at the next start. Values of account 1 are not reset, so a test that
    // relies on them must store them itself. The writes happen before any start, with no filter
    // installed.
    void SetUp() override
    {
        setText("UserAccount/TZ8/Account/Password", 0, "");
        setLock(0);
    }
    // The result is not checked because some tests never start the services or have already
    // finalised them. It runs before the fixture's members are destroyed, so the mocked services
    // are let go while m_Bindings still exists.
    void TearDown() override { ZephraUserLevelFacade::finalizeUserLevel(); }

    // Services that allow every model write, as this console's filter does without rights.
    void offerServices()
    {
        // Must come before initializeUserLevel. The user level alone is not enough: without a
        // filter beside it the start fails.
        m_Bindings.nextUserLevel();
        // A mocked method returning bool answers false by default, so without this line the filter
        // would say no to every write it is asked about.
        ON_CALL(m_Bindings.nextUserLevelFilter(), isChangeAllowed).WillByDefault(::testing::Return(true));
    }
    // The field's name is looked up from its row, so callers give only the path inside the field.
    static MMSFUNC::MMSAddress address(int32_t row, const char* path)
    {
        MMSFUNC::FieldCollectionForPZ collection;
        return MMSFUNC::MMSAddress(&collection, row, collection.fieldInfo(row)->fieldName, path);
    }
    // An account's text in the Security field (the account is level 2).
    static void setText(const char* path, int32_t account, const char* text)
    {
        // For "UserAccount/TZ8/Account/Password" and account 1 this addresses
        // UserAccount/TZ8/Account[1]/Password, levels counted from 0.
        MMSFUNC::MMSAddress target = address(Row::kSecurityRow, path);
        ASSERT_EQ(target.setIndex(2, account), 0) << path;
        ASSERT_EQ(target.setStringValue(text, 0), 0) << path;
    }
    static void setLock(uint8_t value)
    {
        MMSFUNC::MMSAddress lock = address(Row::kVolatileRow, "ConsoleLock/Lock");
        ASSERT_EQ(lock.setValue(KVariant(value), 0), 0);
    }
    // Reads the lock from the model itself, independently of getStartupLock, so a test can tell
    // the console's lock apart from what the facade remembers of it.
    static int32_t lock() { return address(Row::kVolatileRow, "ConsoleLock/Lock").value().getInteger(); }

    FrontEndTest::ScopedFrontEndBindings m_Bindings;
    ZephraUserLevelFacade m_Facade;
    static std::unique_ptr<ConsoleTest::ShippedFields> s_Fields;
};

std::unique_ptr<ConsoleTest::ShippedFields> UserLevelFacadeTest::s_Fields;

// Without services the permission checks answer yes, while calls that need an account or a lock
// fail. The dump has to fail before it prints anything, hence the check for empty text.
TEST_F(UserLevelFacadeTest, EverythingIsPermittedBeforeInitialisation)
{
    EXPECT_TRUE(m_Facade.isPermitted(ZephraUserLevelFacade::kRightFileLoad, 0));
    EXPECT_TRUE(m_Facade.isChPermitted(ZephraChInfo(ZephraChInfo::kInput, 0), 6));
    EXPECT_EQ(m_Facade.getUserLevel(), nullptr);
    EXPECT_EQ(m_Facade.getUserLevelFilter(), nullptr);
    EXPECT_EQ(m_Facade.releaseConsoleLock(), ConsoleTest::kFailed);
    RecordingPrinter printer;
    EXPECT_EQ(m_Facade.dumpAccount(printer, 0), ConsoleTest::kFailed);
    EXPECT_TRUE(printer.text.empty());
}

TEST_F(UserLevelFacadeTest, ServicesThatCannotBeMadeLeaveNothingBehind)
{
    // The start gets its user level but no filter, so it fails halfway. The checks that follow
    // want the state from before the start: no user level, no filter in the model, everything
    // permitted.
    m_Bindings.nextUserLevel(); // no filter implementation on offer
    EXPECT_EQ(ZephraUserLevelFacade::initializeUserLevel(), ConsoleTest::kFailed);
    EXPECT_EQ(m_Facade.getUserLevel(), nullptr);
    EXPECT_EQ(ModelFramework::getUserLevelFilter(), nullptr);
    EXPECT_TRUE(m_Facade.isPermitted(0, 0));

    offerServices();
    EXPECT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0) << "a failed start leaves the facade startable";
}

TEST_F(UserLevelFacadeTest, InstallsTheWriteFilterForItsLifeOnly)
{
    offerServices();
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    // The refused second start must not disturb the first: the services and the installed filter
    // are checked after it.
    EXPECT_EQ(ZephraUserLevelFacade::initializeUserLevel(), ConsoleTest::kFailed) << "only once";
    ASSERT_NE(m_Facade.getUserLevelFilter(), nullptr);
    EXPECT_NE(m_Facade.getUserLevel(), nullptr);
    EXPECT_EQ(ModelFramework::getUserLevelFilter(), m_Facade.getUserLevelFilter());

    EXPECT_EQ(ZephraUserLevelFacade::finalizeUserLevel(), 0);
    EXPECT_EQ(ModelFramework::getUserLevelFilter(), nullptr);
    EXPECT_EQ(m_Facade.getUserLevelFilter(), nullptr);
}

// No rights are stored for this console's accounts: every check answers permitted, while
// arguments outside the tables are refused.
TEST_F(UserLevelFacadeTest, ThisConsolesMixerTypesPermitEveryRight)
{
    offerServices();
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    // Runs two numbers past kRightCount on purpose: rights above the count are expected to be
    // permitted too, unlike the negative one below.
    for (int32_t right = 0; right < ZephraUserLevelFacade::kRightCount + 2; ++right)
        EXPECT_TRUE(m_Facade.isPermitted(right, 0)) << right;
    for (int32_t rightClass = 0; rightClass < ZephraUserLevelFacade::kClassCount; ++rightClass) {
        EXPECT_TRUE(m_Facade.isChPermitted(ZephraChInfo(ZephraChInfo::kInput, 3), rightClass)) << rightClass;
        EXPECT_TRUE(m_Facade.isChPermitted(ZephraChInfo(ZephraChInfo::kDCA, 0), rightClass)) << rightClass;
    }
    // Ranges are checked even though no rights are stored. The first pair has a bad right, the
    // others a bad sub item: right 0 passes with sub item 0 in the loop above but is refused with
    // 2.
    const struct {
        int32_t right;
        int32_t subItem;
    } refused[] = { { -1, 0 }, { 0, 2 }, { 4, 1 }, { 3, -1 } };
    for (const auto& ask : refused)
        EXPECT_FALSE(m_Facade.isPermitted(ask.right, ask.subItem)) << ask.right << "/" << ask.subItem;
    EXPECT_FALSE(m_Facade.isChPermitted(ZephraChInfo(ZephraChInfo::kInput, 0), -1));
    EXPECT_FALSE(m_Facade.isChPermitted(ZephraChInfo(ZephraChInfo::kInput, 0), 11));
}

TEST_F(UserLevelFacadeTest, APasswordLocksTheConsoleUntilThatLockIsReleased)
{
    // Stored before the start, because that is when the password decides about the lock.
    setText("UserAccount/TZ8/Account/Password", 0, "secret");
    offerServices();
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    // The start writes 1 to the model's lock and remembers in getStartupLock that it did so. The
    // release takes both back to 0, and from then on the facade has no lock of its own.
    EXPECT_EQ(lock(), 1);
    EXPECT_EQ(m_Facade.getStartupLock(), 1);

    EXPECT_EQ(m_Facade.releaseConsoleLock(), 0);
    EXPECT_EQ(lock(), 0);
    EXPECT_EQ(m_Facade.getStartupLock(), 0);

    setLock(1); // a lock set later by the lock setting is not the facade's to release
    // Having nothing to release still counts as success, unlike a release before initialisation,
    // which fails.
    EXPECT_EQ(m_Facade.releaseConsoleLock(), 0);
    EXPECT_EQ(lock(), 1);
}

TEST_F(UserLevelFacadeTest, AnEmptyPasswordLeavesTheLockAlone)
{
    // The lock starts at 1 and not 0, so the test would notice a start that cleared it as well as
    // a release that did. The startup lock stays 0, which is why the release leaves the model's 1
    // in place.
    setLock(1);
    offerServices();
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    EXPECT_EQ(m_Facade.getStartupLock(), 0);
    EXPECT_EQ(lock(), 1);
    EXPECT_EQ(m_Facade.releaseConsoleLock(), 0);
    EXPECT_EQ(lock(), 1);
}

TEST_F(UserLevelFacadeTest, TheAccountDumpNeverShowsThePassword)
{
    setText("UserAccount/TZ8/Account/UserName", 1, "Guest");
    setText("UserAccount/TZ8/Account/Password", 1, "hunter2");
    offerServices();
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);

    RecordingPrinter printer;
    ASSERT_EQ(m_Facade.dumpAccount(printer, 1), 0);
    // The line break is part of the searched text, so the name must end there and nothing may
    // follow it on the line.
    EXPECT_NE(printer.text.find("UserName  : Guest\n"), std::string::npos) << printer.text;
    EXPECT_NE(printer.text.find("Password  : (set)\n"), std::string::npos) << printer.text;
    EXPECT_NE(printer.text.find("PanelAccess FaderBank: 0\n"), std::string::npos) << printer.text;
    // Searches the whole output, so the password may not turn up under another heading either.
    EXPECT_EQ(printer.text.find("hunter2"), std::string::npos);

    // The printer appends, so without this the next search would also cover the dump of account 1.
    // Account 0 has the empty password from SetUp.
    printer.text.clear();
    ASSERT_EQ(m_Facade.dumpAccount(printer, 0), 0);
    EXPECT_NE(printer.text.find("Password  : (empty)\n"), std::string::npos) << printer.text;
}

// The console's own account service and filter, as start-up binds them.
TEST_F(UserLevelFacadeTest, StartsOnTheConsolesOwnServices)
{
    // Takes the place of offerServices and must likewise precede the start, which then creates the
    // real services instead of mocks.
    MMSFUNC::bindConsoleStorage();
    setText("UserAccount/TZ8/Account/Password", 0, "secret");
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    ASSERT_NE(m_Facade.getUserLevel(), nullptr);
    EXPECT_EQ(ModelFramework::getUserLevelFilter(), m_Facade.getUserLevelFilter());
    EXPECT_EQ(lock(), 1);
    // The lock is lowered while the console's own filter is installed, so reading 0 afterwards
    // also shows that this filter does not stop the release.
    EXPECT_EQ(m_Facade.releaseConsoleLock(), 0);
    EXPECT_EQ(lock(), 0);
    EXPECT_TRUE(m_Facade.isPermitted(ZephraUserLevelFacade::kRightNetwork, 0));
}

// The warning needs no started services. The recorder has to exist before the call to catch it,
// and exactly one warning is expected per denied action.
TEST_F(UserLevelFacadeTest, ADeniedActionRaisesThePermissionWarning)
{
    ConsoleTest::WarningRecorder warnings;
    EXPECT_EQ(m_Facade.notifyPermissionDenied(), 0);
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1);
}

} // namespace
