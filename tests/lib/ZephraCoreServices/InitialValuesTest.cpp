/*
 * Tests the default values of parameters: what an address answers when asked, how the index picks
 * a table row, and what the calls that reset memories or a single field write. Small helpers turn
 * a field row, a path and a list of indexes into an address and read or write through it. The
 * fields are live and shared by the whole suite, as is the effect strategy, so what one test
 * writes stays until something resets it.
 */
#include "ZephraCoreServices/ZephraInitialValues.h"

#include "ZephraCoreServices/ZephraInitialValueIndex.h"

#include "FxAPI/fxapi_FxParamInfo.h"
#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraInitialValues;

namespace {

using Row = MMSFUNC::FieldCollectionForPZ::Row;

// All 18 shipped fields live for the whole program, as the console's do: the initial-value index
// is built once, from the fields of that moment. One suite only.
class InitialValuesTest : public ::testing::Test {
protected:
    // The order matters: the fields are registered and opened first, then the storage is bound,
    // and the initial values are installed last because their index is built from the fields that
    // exist by then.
    static void SetUpTestSuite()
    {
        s_Fields = std::make_unique<ConsoleTest::ShippedFields>(
            std::initializer_list<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 });
        s_Fields->registerWithBroker();
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
        MMSFUNC::bindConsoleStorage();
        ZEPHRA::installInitialValues();
    }
    // The facades are closed while the fields still exist; only then are the fields destroyed.
    static void TearDownTestSuite()
    {
        EXPECT_EQ(MMSFUNC::closeFacades(), 0);
        s_Fields.reset();
    }
    static std::unique_ptr<ConsoleTest::ShippedFields> s_Fields;
};

std::unique_ptr<ConsoleTest::ShippedFields> InitialValuesTest::s_Fields;

// Builds an address and sets indexes[n] at level n, so "InputChannel/Label/Name" with { 2 } is the
// third input channel. A depth of 0 means the path did not resolve. The checks are EXPECT because
// ASSERT cannot be used in a function that returns a value.
MMSFUNC::MMSAddress at(int32_t row, const char* path, std::vector<int32_t> indexes = {})
{
    MMSFUNC::FieldCollectionForPZ collection;
    MMSFUNC::MMSAddress address(&collection, row, nullptr, path);
    EXPECT_GT(address.depth(), 0u) << path;
    for (size_t level = 0; level < indexes.size(); ++level)
        EXPECT_EQ(address.setIndex(static_cast<uint32_t>(level), indexes[level]), 0) << path << " level " << level;
    return address;
}

// A value without text gives a null pointer, which must not be used to build a std::string. It
// becomes "", so callers cannot tell a missing text from an empty one.
std::string textOf(const KVariant& value)
{
    const char* text = value.getString();
    return text != nullptr ? text : "";
}

std::string textAt(int32_t row, const char* path, std::vector<int32_t> indexes = {})
{
    return textOf(at(row, path, std::move(indexes)).value());
}

int32_t numberAt(int32_t row, const char* path, std::vector<int32_t> indexes = {})
{
    return at(row, path, std::move(indexes)).value().getInteger();
}

// A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs on.
void write(int32_t row, const char* path, std::vector<int32_t> indexes, const KVariant& value)
{
    MMSFUNC::MMSAddress address = at(row, path, std::move(indexes));
    ASSERT_EQ(address.setValue(value, 0), 0) << path;
}

KVariant text(const char* value)
{
    return KVariant(value, 64);
}

