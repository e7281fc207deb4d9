/*
 * Checks the initial values parameters start with when the mixer type is forced to 2 and another
 * family's table decides. The suite sets up fields, facades, storage binding and initial values
 * once, and the tests then ask for values in two ways: through an address's getDefaultValue, which
 * goes by the installed table, or by calling a provider or strategy directly. Since the forced
 * mixer type is shared by the whole suite, a test that changes it has to put 2 back.
 */
#include "ZephraCoreServices/ZephraInitialValues.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCoreServices/ZephraFxDefaultStrategy.h"
#include "klib/KVariant.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using ZEPHRA::ZephraInitialValues;

namespace {

using Row = MMSFUNC::FieldCollectionForPZ::Row;

// The other family's table on mixer type 2 (forced), over cut-down Mixing and Security fields
// that hold its parameters. The index is built once, in this suite.
class OtherFamilyInitialValuesTest : public ::testing::Test {
protected:
    // The mixer type is forced before the initial values are installed, and the fields are
    // registered before the facades open over them.
    static void SetUpTestSuite()
    {
        ZEPHRA::overrideCurrentMixerType(2);
        s_Fields = std::make_unique<ConsoleTest::ShippedFields>(std::initializer_list<int32_t> { 0, 4, 5 },
            std::map<int32_t, std::string> {
                { Row::kMixingRow, TZ8_OTHER_FAMILY_DIR }, { Row::kSecurityRow, TZ8_OTHER_FAMILY_DIR } });
        s_Fields->registerWithBroker();
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
        MMSFUNC::bindConsoleStorage();
        ZEPHRA::installInitialValues();
    }
    // Undone in reverse: the facades close while s_Fields still exists, and -1 lifts the forced
    // mixer type so that later suites do not inherit it.
    static void TearDownTestSuite()
    {
        EXPECT_EQ(MMSFUNC::closeFacades(), 0);
        s_Fields.reset();
        ZEPHRA::overrideCurrentMixerType(-1);
    }

    // Sets the index of one level; a caller that needs deeper levels calls setIndex on the result.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    static MMSFUNC::MMSAddress at(int32_t row, const char* path, int32_t level, int32_t index)
    {
        MMSFUNC::FieldCollectionForPZ collection;
        MMSFUNC::MMSAddress address(&collection, row, nullptr, path);
        EXPECT_GT(address.depth(), 0u) << path;
        EXPECT_EQ(address.setIndex(static_cast<uint32_t>(level), index), 0) << path;
        return address;
    }

