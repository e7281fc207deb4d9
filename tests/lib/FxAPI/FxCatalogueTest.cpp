/*
 * Checks the effect catalogue as data, together with the expressions that turn its values into
 * text. getFxCatalogue gives a row of effect records, each pointing to its parameters, and the
 * kind of a parameter selects an expression from the one shared collection. Some tests walk the
 * whole catalogue and check rules that hold for every entry, while others compare it with tables
 * written out here. A change to the catalogue may therefore need a matching change in these
 * tables.
 */
#include "FxAPI/fxapi_FxExpressionCollection.h"
#include "FxAPI/fxapi_FxParamInfo.h"
#include "FxAPI/fxapi_FxResult.h"
#include "expression/ExpressionCollection.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace FXAPI;

// Collects pointers into the catalogue's own array rather than copies, so that a looked-up effect
// can be compared by address.
std::vector<const FxInfo*> catalogue()
{
    uint32_t count = 0;
    const FxInfo* first = getFxCatalogue(count);
    std::vector<const FxInfo*> effects;
    for (uint32_t i = 0; i < count; ++i)
        effects.push_back(&first[i]);
    return effects;
}

// Runs first in this program (nothing before it touches the collection), so the threads
// race for the first construction.
TEST(FxExpressionCollectionStart, ThreadsAskingFirstAtOnceShareOneCollection)
{
    // One slot for each thread, made in advance so that the references the threads hold stay
    // valid.
    std::vector<Expression::ExpressionCollection*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot] { slot = getFxExpressionCollection(); });
    for (auto& thread : threads)
        thread.join();
    // All eight threads must have received the same pointer; the count of 22 then shows that this
    // one collection is completely filled.
    for (auto* collection : seen) {
        ASSERT_EQ(collection, seen.front());
        EXPECT_EQ(collection->getCount(), 22u);
    }
}

TEST(FxCatalogue, EighteenEffectsInOrderWithTheirParameterCounts)
{
    // The order is part of the check, since the position found by name must equal the row: "Echo",
    // for example, must be at 11. Holding the names as std::string makes the comparison one of
    // text, not of addresses.
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        { "RevHDHall", 7 },
        { "RevHDRoom", 7 },
        { "RevHDPlate", 7 },
        { "R3Hall", 10 },
        { "R3Room", 10 },
        { "R3Plate", 10 },
        { "EarlyRef", 10 },
        { "GateReverb", 10 },
        { "MonoDelay", 8 },
        { "StereoDelay", 11 },
        { "DelayLCR", 17 },
        { "Echo", 16 },
        { "Chorus", 7 },
        { "Flange", 7 },
        { "Symphonic", 6 },
        { "Phaser", 9 },
        { "DualPitch", 16 },
        { "PingPongDelay", 8 },
    };
    const std::vector<const FxInfo*> effects = catalogue();
    ASSERT_EQ(effects.size(), expected.size());
    for (size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(effects[i]->pluginName, expected[i].first) << i;
        EXPECT_STREQ(effects[i]->libraryName, effects[i]->pluginName);
        EXPECT_EQ(effects[i]->paramCount, expected[i].second) << expected[i].first;
        EXPECT_EQ(findFxPosition(expected[i].first.c_str()), static_cast<int32_t>(i));
        EXPECT_EQ(findFxInfo(expected[i].first.c_str()), effects[i]);
    }
}