// Every default-value query of an address goes through the tables, with the row's result.
TEST_F(InitialValuesTest, DefaultValuesComeFromTheTableRowOfTheParameter)
{
    // Frequencies are expected as 1000 and 4000 times the parameter's own scaling, so these cases
    // stay right if the definition's scaling changes.
    const int32_t scaling = at(Row::kMixingRow, "InputChannel/PEQ/Bank/Band/Frequency").scaling();
    struct Case {
        int32_t row;
        const char* path;
        // Must not be empty, since the failure messages below print its last element.
        std::vector<int32_t> indexes;
        const char* text; // null: a number
        int64_t number;
        int32_t result;
    };
    // Many cases sit at a limit. Channel names count from one and pad to two places, so index 2
    // gives "ch 3" and index 15 gives "ch16". In MIDI bank 1, program index 99 gives "B00" with
    // type 1, while index 100 gives an empty number with type 0, which marks the end of the
    // assigned programs.
    const Case cases[] = {
        { Row::kMixingRow, "InputChannel/Label/Name", { 2 }, "ch 3", 0, 0 },
        { Row::kMixingRow, "InputChannel/Label/Name", { 15 }, "ch16", 0, 0 },
        { Row::kMixingRow, "InputChannel/PEQ/Bank/Band/Frequency", { 0, 0, 0, 0 }, nullptr, 1000 * scaling, 0 },
        { Row::kMixingRow, "InputChannel/PEQ/Bank/Band/Frequency", { 0, 0, 0, 1 }, nullptr, 4000 * scaling, 0 },
        { Row::kMixingRow, "InputChannel/Fader/Level", { 3 }, nullptr, -32768, 0 }, // no row: definition
        { Row::kSetupRow, "MIDI/ProgramChange/Bank/ProgramNumber/AssignedNumber", { 0, 0, 0, 0 }, "A01", 0, 0 },
        { Row::kSetupRow, "MIDI/ProgramChange/Bank/ProgramNumber/AssignedNumber", { 0, 0, 1, 99 }, "B00", 0, 0 },
        { Row::kSetupRow, "MIDI/ProgramChange/Bank/ProgramNumber/AssignedType", { 0, 0, 1, 99 }, nullptr, 1, 0 },
        { Row::kSetupRow, "MIDI/ProgramChange/Bank/ProgramNumber/AssignedNumber", { 0, 0, 1, 100 }, "", 0, 0 },
        { Row::kSetupRow, "MIDI/ProgramChange/Bank/ProgramNumber/AssignedType", { 0, 0, 1, 100 }, nullptr, 0, 0 },
        { Row::kSetupRow, "MIDI/ControlChange/Event/Param", { 0, 0, 16, 2 }, "CH 16", 0, 0 },
        { Row::kSetupRow, "MIDI/ControlChange/Event/Param", { 0, 0, 33, 0 }, "Fader L", 0, 0 },
        { Row::kSetupRow, "MIDI/ControlChange/Event/Param", { 0, 0, 79, 2 }, "CH 16", 0, 0 },
        { Row::kSetupRow, "MIDI/ControlChange/Event/Param", { 0, 0, 119, 0 }, "", 0, 0 },
        { Row::kSetupRow, "MuteMaster/Name", { 5 }, "MUTE 6", 0, 0 },
        { Row::kConsoleSetupRow, "UserDefinedKeys/Bank/Key/Function", { 0, 0, 5 }, "TAP TEMPO", 0, 0 },
        { Row::kConsoleSetupRow, "FaderBank/MasterStrip/Source", { 0, 3 }, nullptr,
            ZephraChInfo(ZephraChInfo::kStereo, 0).toId(), 0 },
        { Row::kConsoleSetupRow, "FaderBank/CustomBank/ChStrip/Source", { 0, 1, 2 }, nullptr,
            ZephraChInfo(ZephraChInfo::kInput, 10).toId(), 0 },
        { Row::kSecurityRow, "UserAccount/TZ8/Account/UserName", { 0, 0, 1 }, "Guest", 0, 0 },
        { Row::kSecurityRow, "UserAccount/TZ8/Account/UserName", { 0, 0, 2 }, "???", 0, ConsoleTest::kFailed },
    };
    for (const Case& c : cases) {
        // A new value for each case, so a query that writes nothing cannot pass on the answer of
        // the case before.
        KVariant value;
        EXPECT_EQ(at(c.row, c.path, c.indexes).getDefaultValue(value), c.result) << c.path;
        if (c.text != nullptr)
            EXPECT_EQ(textOf(value), c.text) << c.path << " " << c.indexes.back();
        else
            EXPECT_EQ(value.getInteger(), c.number) << c.path << " " << c.indexes.back();
    }
}

// The two providers exist to give the rows below different functions. The test compares the
// addresses of the entries found, not the values 1 and 2.
int32_t firstProvider(KVariant& out, const MMSFUNC::MMSAddress&)
{
    out = KVariant(static_cast<int32_t>(1));
    return 0;
}