    static std::unique_ptr<ConsoleTest::ShippedFields> s_Fields;
};

std::unique_ptr<ConsoleTest::ShippedFields> OtherFamilyInitialValuesTest::s_Fields;

// A value without text reads as "", since a std::string must not be built from null. A missing
// text and an empty one therefore compare equal here.
std::string textOf(const KVariant& value)
{
    const char* text = value.getString();
    return text != nullptr ? text : "";
}

TEST_F(OtherFamilyInitialValuesTest, TheOtherFamilysRowsDecide)
{
    struct Case {
        int32_t row;
        const char* path;
        int32_t level;
        int32_t index;
        const char* text; // null: a number
        int32_t number;
        int32_t result;
    };
    // The rows sit at the edges of the lists: input index 39 is "ch40" and 40 fails, so this
    // family has 40 labels. A label's number need not follow its index, as group index 3 is "Group
    // 2". The patch selection changes from 0 to 1 between indexes 31 and 32. The empty account
    // comment is a success with an empty text, not a failure.
    const Case cases[] = {
        { Row::kMixingRow, "InputChannel/Label/Name", 0, 39, "ch40", 0, 0 },
        { Row::kMixingRow, "InputChannel/Label/Name", 0, 40, "???", 0, ConsoleTest::kFailed },
        { Row::kMixingRow, "Group/Label/Name", 0, 3, "Group 2", 0, 0 },
        { Row::kMixingRow, "DCA/Label/Name", 0, 8, "???", 0, ConsoleTest::kFailed },
        { Row::kMixingRow, "StInChannel/ToStMix/Pan", 0, 0, nullptr, -63, 0 },
        { Row::kMixingRow, "StInChannel/ToStMix/Pan", 0, 1, nullptr, 63, 0 },
        { Row::kMixingRow, "InputChannel/Patch/Select", 0, 31, nullptr, 0, 0 },
        { Row::kMixingRow, "InputChannel/Patch/Select", 0, 32, nullptr, 1, 0 },
        { Row::kMixingRow, "StInChannel/Patch/Select", 0, 0, nullptr, 0, 0 }, // 1 on mixer type 4 only
        { Row::kSecurityRow, "UserAccount/PZ/Account/UserName", 2, 2, "User1", 0, 0 },
        { Row::kSecurityRow, "UserAccount/PZ/Account/Comment", 2, 0, "All Operations are Permitted.", 0, 0 },
        { Row::kSecurityRow, "UserAccount/PZ/Account/Comment", 2, 1, "", 0, 0 },
    };
    for (const Case& c : cases) {
        KVariant value;
        EXPECT_EQ(at(c.row, c.path, c.level, c.index).getDefaultValue(value), c.result) << c.path << " " << c.index;
        if (c.text != nullptr)
            EXPECT_EQ(textOf(value), c.text) << c.path << " " << c.index;
        else
            EXPECT_EQ(value.getInteger(), c.number) << c.path << " " << c.index;
    }
}

// This console's input labels stop after 16 channels.
TEST_F(OtherFamilyInitialValuesTest, AnOwnLabelBeyondItsListIsMarked)
{
    // The provider is taken from the own table and called directly, as getDefaultValue would
    // answer from the other family's rows, where index 16 is still a valid channel. The path check
    // guards the assumption that the labels are row 0.
    const ZEPHRA::InitialValueEntry& inputLabels = ZephraInitialValues::ownTable().rows[0];
    ASSERT_STREQ(inputLabels.path, "InputChannel/Label/Name");
    KVariant value;
    EXPECT_EQ(inputLabels.provider(value, at(Row::kMixingRow, inputLabels.path, 0, 15)), 0);
    EXPECT_EQ(textOf(value), "ch16");
    EXPECT_EQ(inputLabels.provider(value, at(Row::kMixingRow, inputLabels.path, 0, 16)), ConsoleTest::kFailed);
    EXPECT_EQ(textOf(value), "???");
}

// Providers read only the indexes of their levels, so a probe wider than the model asks them
// beyond their tables: such elements fail and, where the row says so, leave the output alone.
TEST_F(OtherFamilyInitialValuesTest, ProvidersRefuseElementsBeyondTheirTables)
{
    const ZEPHRA::InitialValueTable own = ZephraInitialValues::ownTable();
    // Finds a provider by its exact path. An unknown path marks the test as failed, yet the lambda
    // still has to return something callable, hence row 0.
    auto providerOf = [&](const char* path) {
        for (uint32_t row = 0; row < own.count; ++row)
            if (std::string(own.rows[row].path) == path)
                return own.rows[row].provider;
        ADD_FAILURE() << path;
        return own.rows[0].provider;
    };
    // The three numbers become the indexes of levels 1, 2 and 3 of the probe address.
    struct Case {
        const char* path;
        int32_t bank;
        int32_t item;
        int32_t param;
        const char* text;
        int32_t result;
    };
    // "untouched" means that the provider failed without writing. Program numbers end at 127, so
    // 128 fails, while bank item 2 succeeds with an empty text. In the key rows, bank 1 and key 6
    // lie just outside what the provider accepts or well beyond it, and key 4 shows a filled
    // entry.
    const Case cases[] = {
        { "MIDI/ControlChange/Event/Param", 0, 1, 2, "CH 1", 0 },
        { "MIDI/ControlChange/Event/Param", 0, 120, 0, "untouched", ConsoleTest::kFailed },
        { "MIDI/ControlChange/Event/Param", 0, 1, 3, "untouched", ConsoleTest::kFailed },
        { "MIDI/ProgramChange/Bank/ProgramNumber/AssignedNumber", 0, 0, 128, "untouched", ConsoleTest::kFailed },
        { "MIDI/ProgramChange/Bank/ProgramNumber/AssignedNumber", 0, 2, 5, "", 0 }, // no such bank: unassigned
        { "UserDefinedKeys/Bank/Key/Function", 1, 0, 0, "untouched", ConsoleTest::kFailed },
        { "UserDefinedKeys/Bank/Key/Function", 0, 6, 0, "untouched", ConsoleTest::kFailed },
        { "UserDefinedKeys/Bank/Key/Parameter1", 0, 4, 0, "BOOKMARK", 0 },
    };
    for (const Case& c : cases) {
        // The address names a probe element rather than the provider's own path, which works
        // because providers look at the indexes alone.
        MMSFUNC::MMSAddress probe = at(Row::kMixingRow, "Probe/Bank/Item/Param", 1, c.bank);
        ASSERT_EQ(probe.setIndex(2, c.item), 0);
        ASSERT_EQ(probe.setIndex(3, c.param), 0);
        // Preset with a marker, so a provider that writes nothing can be told from one that writes
        // an empty text.
        KVariant value("untouched", 16);
        EXPECT_EQ(providerOf(c.path)(value, probe), c.result) << c.path << " " << c.item << "/" << c.param;
        EXPECT_EQ(textOf(value), c.text) << c.path << " " << c.item << "/" << c.param;
    }
}

// The insert racks' fixed plug-ins by rack (level 0); racks 8 and up have none.
TEST_F(OtherFamilyInitialValuesTest, InsertRacksStartWithTheirFixedPlugins)
{
    const auto& strategy = ZEPHRA::InsFxStrategyForChDefault::instance();
    struct Case {
        int32_t rack;
        const char* plugin;
        int32_t mixBalance;
        int32_t result;
    };
    for (const Case& c : { Case { 0, "ReverbStage", 28, 0 }, Case { 2, "StereoDelay", 100, 0 },
             Case { 8, "???", 0, ConsoleTest::kFailed } }) {
        // The strategy reads just the level 0 index, so the input label path is borrowed for an
        // address whose index can reach 8.
        const MMSFUNC::MMSAddress rack = at(Row::kMixingRow, "InputChannel/Label/Name", 0, c.rack);
        KVariant name;
        KVariant balance;
        EXPECT_EQ(strategy.libraryName(name, rack), c.result) << c.rack;
        EXPECT_EQ(strategy.mixBalance(balance, rack), c.result) << c.rack;
        EXPECT_EQ(textOf(name), c.plugin) << c.rack;
        EXPECT_EQ(balance.getInteger(), c.mixBalance) << c.rack;
    }
}

// Brightness is asked with the same address under both mixer types and goes from 10 to 13, so the
// functions look at the mixer type on every call rather than at installation.
TEST_F(OtherFamilyInitialValuesTest, MixerType4StartsItsOwnHomeKeyAndBrightness)
{
    const MMSFUNC::MMSAddress mode = at(Row::kStaticSetupRow, "Preference/HomeKey/Mode", 0, 0);
    const MMSFUNC::MMSAddress brightness = at(Row::kStaticSetupRow, "Brightness/Bank/ScreenBrightness", 1, 0);
    KVariant value;
    EXPECT_EQ(ZephraInitialValues::screenBrightnessInitial(value, brightness), 0);
    EXPECT_EQ(value.getInteger(), 10) << "the definition's";
    ZEPHRA::overrideCurrentMixerType(4);
    EXPECT_EQ(ZephraInitialValues::homeKeyModeInitial(value, mode), 0);
    EXPECT_EQ(value.getInteger(), 2);
    EXPECT_EQ(ZephraInitialValues::screenBrightnessInitial(value, brightness), 0);
    EXPECT_EQ(value.getInteger(), 13);
    // SetUpTestSuite does not run again between tests, so type 2 is restored here; the EXPECT
    // checks above do not return early and cannot skip it.
    ZEPHRA::overrideCurrentMixerType(2);
}

} // namespace