// Every parameter must be usable as it stands: at its position, default within range, its
// kind naming an expression that has a text for the minimum, maximum and default.
TEST(FxCatalogue, EveryParameterIsConsistentWithItsExpression)
{
    Expression::ExpressionCollection* expressions = getFxExpressionCollection();
    for (const FxInfo* effect : catalogue()) {
        // Inserting a name a second time reports false, which is how duplicates within one effect
        // are found.
        std::set<std::string> names;
        for (uint32_t i = 0; i < effect->paramCount; ++i) {
            const FxParamInfo& param = effect->params[i];
            SCOPED_TRACE(std::string(effect->pluginName) + "/" + param.name);
            EXPECT_EQ(param.index, i);
            EXPECT_TRUE(names.insert(param.name).second) << "names are unique";
            EXPECT_LE(param.minimum, param.defaultValue);
            EXPECT_LE(param.defaultValue, param.maximum);
            EXPECT_EQ(param.step, 1);
            EXPECT_EQ(param.scaling, 1);
            const Expression::IExpression* expression = expressions->findExpression(param.kind);
            // Stops the test here, because the expression is used right below.
            ASSERT_NE(expression, nullptr);
            Expression::ValueInfo info;
            info.minimum.setInt32(param.minimum);
            info.maximum.setInt32(param.maximum);
            info.step.setInt32(1);
            // Tries both ends of the range and the default: for ReverbTime of RevHDHall these are
            // 0, 69 and 19. Each text has to fit into 32 characters.
            for (int32_t value : { param.minimum, param.maximum, param.defaultValue }) {
                char text[32];
                // Starts at 0, so an expression that returns success without writing a length is
                // noticed.
                uint32_t length = 0;
                EXPECT_EQ(expression->toText(text, length, sizeof text, KVariant(value), info, 0), 0);
                EXPECT_GT(length, 0u) << value;
            }
        }
    }
}

TEST(FxCatalogue, NoteAndTempoParametersOfSyncedEffectsCarryTheRule)
{
    for (const FxInfo* effect : catalogue()) {
        // Needs a pass of its own, because whether an effect has "SyncOn" must be known before its
        // first parameter is judged.
        bool synced = false;
        for (uint32_t i = 0; i < effect->paramCount; ++i)
            synced |= std::string(effect->params[i].name) == "SyncOn";
        for (uint32_t i = 0; i < effect->paramCount; ++i) {
            const FxParamInfo& param = effect->params[i];
            const std::string name = param.name;
            // "Tempo" must be the whole name, while rfind at position 0 accepts every name that
            // begins with "Note".
            const bool drives = name == "Tempo" || name.rfind("Note", 0) == 0;
            // Works in both directions: a rule must be there on these parameters of a synced
            // effect and must be absent everywhere else.
            EXPECT_EQ(param.tempoRule != nullptr, synced && drives) << effect->pluginName << "/" << name;
        }
    }
}

struct AttributeRow {
    const char* effect;
    uint32_t n;
    const char* name;
    FxParamType type;
    int32_t minimum;
    int32_t maximum;
    int32_t defaultValue;
    // Tells a parameter without a nominal value from one whose nominal value is 0, such as
    // FeedbackGain; both have 0 in the next field.
    bool hasNominal;
    int32_t nominal;
    const char* unit;
    int32_t kind;
};

class FxParamAttributeTest : public testing::TestWithParam<AttributeRow> { };

TEST_P(FxParamAttributeTest, AttributesAsListed)
{
    const AttributeRow& row = GetParam();
    const FxParamInfo* param = getFxParamInfo(row.effect, row.n);
    ASSERT_NE(param, nullptr);
    EXPECT_STREQ(param->name, row.name);
    EXPECT_EQ(param->type, row.type);
    EXPECT_EQ(param->minimum, row.minimum);
    EXPECT_EQ(param->maximum, row.maximum);
    EXPECT_EQ(param->defaultValue, row.defaultValue);
    EXPECT_EQ(param->hasNominal, row.hasNominal);
    EXPECT_EQ(param->nominal, row.nominal);
    // A null unit means that the parameter has none, which is not the same as an empty text.
    if (row.unit == nullptr)
        EXPECT_EQ(param->unit, nullptr);
    else
        EXPECT_STREQ(param->unit, row.unit);
    EXPECT_EQ(param->kind, row.kind);
}