int32_t secondProvider(KVariant& out, const MMSFUNC::MMSAddress&)
{
    out = KVariant(static_cast<int32_t>(2));
    return 0;
}

// One row answers every element of its parameter; of two rows on one parameter the earlier
// decides; a path the model does not know is left out.
TEST_F(InitialValuesTest, TheIndexKeepsTheEarlierOfTwoRowsAndSkipsUnknownPaths)
{
    // The index hands out pointers into this array, as the find checks show, so the array must
    // outlive the index.
    const ZEPHRA::InitialValueEntry rows[] = {
        { Row::kMixingRow, "InputChannel/Fader/Level", &firstProvider },
        { Row::kMixingRow, "InputChannel/NoSuchNode/Level", &secondProvider },
        { Row::kMixingRow, "InputChannel/Fader/Level", &secondProvider },
        { Row::kSetupRow, "MuteMaster/Name", &secondProvider },
    };
    ZEPHRA::ZephraInitialValueIndex index;
    index.build({ rows, 4 }, MMSFUNC::FieldCollectionForPZ());
    // Four rows leave two entries: the unknown path is skipped and the second Fader/Level row
    // gives way to the first.
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index.find(at(Row::kMixingRow, "InputChannel/Fader/Level", { 7 })), &rows[0]);
    EXPECT_EQ(index.find(at(Row::kMixingRow, "InputChannel/Fader/Level", { 0 })), &rows[0]);
    EXPECT_EQ(index.find(at(Row::kSetupRow, "MuteMaster/Name", { 3 })), &rows[3]);
    // A path that the model knows but no row names gives null, as does an address without any
    // field. In the cases above, such a parameter falls back to its definition.
    EXPECT_EQ(index.find(at(Row::kMixingRow, "InputChannel/Fader/On", { 7 })), nullptr);
    EXPECT_EQ(index.find(MMSFUNC::MMSAddress()), nullptr);
}

// The panel banks' first strip showing a real channel.
TEST_F(InitialValuesTest, FaderBankSelectionStartsOnTheBanksFirstChannel)
{
    const uint32_t none = ZephraChInfo().toId();
    // Indexed by bank. Banks 1 and 6 have no real channel to select and answer the invalid ID, yet
    // their query still returns 0; bank 5 starts on input index 8.
    const uint32_t expected[] = { ZephraChInfo(ZephraChInfo::kInput, 0).toId(), none,
        ZephraChInfo(ZephraChInfo::kStereoInput, 0).toId(), ZephraChInfo(ZephraChInfo::kMix, 0).toId(),
        ZephraChInfo(ZephraChInfo::kInput, 0).toId(), ZephraChInfo(ZephraChInfo::kInput, 8).toId(), none };
    for (int32_t bank = 0; bank < 7; ++bank) {
        KVariant value;
        EXPECT_EQ(at(Row::kConsoleSetupRow, "FaderBank/Bank/SelectedCH", { 0, bank }).getDefaultValue(value), 0);
        // IDs are unsigned 32-bit numbers, so the integer read from the value is converted back
        // before the comparison.
        EXPECT_EQ(static_cast<uint32_t>(value.getInteger()), expected[bank]) << "bank " << bank;
    }
    EXPECT_EQ(none, ZephraChInfo::kInvalidId);
}

TEST_F(InitialValuesTest, PanLinkFollowsTheLiveRelationOfTheMix)
{
    // The relations are written before the queries because the default of PanLink is worked out
    // when it is asked for: relation 1 gives 1 and relation 0 gives 0.
    write(Row::kMixingRow, "Mix/Signal/Relation", { 1 }, KVariant(static_cast<uint8_t>(1)));
    write(Row::kMixingRow, "Mix/Signal/Relation", { 2 }, KVariant(static_cast<uint8_t>(0)));
    KVariant linked;
    KVariant single;
    EXPECT_EQ(at(Row::kMixingRow, "Mix/Signal/PanLink", { 1 }).getDefaultValue(linked), 0);
    EXPECT_EQ(at(Row::kMixingRow, "Mix/Signal/PanLink", { 2 }).getDefaultValue(single), 0);
    EXPECT_EQ(linked.getInteger(), 1);
    EXPECT_EQ(single.getInteger(), 0);
    // Clears the relation of mix 1, so the linked state does not reach later tests through the
    // shared fields.
    write(Row::kMixingRow, "Mix/Signal/Relation", { 1 }, KVariant(static_cast<uint8_t>(0)));
}

