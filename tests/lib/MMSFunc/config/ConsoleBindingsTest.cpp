/*
 * Checks that storage addresses on the shipped Mixing field work through the bindings that
 * bindConsoleStorage installs: reading values, defaults and limits, asking the user-level filter
 * before a write, and posting the permission warning. The suite binds once, and each test builds
 * its own field, from which address() makes the addresses under test. The filter, the permission
 * reporter and the default lookup are shared by the whole process, so a test that replaces one has
 * to put it back before the next test runs.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_ConsoleModelAccess.h"
#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "MMSFunc/mmsf_LoadItemSelector.h"
#include "MMSFunc/mmsf_IUserLevelFilter.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "ModelFramework/UserLevelCheck.h"
#include "klib/KVariant.h"
#include "os/os.h"

#include <QMetaType>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A refused write returns this code instead of kFailed, so the tests can tell a permission refusal
// from a general failure.
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000Eu);

// A storage user-level filter that refuses one root and records what it was asked.
class RefusingFilter : public MMSFUNC::IUserLevelFilter {
public:
    // Keeps the pointer and makes no copy, so the text must outlive the filter; a string literal
    // does.
    explicit RefusingFilter(const char* refusedRoot)
        : m_refusedRoot(refusedRoot)
    {
    }
    int32_t initialize(MMSFUNC::FieldCollection*) override { return 0; }
    int32_t refresh() override { return 0; }
    bool isPathChangeAllowed(const char*, const uint32_t*, const uint32_t*, uint32_t, uint32_t) override
    {
        ++pathQuestions;
        return true;
    }
    bool isChangeAllowed(const MMSFUNC::MMSAddress& address, uint32_t origin) override
    {
        ++addressQuestions;
        lastOrigin = origin;
        // The null check comes first because strcmp must not be given a null pointer; an address
        // without a root name is allowed. With "Mixing" refused, an address on Mixing compares as
        // 0 and the answer is false.
        return address.rootName() == nullptr || std::strcmp(address.rootName(), m_refusedRoot) != 0;
    }

    int pathQuestions = 0;
    int addressQuestions = 0;
    uint32_t lastOrigin = 0;

private:
    const char* m_refusedRoot;
};

// A model-framework filter that only knows the path question.
class PathOnlyFilter : public ModelFramework::IUserLevelFilter {
public:
    bool isPathChangeAllowed(const char*, const uint32_t*, const uint32_t*, uint32_t depth, uint32_t) override
    {
        lastDepth = depth;
        return false;
    }
    uint32_t lastDepth = 0;
};

// Installs a filter for one scope. The destructor sets null and does not restore an earlier
// filter, so these scopes are not meant to be nested.
class ScopedFilter {
public:
    explicit ScopedFilter(ModelFramework::IUserLevelFilter* filter) { ModelFramework::setUserLevelFilter(filter); }
    ~ScopedFilter() { ModelFramework::setUserLevelFilter(nullptr); }
};

// The core's lookup as it answers: its own value for the input gain, a failed provider's marker
// for the direct-out level, the field's default elsewhere.
int32_t gainDefault(KVariant& value, const MMSFUNC::MMSAddress& address)
{
    char path[64] = {};
    if (address.getPath(path, sizeof(path)) != 0)
        return ConsoleTest::kFailed;
    if (std::string(path).find("Input/Gain") != std::string::npos) {
        value = KVariant(static_cast<int32_t>(-600));
        return 0;
    }
    // The text is set before the failure is returned, so a caller gets both and the test can check
    // that neither is lost on the way.
    if (std::string(path).find("DirectOut/On") != std::string::npos) {
        value.setString("???", 3);
        return ConsoleTest::kFailed;
    }
    // Goes straight to the field. Calling getDefaultValue on the address here would lead back into
    // this lookup without end.
    return MMSFUNC::accessAddressOnField(MMSFUNC::MMSAddress::kAccessDefault, value, address, nullptr, 0, 0);
}

class ConsoleBindingsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { MMSFUNC::bindConsoleStorage(); }

    // Runs even when a fatal assertion ended the test early, so gainDefault cannot answer the
    // default reads of a later test.
    void TearDown() override { MMSFUNC::setDefaultValueLookup(nullptr); }

    MMSFUNC::MMSAddress address(const char* path, int32_t channel = 0)
    {
        MMSFUNC::MMSAddress result(&m_fields, 0, "Mixing", path);
        // These checks are non-fatal because gtest's ASSERT macros need a function that returns
        // void. They print the path, so a misspelt one is named here and does not show up later as
        // a wrong value.
        EXPECT_NE(result.depth(), 0u) << path;
        EXPECT_EQ(result.setIndex(0, channel), 0) << path;
        return result;
    }

    ConsoleTest::ShippedFields m_fields { 0 };
};

TEST_F(ConsoleBindingsTest, BindConsoleStorageInstallsTheFourModelBindings)
{
    const MMSFUNC::ProductBindings bindings = MMSFUNC::productBindings();
    EXPECT_EQ(bindings.mmsAddressAccess, &MMSFUNC::mmsAddressAccess);
    EXPECT_EQ(bindings.currentTaskId, &MMSFUNC::currentTaskId);
    EXPECT_EQ(bindings.userLevelAllowsChange, &MMSFUNC::userLevelAllowsChange);
    EXPECT_EQ(bindings.reportPermissionDenied, &MMSFUNC::reportPermissionDenied);
}

TEST_F(ConsoleBindingsTest, AccessKindsReadValueDefaultMinimumAndMaximumOfTheShippedField)
{
    const MMSFUNC::MMSAddress gain = address("InputChannel/Input/Gain", 3);
    KVariant value;
    struct Case {
        int32_t kind;
        int32_t expected;
    };
    // Kinds 0 to 3 read the value, the default, the minimum and the maximum. Value and default are
    // both 0 on a fresh field, so it is the limits -9600 and 2400 that show the kinds are kept
    // apart.
    for (const Case& c : { Case { 0, 0 }, Case { 1, 0 }, Case { 2, -9600 }, Case { 3, 2400 } }) {
        ASSERT_EQ(MMSFUNC::mmsAddressAccess(c.kind, value, gain, nullptr, 0, 0), 0) << "kind " << c.kind;
        EXPECT_EQ(value.getInteger(), c.expected) << "kind " << c.kind;
    }
    // 77 differs from each answer read above, so any write to the output would be noticed.
    value = KVariant(static_cast<int32_t>(77));
    EXPECT_EQ(MMSFUNC::mmsAddressAccess(4, value, gain, nullptr, 0, 0), ConsoleTest::kFailed);
    EXPECT_EQ(value.getInteger(), 77) << "an unknown kind leaves the output";
}

TEST_F(ConsoleBindingsTest, DefaultProvidersAreAskedFirst)
{
    MMSFUNC::setDefaultValueLookup(&gainDefault);
    KVariant value;
    EXPECT_EQ(address("InputChannel/Input/Gain").getDefaultValue(value), 0);
    EXPECT_EQ(value.getInteger(), -600);
    // This path matches neither search in gainDefault, so the call falls through to the field
    // itself.
    EXPECT_EQ(address("InputChannel/DirectOut/Level").getDefaultValue(value), 0);
    EXPECT_EQ(value.getInteger(), -32768) << "an address no provider claims takes the field's default";
    EXPECT_EQ(address("InputChannel/DirectOut/On").getDefaultValue(value), ConsoleTest::kFailed)
        << "the provider's failure is passed on";
    EXPECT_STREQ(value.getString(), "???");
}

TEST_F(ConsoleBindingsTest, EveryChangeIsAllowedBeforeTheUserLevelServiceExists)
{
    EXPECT_TRUE(MMSFUNC::userLevelAllowsChange(address("InputChannel/Input/Gain"), 5));
    MMSFUNC::MMSAddress gain = address("InputChannel/Input/Gain");
    EXPECT_EQ(gain.setValue(KVariant(static_cast<int32_t>(-100)), 0), 0);
}

TEST_F(ConsoleBindingsTest, TheGlobalFilterDecidesAndARefusedChangePostsOneWarning)
{
    // Declared before the ScopedFilter, so it is destroyed after the global pointer to it has been
    // cleared.
    RefusingFilter filter("Mixing");
    ScopedFilter installed(&filter);
    ConsoleTest::WarningRecorder warnings;
    MMSFUNC::MMSAddress gain = address("InputChannel/Input/Gain", 2);

    EXPECT_FALSE(MMSFUNC::userLevelAllowsChange(gain, 0x10021));
    EXPECT_EQ(filter.lastOrigin, 0x10021u);
    EXPECT_EQ(gain.setValue(KVariant(static_cast<int32_t>(300)), 0), kRefused);
    EXPECT_EQ(gain.value().getInteger(), 0) << "nothing written";
    // The count covers both the plain question and the refused write above: together they post one
    // warning.
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1);
    // The gain is still 0, so writing 0 would change nothing. The write is refused all the same,
    // but the count stays at 1.
    EXPECT_EQ(gain.setValue(KVariant(static_cast<int32_t>(0)), 0), kRefused);
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1) << "no warning when nothing would change";
    EXPECT_EQ(filter.pathQuestions, 0) << "the storage filter is asked by address";
}

TEST_F(ConsoleBindingsTest, AFilterWithoutAddressQuestionIsAskedByPath)
{
    PathOnlyFilter filter;
    ScopedFilter installed(&filter);
    const MMSFUNC::MMSAddress gain = address("InputChannel/Input/Gain");
    EXPECT_FALSE(MMSFUNC::userLevelAllowsChange(gain, 0));
    // lastDepth starts at 0 and address() has checked that the depth is not 0, so equal values
    // prove that the path question was really asked.
    EXPECT_EQ(filter.lastDepth, gain.depth());
}

int g_standInReports = 0;

int32_t countStandInReport()
{
    ++g_standInReports;
    return 0;
}

TEST_F(ConsoleBindingsTest, RefusedGuiWritesReachTheConsoleReporter)
{
    ModelFramework::setPermissionDeniedReporter(&countStandInReport);
    ModelFramework::reportPermissionDenied();
    ASSERT_EQ(g_standInReports, 1) << "the model framework reports through the installed reporter";

    // Binding a second time is allowed and puts the console's reporter back, which also leaves it
    // installed for the tests that follow.
    MMSFUNC::bindConsoleStorage();
    ConsoleTest::WarningRecorder warnings;
    ModelFramework::reportPermissionDenied();
    EXPECT_EQ(g_standInReports, 1) << "the console's reporter replaced the stand-in";
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1);
}

TEST_F(ConsoleBindingsTest, CurrentTaskIdIsTheOperatingSystemsId)
{
    uint16_t id = 0;
    ASSERT_EQ(osGetTaskId(&id), OS_OK);
    EXPECT_EQ(MMSFUNC::currentTaskId(), id);
}

TEST_F(ConsoleBindingsTest, ItemsAndLoadChoicesCanTravelInParameters)
{
    // QMetaType::type looks a name up at run time and gives UnknownType for one that is not
    // registered. The test registers nothing itself, so the names must be known once the suite has
    // been set up.
    for (const char* name : { MMSFUNC::ListItemHandle::kMetaTypeName, MMSFUNC::LoadItemSelector::kMetaTypeName,
             MMSFUNC::LoadItemSelectorForPZ::kMetaTypeName })
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
}

} // namespace