// A sample of rows rather than the full catalogue. The type is listed separately because it does
// not follow from the range: Frequency of Chorus goes from 0 to 127 yet is 16 bits wide. Pan2
// shows a nominal value in the middle of its range, 63 between 0 and 126, with a default at the
// upper end.
const AttributeRow kAttributeRows[] = {
    { "RevHDHall", 0, "ReverbTime", FxTypeUInt8, 0, 69, 19, false, 0, "s", 5 },
    { "RevHDHall", 3, "HighDampFreq", FxTypeUInt8, 34, 60, 55, false, 0, "Hz", 15 },
    { "RevHDPlate", 1, "PlateType", FxTypeUInt8, 0, 2, 0, false, 0, nullptr, 0 },
    { "R3Hall", 8, "ERRevBalance", FxTypeUInt8, 0, 126, 55, false, 0, nullptr, 19 },
    { "R3Hall", 9, "FeedbackGain", FxTypeInt8, -99, 99, 0, true, 0, "%", 0 },
    { "EarlyRef", 1, "RoomSize", FxTypeUInt8, 0, 127, 44, false, 0, "m", 10 },
    { "GateReverb", 0, "Type", FxTypeUInt8, 0, 1, 0, false, 0, nullptr, 8 },
    { "MonoDelay", 0, "Delay", FxTypeUInt16, 10, 27000, 5000, false, 0, "ms", 20 },
    { "MonoDelay", 7, "Tempo", FxTypeUInt16, 100, 2000, 500, false, 0, "ms", 0 },
    { "StereoDelay", 1, "DelayR", FxTypeUInt16, 10, 13500, 3750, false, 0, "ms", 20 },
    { "DelayLCR", 3, "DelayFeedback", FxTypeUInt16, 10, 16383, 3770, false, 0, "ms", 20 },
    { "DelayLCR", 8, "LevelL", FxTypeInt8, 0, 100, 50, false, 0, "%", 0 },
    { "DelayLCR", 16, "Tempo", FxTypeUInt16, 100, 2000, 378, false, 0, "ms", 0 },
    { "Echo", 5, "FeedbackGainR", FxTypeInt8, -99, 99, -30, true, 0, "%", 0 },
    { "Chorus", 0, "Frequency", FxTypeUInt16, 0, 127, 14, false, 0, "Hz", 11 },
    { "Chorus", 5, "Note", FxTypeUInt8, 2, 14, 9, false, 0, nullptr, 9 },
    { "Phaser", 3, "Stage", FxTypeUInt8, 3, 11, 9, false, 0, nullptr, 0 },
    { "DualPitch", 0, "Pitch1", FxTypeInt8, -24, 24, 0, true, 0, nullptr, 0 },
    { "DualPitch", 3, "Fine2", FxTypeInt8, -50, 50, -5, true, 0, nullptr, 0 },
    { "DualPitch", 7, "Pan2", FxTypeInt8, 0, 126, 126, true, 63, nullptr, 18 },
    { "DualPitch", 9, "Delay2", FxTypeUInt8, 0, 127, 2, false, 0, "ms", 14 },
    { "PingPongDelay", 0, "Delay", FxTypeUInt16, 10, 13500, 5000, false, 0, "ms", 20 },
};

INSTANTIATE_TEST_SUITE_P(Rows, FxParamAttributeTest, testing::ValuesIn(kAttributeRows));

// Names must match in full and in case, so neither "Echo2" nor "echo" finds "Echo". An unknown
// position is -1, as 0 is the first effect. DelayLCR has 17 parameters, so 16 is its last index
// and 17 the first that gives null.
TEST(FxCatalogue, LookUpsOfUnknownNamesAndIndexes)
{
    EXPECT_EQ(findFxInfo(nullptr), nullptr);
    EXPECT_EQ(findFxInfo(""), nullptr);
    EXPECT_EQ(findFxInfo("Echo2"), nullptr);
    EXPECT_EQ(findFxInfo("echo"), nullptr);
    EXPECT_EQ(findFxPosition("NoSuchEffect"), -1);
    EXPECT_EQ(getFxParamInfo("DelayLCR", 17), nullptr);
    EXPECT_EQ(getFxParamInfo("NoSuchEffect", 0), nullptr);
    ASSERT_NE(getFxParamInfo("DelayLCR", 16), nullptr);
}

} // namespace