// "Current" brings the mixing memories back but keeps the accounts, the scene list and the
// start-up settings; "All" resets them too, but only the listed start-up settings.
TEST_F(InitialValuesTest, CurrentKeepsAccountsAndScenesAllResetsThem)
{
    // Each write stores something other than the default, for instance 3 where the definition has
    // 10, so both a reset and a value left alone can be recognised afterwards.
    write(Row::kMixingRow, "InputChannel/Label/Name", { 0 }, text("Kick"));
    write(Row::kSecurityRow, "UserAccount/TZ8/Account/UserName", { 0, 0, 0 }, text("Boss"));
    write(Row::kSceneListRow, "Bank/Info/FileName", { 0, 3 }, text("scene3"));
    write(Row::kStaticSetupRow, "Brightness/Bank/ScreenBrightness", { 0, 1 }, KVariant(static_cast<uint8_t>(3)));
    write(Row::kStaticSetupRow, "DateTime/CityName", {}, text("Oslo"));
    write(Row::kSetupRow, "MuteMaster/Name", { 2 }, text("Drums"));

    // The argument 0 selects "Current" and 1 selects "All".
    ASSERT_EQ(ZephraInitialValues::initializeMemory(0), 0);
    EXPECT_EQ(textAt(Row::kMixingRow, "InputChannel/Label/Name", { 0 }), "ch 1");
    // This channel was not written above. It shows that each element gets a name made from its own
    // index, here 9 + 1 = 10.
    EXPECT_EQ(textAt(Row::kMixingRow, "InputChannel/Label/Name", { 9 }), "ch10");
    EXPECT_EQ(textAt(Row::kSetupRow, "MuteMaster/Name", { 2 }), "MUTE 3");
    EXPECT_EQ(textAt(Row::kSecurityRow, "UserAccount/TZ8/Account/UserName", { 0, 0, 0 }), "Boss");
    EXPECT_EQ(textAt(Row::kSceneListRow, "Bank/Info/FileName", { 0, 3 }), "scene3");
    EXPECT_EQ(numberAt(Row::kStaticSetupRow, "Brightness/Bank/ScreenBrightness", { 0, 1 }), 3);

    // Works on what the first call left behind: "Boss", "scene3" and the brightness of 3 are still
    // stored, so their reset can only come from this call.
    ASSERT_EQ(ZephraInitialValues::initializeMemory(1), 0);
    EXPECT_EQ(textAt(Row::kSecurityRow, "UserAccount/TZ8/Account/UserName", { 0, 0, 0 }), "Administrator");
    EXPECT_EQ(textAt(Row::kSceneListRow, "Bank/Info/FileName", { 0, 3 }), "");
    EXPECT_EQ(numberAt(Row::kStaticSetupRow, "Brightness/Bank/ScreenBrightness", { 0, 1 }), 10) << "definition";
    EXPECT_EQ(textAt(Row::kStaticSetupRow, "DateTime/CityName"), "Oslo") << "not a listed start-up setting";
}

TEST_F(InitialValuesTest, EffectRacksStartWithTheirFixedPluginsAndItsDefaults)
{
    // Puts a foreign plugin and a stray value into rack 1, so the checks below cannot pass just
    // because the rack already held its fixed plugin.
    write(Row::kFxRow, "FX/Param/PluginName", { 1 }, text("Echo"));
    write(Row::kFxRow, "FX/Param/Bank/Value", { 1, 0, 0, 0 }, KVariant(static_cast<int32_t>(7)));
    ASSERT_EQ(ZephraInitialValues::initializeMemory(0), 0);
    EXPECT_EQ(textAt(Row::kFxRow, "FX/Param/PluginName", { 0 }), "RevHDHall");
    EXPECT_EQ(textAt(Row::kFxRow, "FX/Param/PluginName", { 1 }), "MonoDelay");
    EXPECT_EQ(textAt(Row::kFxRow, "FX/Param/LibraryName", { 1 }), "MonoDelay");
    // The last index selects the parameter, so value n of rack 1 must equal the default of
    // MonoDelay's parameter n. Resetting the plugin name while keeping Echo's values would fail
    // here.
    for (int32_t n = 0; n < 3; ++n)
        EXPECT_EQ(numberAt(Row::kFxRow, "FX/Param/Bank/Value", { 1, 0, 0, n }),
            FXAPI::getFxParamInfo("MonoDelay", static_cast<uint32_t>(n))->defaultValue)
            << n;
}

// The strategy that keeps the loaded effect: its defaults, and the rack's own bypass.
TEST_F(InitialValuesTest, KeepingTheLoadedEffectDefaultsToThatEffectsParameters)
{
    // Both names are set to the same effect, so the rack is consistent when the strategy looks at
    // what is loaded.
    write(Row::kFxRow, "FX/Param/PluginName", { 0 }, text("Echo"));
    write(Row::kFxRow, "FX/Param/LibraryName", { 0 }, text("Echo"));
    write(Row::kFxRow, "FX/Bypass", { 0 }, KVariant(static_cast<uint8_t>(1)));
    // The strategy is set through a static call and affects later default queries, not just this
    // rack, so the test has to switch it back at the end.
    ASSERT_EQ(ZephraInitialValues::setFxDefaultStrategy(true), 0);
    KVariant bypass;
    KVariant name;
    KVariant value;
    // Under this strategy the default of the bypass is the rack's current state, so the 1 written
    // above comes back.
    EXPECT_EQ(at(Row::kFxRow, "FX/Bypass", { 0 }).getDefaultValue(bypass), 0);
    EXPECT_EQ(at(Row::kFxRow, "FX/Param/LibraryName", { 0 }).getDefaultValue(name), 0);
    EXPECT_EQ(at(Row::kFxRow, "FX/Param/Bank/Value", { 0, 0, 0, 1 }).getDefaultValue(value), 0);
    EXPECT_EQ(bypass.getInteger(), 1);
    EXPECT_EQ(textOf(name), "Echo");
    EXPECT_EQ(value.getInteger(), FXAPI::getFxParamInfo("Echo", 1)->defaultValue);

    // Returns to the fixed strategy for the tests that follow. The stored bypass is still 1, so
    // the 0 expected next cannot come from the rack itself.
    ASSERT_EQ(ZephraInitialValues::setFxDefaultStrategy(false), 0);
    EXPECT_EQ(at(Row::kFxRow, "FX/Bypass", { 0 }).getDefaultValue(bypass), 0);
    EXPECT_EQ(bypass.getInteger(), 0) << "the fixed strategy answers the definition";
}

// The loaders' scratch fields start like the live ones.
TEST_F(InitialValuesTest, FieldInitialisationAppliesTheRowsOfThatFieldOnly)
{
    // A null field is refused with an error, even though the row is valid.
    EXPECT_EQ(ZephraInitialValues::initializeField(Row::kMixingRow, nullptr), ConsoleTest::kFailed);

    MMSFUNC::FieldCollectionForPZ collection;
    // The factory works from the mixing facade, so the scratch field has the same structure as the
    // live one and the same paths resolve in it.
    MMSFUNC::FieldFactory factory(collection.facade(Row::kMixingRow));
    MMS::IField* scratch = factory.createField("Root");
    ASSERT_NE(scratch, nullptr);
    // This address is bound to the scratch field directly instead of going through a collection,
    // so the writes and reads below do not touch the live mixing field.
    MMSFUNC::MMSAddress label(scratch, nullptr, "InputChannel/Label/Name");
    ASSERT_EQ(label.setIndex(0, 4), 0);
    // Stored first so that "ch 5", made from index 4, can only be the work of initializeField.
    ASSERT_EQ(label.setStringValue("Snare", 0), 0);

    EXPECT_EQ(ZephraInitialValues::initializeField(Row::kMixingRow, scratch), 0);
    EXPECT_EQ(textOf(label.value()), "ch 5");
    // Only resolves the path in the scratch field; the value of PanLink is not read here.
    MMSFUNC::MMSAddress pan(scratch, nullptr, "Mix/Signal/PanLink");
    EXPECT_GT(pan.depth(), 0u);
    // The factory that created the field also releases it, and takes the address of the pointer.
    // Neither label nor pan may be read through after this.
    factory.releaseField(&scratch);
}

} // namespace
