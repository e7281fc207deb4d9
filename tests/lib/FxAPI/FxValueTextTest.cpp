/*
 * Checks how effect parameter values become text and numbers, and how text, positions and steps
 * turn back into values. The lower layer is the value info: tables indexed by the value, and a
 * linear form of step times value plus offset. Above it, expressions looked up by id in one shared
 * collection use a value info for display, parsing, search and stepping. Most tests run over rows
 * of literal expectations, and small helpers supply the range information that the expression
 * calls need.
 */
#include "FxAPI/fxapi_FxDelay2Expression.h"
#include "FxAPI/fxapi_FxExpression.h"
#include "FxAPI/fxapi_FxExpressionCollection.h"
#include "FxAPI/fxapi_FxResult.h"
#include "FxAPI/fxapi_FxValueTables.h"
#include "FxAPI/fxapi_GetFxValueInfo_Step.h"
#include "FxAPI/fxapi_GetFxValueInfo_Table.h"
#include "expression/ExpressionCollection.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace FXAPI;

// Nominal and default are 0 even when the range excludes 0, as in the stepping tests with 10 to
// 27000.
Expression::ValueInfo makeInfo(int32_t minimum, int32_t maximum, int32_t step = 1)
{
    Expression::ValueInfo info;
    info.minimum.setInt32(minimum);
    info.maximum.setInt32(maximum);
    info.step.setInt32(step);
    info.nominal.setInt32(0);
    info.defaultValue.setInt32(0);
    return info;
}

// The id must exist, which holds for 0 to 21: the expectation records a failure but does not stop
// the dereference that follows.
const Expression::IExpression& expressionOf(int32_t id)
{
    const Expression::IExpression* expression = getFxExpressionCollection()->findExpression(id);
    EXPECT_NE(expression, nullptr) << "id " << id;
    return *expression;
}

// What one toText call delivered: its result code, the text in the buffer and the length it
// reported.
struct Shown {
    int32_t result;
    std::string text;
    uint32_t length;
};

// Runs toText with a range wide enough for the values used here. capacity must not exceed the 64
// bytes of the buffer.
Shown textOf(const Expression::IExpression& expression, int32_t value, uint32_t capacity = 32)
{
    char buffer[64];
    // The filler makes a missing terminator visible: the text would then run on in x characters up
    // to capacity. The start value of length likewise shows whether it was set.
    std::memset(buffer, 'x', sizeof buffer);
    uint32_t length = 0xFFFF;
    const int32_t result = expression.toText(buffer, length, capacity, KVariant(value), makeInfo(-100000, 100000), 0);
    return { result, std::string(buffer, strnlen(buffer, capacity)), length };
}

// Returns the text and, on request, the number. The result code is dropped, so failures are tested
// with getValueInfo directly.
std::string tableText(const IGetFxValueInfo& table, int32_t value, double* number = nullptr)
{
    FxValueInfo info;
    table.getValueInfo(info, KVariant(value));
    if (number != nullptr)
        *number = info.number;
    return info.text;
}

// ---- value tables: text and number of chosen entries, the sizes, the ends -------------

struct TableRow {
    // The letter serves just to name the test case; get supplies the table.
    const char* table;
    const GetFxValueInfo_Table& (*get)();
    uint32_t count;
    int32_t index;
    const char* text;
    double number;
};

class FxValueTableTest : public testing::TestWithParam<TableRow> { };

TEST_P(FxValueTableTest, EntryReadsAsListed)
{
    const TableRow& row = GetParam();
    const GetFxValueInfo_Table& table = row.get();
    EXPECT_EQ(table.count(), row.count);
    double number = -1.0;
    EXPECT_EQ(tableText(table, row.index, &number), row.text);
    // Compared with a tolerance because entries such as 0.3 have no exact binary form.
    EXPECT_NEAR(number, row.number, 1e-9);
}

// The rows sit at the ends of the tables and where spacing or format changes. In B the number
// follows the printed unit, so 950 Hz is followed by 1.0 for 1.00kHz, whereas K keeps 1000 for
// 1.00k. For pan the number is the index minus 63, and for balance the index plus 1.
const TableRow kTableRows[] = {
    { "A", reverbTimeTable, 70, 0, "0.3s", 0.3 },
    { "A", reverbTimeTable, 70, 47, "5.0s", 5.0 },
    { "A", reverbTimeTable, 70, 48, "5.5s", 5.5 },
    { "A", reverbTimeTable, 70, 57, "10.0s", 10.0 },
    { "A", reverbTimeTable, 70, 58, "11.0s", 11.0 },
    { "A", reverbTimeTable, 70, 67, "20.0s", 20.0 },
    { "A", reverbTimeTable, 70, 68, "25.0s", 25.0 },
    { "A", reverbTimeTable, 70, 69, "30.0s", 30.0 },
    { "B", filterFrequencyTable, 118, 0, "Thru", 0.0 },
    { "B", filterFrequencyTable, 118, 1, "21.2Hz", 21.2 },
    { "B", filterFrequencyTable, 118, 27, "95.0Hz", 95.0 },
    { "B", filterFrequencyTable, 118, 28, "100Hz", 100.0 },
    { "B", filterFrequencyTable, 118, 29, "106Hz", 106.0 },
    { "B", filterFrequencyTable, 118, 67, "950Hz", 950.0 },
    { "B", filterFrequencyTable, 118, 68, "1.00kHz", 1.0 },
    { "B", filterFrequencyTable, 118, 72, "1.25kHz", 1.25 },
    { "B", filterFrequencyTable, 118, 107, "9.50kHz", 9.5 },
    { "B", filterFrequencyTable, 118, 108, "10.0kHz", 10.0 },
    { "B", filterFrequencyTable, 118, 116, "16.0kHz", 16.0 },
    { "B", filterFrequencyTable, 118, 117, "Thru", 0.0 },
    { "C", earlyReflectionTypeTable, 6, 0, "S-Hall", 0 },
    { "C", earlyReflectionTypeTable, 6, 5, "Spring", 5 },
    { "D", gateTypeTable, 2, 1, "Type-B", 1 },
    { "E", noteTable, 15, 0, "----", 0 },
    { "E", noteTable, 15, 9, "4", 9 },
    { "E", noteTable, 15, 10, "4.", 10 },
    { "E", noteTable, 15, 14, "1+1", 14 },
    { "F", roomSizeTable, 128, 0, "0.1", 0.1 },
    { "F", roomSizeTable, 128, 1, "0.3", 0.3 },
    { "F", roomSizeTable, 128, 2, "0.4", 0.4 },
    { "F", roomSizeTable, 128, 3, "0.6", 0.6 },
    { "F", roomSizeTable, 128, 127, "20.0", 20.0 },
    { "G", modulationFrequencyTable, 128, 0, "0.00Hz", 0.0 },
    { "G", modulationFrequencyTable, 128, 1, "0.04Hz", 0.04 },
    { "G", modulationFrequencyTable, 128, 24, "1.01Hz", 1.01 },
    { "G", modulationFrequencyTable, 128, 49, "2.06Hz", 2.06 },
    { "G", modulationFrequencyTable, 128, 101, "10.10Hz", 10.10 },
    { "G", modulationFrequencyTable, 128, 127, "39.70Hz", 39.70 },
    { "H", modulationDelayTable, 128, 0, "0.0ms", 0.0 },
    { "H", modulationDelayTable, 128, 100, "10.0ms", 10.0 },
    { "H", modulationDelayTable, 128, 101, "11.1ms", 11.1 },
    { "H", modulationDelayTable, 128, 127, "50.0ms", 50.0 },
    { "I", initialDelayTable, 128, 0, "0.1ms", 0.1 },
    { "I", initialDelayTable, 128, 127, "200.0ms", 200.0 },
    { "J", pitchDelayTable, 128, 80, "252.0ms", 252.0 },
    { "J", pitchDelayTable, 128, 127, "400.0ms", 400.0 },
    { "K", highDampFrequencyTable, 61, 0, "20", 20 },
    { "K", highDampFrequencyTable, 61, 33, "900", 900 },
    { "K", highDampFrequencyTable, 61, 34, "1.00k", 1000 },
    { "K", highDampFrequencyTable, 61, 53, "9.00k", 9000 },
    { "K", highDampFrequencyTable, 61, 54, "10.0k", 10000 },
    { "K", highDampFrequencyTable, 61, 60, "20.0k", 20000 },
    { "L", onOffTable, 2, 1, "ON", 1 },
    { "M", evenNumberTable, 8, 0, "2", 0 },
    { "M", evenNumberTable, 8, 7, "16", 7 },
    { "N", panTable, 127, 0, "L63", -63 },
    { "N", panTable, 127, 62, "L01", -1 },
    { "N", panTable, 127, 63, "Center", 0 },
    { "N", panTable, 127, 64, "R01", 1 },
    { "N", panTable, 127, 126, "R63", 63 },
    { "O", balanceTable, 127, 0, "E63>R", 1 },
    { "O", balanceTable, 127, 62, "E1>R", 63 },
    { "O", balanceTable, 127, 63, "E=R", 64 },
    { "O", balanceTable, 127, 64, "E<R1", 65 },
    { "O", balanceTable, 127, 126, "E<R63", 127 },
};

// Letter and index together must be unique, so an entry can be listed once per table.
INSTANTIATE_TEST_SUITE_P(
    Tables, FxValueTableTest, testing::ValuesIn(kTableRows), [](const testing::TestParamInfo<TableRow>& info) {
        return std::string(info.param.table) + "_" + std::to_string(info.param.index);
    });

TEST(FxValueTable, ValueOutsideTableHasEmptyTextAndNumberZero)
{
    const GetFxValueInfo_Table& table = reverbTimeTable();
    // One below the table, the first index past its 70 entries, and one far beyond.
    for (int32_t outside : { -1, 70, 1000 }) {
        FxValueInfo info;
        // A leftover number shows that the failing call really resets it to 0.
        info.number = 7.0;
        EXPECT_EQ(table.getValueInfo(info, KVariant(outside)), kFxFailed) << outside;
        EXPECT_STREQ(info.text, "");
        EXPECT_EQ(info.number, 0.0);
    }
}

TEST(FxValueTable, FilterFrequenciesRiseThroughEachDecade)
{
    // The R40 series: every printed number within a decade rises; 116 frequencies in all.
    const GetFxValueInfo_Table& table = filterFrequencyTable();
    // Starts at entry 2 with nothing to compare against but 0; entries 0 and 117 are both Thru
    // with number 0 and stay outside the loop.
    double previous = 0.0;
    for (int32_t i = 2; i <= 116; ++i) {
        double number = 0.0;
        tableText(table, i, &number);
        // These entries open a new decade: 100Hz, 1.00kHz and 10.0kHz. At 68 the number falls from
        // 950 to 1.0 because the unit becomes kHz. previous is still updated there, so entry 69 is
        // compared with 1.0.
        if (i != 28 && i != 68 && i != 108) {
            EXPECT_GT(number, previous) << i;
        }
        previous = number;
    }
}

TEST(FxValueInfoStep, NumberIsStepTimesValuePlusOffset)
{
    // Value 3 gives 3 x 0.05 + 0.05 = 0.20, and value 0 leaves the bare offset.
    const GetFxValueInfo_Step twentieths("%.2f", 0.05, 0.05);
    double number = 0.0;
    EXPECT_EQ(tableText(twentieths, 0, &number), "0.05");
    EXPECT_EQ(tableText(twentieths, 3, &number), "0.20");
    EXPECT_NEAR(number, 0.2, 1e-12);
    // Negative values are valid for the linear form: -15 x 0.1 = -1.5.
    EXPECT_EQ(tableText(GetFxValueInfo_Step("%.1f", 0.1, 0.0), -15), "-1.5");
}

// With a step of 0 the call fails outright: the offset 3.0 is not shown, and the output is left
// empty with number 0.
TEST(FxValueInfoStep, StepZeroHasNoText)
{
    FxValueInfo info;
    EXPECT_EQ(GetFxValueInfo_Step("%.0f", 0.0, 3.0).getValueInfo(info, KVariant(5)), kFxFailed);
    EXPECT_STREQ(info.text, "");
    EXPECT_EQ(info.number, 0.0);
}

// ---- the collection -------------------------------------------------------------------

TEST(FxExpressionCollection, HoldsTheTwentyTwoExpressionsOnce)
{
    Expression::ExpressionCollection* collection = getFxExpressionCollection();
    ASSERT_NE(collection, nullptr);
    // Repeated calls return the same object, so callers share it.
    EXPECT_EQ(collection, getFxExpressionCollection());
    EXPECT_EQ(collection->getCount(), 22u);
    for (int32_t id = 0; id < 22; ++id) {
        // The cast yields null for another type, so this also checks that the special expression
        // with id 21 is an FxExpression.
        const auto* expression = dynamic_cast<const FxExpression*>(collection->findExpression(id));
        ASSERT_NE(expression, nullptr) << id;
        EXPECT_NE(expression->valueInfo(), nullptr) << id;
        EXPECT_EQ(expression->lowPosition(), 30u);
        EXPECT_EQ(expression->highPosition(), 330u);
    }
    // The ids run without gaps from 0 to 21, so 22 is the first unknown one.
    EXPECT_EQ(collection->findExpression(22), nullptr);
    EXPECT_NE(dynamic_cast<const FxDelay2Expression*>(collection->findExpression(21)), nullptr);
    // A multiplier of 10 makes a normal step move by 10; 0 leaves the expression to default
    // stepping.
    EXPECT_EQ(dynamic_cast<const FxExpression&>(expressionOf(20)).multiplier(), 10);
    EXPECT_EQ(dynamic_cast<const FxExpression&>(expressionOf(0)).multiplier(), 0);
}

struct TextRow {
    int32_t id;
    int32_t value;
    const char* text;
};

// Goes through the collection, so a row fails both when an id is tied to the wrong value info and
// when the text itself is wrong.
class FxExpressionTextTest : public testing::TestWithParam<TextRow> { };

TEST_P(FxExpressionTextTest, ShowsTheValueInfoText)
{
    const TextRow& row = GetParam();
    const Shown shown = textOf(expressionOf(row.id), row.value);
    EXPECT_EQ(shown.result, kFxOk);
    EXPECT_EQ(shown.text, row.text);
    // The reported length excludes the terminator.
    EXPECT_EQ(shown.length, std::strlen(row.text));
}

// The id decides how a value reads: 0 is Thru for id 6, L63 for id 18 and OFF for id 16. Where the
// table itself answers kFxFailed for 70, the expression still answers kFxOk, with empty text.
const TextRow kTextRows[] = {
    { 0, 57, "57" },
    { 1, 8, "0.8" },
    { 2, 150, "1.50" },
    { 3, 0, "0.05" },
    { 4, 3, "15" },
    { 5, 0, "0.3s" },
    { 5, 69, "30.0s" },
    { 5, 70, "" }, // outside the table: empty text, still 0
    { 6, 0, "Thru" },
    { 6, 68, "1.00kHz" },
    { 6, 117, "Thru" },
    { 7, 3, "Reverse" },
    { 8, 0, "Type-A" },
    { 9, 0, "----" },
    { 9, 9, "4" },
    { 10, 127, "20.0" },
    { 11, 24, "1.01Hz" },
    { 12, 101, "11.1ms" },
    { 13, 0, "0.1ms" },
    { 14, 80, "252.0ms" },
    { 15, 34, "1.00k" },
    { 16, 0, "OFF" },
    { 17, 2, "6" },
    { 18, 0, "L63" },
    { 18, 63, "Center" },
    { 18, 126, "R63" },
    { 19, 63, "E=R" },
    { 20, 2700, "270.0ms" },
    { 21, 12345, "12345" },
};

// The value becomes part of the test name, which may not contain a minus sign, so a negative row
// would need another naming scheme.
INSTANTIATE_TEST_SUITE_P(
    Ids, FxExpressionTextTest, testing::ValuesIn(kTextRows), [](const testing::TestParamInfo<TextRow>& info) {
        return "id" + std::to_string(info.param.id) + "_" + std::to_string(info.param.value);
    });

TEST(FxExpression, TextThatDoesNotFitIsCutAndAnswersFour)
{
    // A capacity of 4 leaves room for three characters and the terminator, so 1.00kHz is cut to
    // 1.0. The length reports what was stored, not what would have been needed.
    const Shown shown = textOf(expressionOf(6), 68, 4);
    EXPECT_EQ(shown.result, kFxTextTooLong);
    EXPECT_EQ(shown.text, "1.0");
    EXPECT_EQ(shown.length, 3u);
}

TEST(FxExpression, UnitFlagAddsNothing)
{
    char buffer[32];
    uint32_t length = 0;
    Expression::ValueInfo info = makeInfo(0, 117);
    // The two letters are copied without a terminator; unitLength gives their count.
    std::memcpy(info.unit, "Hz", 2);
    info.unitLength = 2;
    // The table text already ends in its unit. Adding the one from info as well would give
    // 21.2HzHz.
    ASSERT_EQ(expressionOf(6).toText(buffer, length, sizeof buffer, KVariant(1), info, Expression::WithUnit), 0);
    EXPECT_STREQ(buffer, "21.2Hz");
}

// value is what the output holds afterwards; -999 means that the call left it untouched.
struct ParseRow {
    int32_t id;
    const char* text;
    int32_t result;
    int32_t value;
};

class FxExpressionFromTextTest : public testing::TestWithParam<ParseRow> { };

TEST_P(FxExpressionFromTextTest, FindsTheFirstValueWithExactlyThatText)
{
    const ParseRow& row = GetParam();
    KVariant out(int32_t { -999 });
    // The range reaches past the 15 notes and the 118 filter frequencies, so the search must cope
    // with values that have no table entry.
    const Expression::ValueInfo info = makeInfo(0, 127);
    EXPECT_EQ(
        expressionOf(row.id).fromText(out, row.text, static_cast<uint32_t>(std::strlen(row.text)), info), row.result);
    EXPECT_EQ(out.getInteger(), row.value);
}

// The whole text must match: 4 and 4. are different notes, and a trailing space or another letter
// case is enough to miss. Thru stands at both 0 and 117, and the lower value wins.
const ParseRow kParseRows[] = {
    { 9, "4.", kFxOk, 10 },
    { 9, "4", kFxOk, 9 },
    { 9, "----", kFxOk, 0 },
    { 9, "4. ", kFxNoMatch, -999 },
    { 6, "Thru", kFxOk, 0 }, // the first of the two
    { 6, "1.00kHz", kFxOk, 68 },
    { 6, "1.00khz", kFxNoMatch, -999 }, // case counts
    { 18, "Center", kFxOk, 63 },
    { 18, "R64", kFxNoMatch, -999 },
};

// No name generator here, because texts such as ---- are not valid test names; the cases are
// numbered instead.
INSTANTIATE_TEST_SUITE_P(Texts, FxExpressionFromTextTest, testing::ValuesIn(kParseRows));

TEST(FxExpression, FromTextReadsOnlyTheGivenLength)
{
    KVariant out;
    // Two characters of 4.extra are read, leaving 4. and thus note 10.
    EXPECT_EQ(expressionOf(9).fromText(out, "4.extra", 2, makeInfo(0, 14)), kFxOk);
    EXPECT_EQ(out.getInteger(), 10);
    // With the minimum above the maximum there are no values to search, so even a listed text
    // finds no match.
    EXPECT_EQ(expressionOf(9).fromText(out, "4.", 2, makeInfo(14, 0)), kFxNoMatch) << "empty range";
}

// Finds a table entry from a physical number: 1.0 Hz lies between entries and lands on 24, the
// 1.01 Hz entry, while 50 Hz exceeds the last one, 39.70 Hz, and gives the maximum of the range.
// The index is rounded up, not to the nearest entry.
TEST(FxExpression, ItemOfValueIsFirstNumberAtOrAboveElseMaximum)
{
    const Expression::ValueInfo info = makeInfo(0, 127);
    const struct {
        float value;
        uint32_t item;
    } rows[] = { { 1.0f, 24 }, { 2.05f, 49 }, { 50.0f, 127 }, { 0.0f, 0 } };
    for (const auto& row : rows) {
        uint32_t item = 999;
        EXPECT_EQ(expressionOf(11).itemOfValue(item, KVariant(row.value), info), kFxOk);
        EXPECT_EQ(item, row.item) << row.value;
    }
    uint32_t item = 999;
    // Same search in the pitch delay table: the first entry that reaches 250 ms is number 80 with
    // 252.0 ms.
    EXPECT_EQ(expressionOf(14).itemOfValue(item, KVariant(250.0f), info), kFxOk);
    EXPECT_EQ(item, 80u);
}

// One step: delta is the number of steps with its direction, kind selects normal or fine, and step
// is the size given in the value info.
struct StepRow {
    int32_t id;
    int32_t value;
    int32_t delta;
    uint32_t kind;
    int32_t step;
    int32_t expected;
};

class FxExpressionStepTest : public testing::TestWithParam<StepRow> { };

TEST_P(FxExpressionStepTest, MovesByMultiplierOrStep)
{
    const StepRow& row = GetParam();
    KVariant out;
    const Expression::ValueInfo info = makeInfo(10, 27000, row.step);
    // A non-negative result counts as success here; the exact code is not fixed by this test.
    EXPECT_GE(expressionOf(row.id).stepValue(out, KVariant(row.value), info, row.delta, 0, row.kind), 0);
    EXPECT_EQ(out.getInteger(), row.expected);
}

// For id 20 a normal step is the multiplier times delta, so -3 moves 2700 by -30 to 2670, while a
// fine step uses the step of the info. Id 21 works on a grid of 5000 for normal steps: 12345 drops
// to 10000 and then moves to 15000 or 5000. Its fine grid is the step itself, so 100 gives 12300 +
// 100 = 12400.
const StepRow kStepRows[] = {
    { 20, 2700, 1, Expression::StepNormal, 1, 2710 }, { 20, 2700, -3, Expression::StepNormal, 1, 2670 },
    { 20, 2700, 1, Expression::StepFine, 1, 2701 }, { 20, 2700, 1, Expression::StepFine, 5, 2705 },
    { 21, 12345, 1, Expression::StepNormal, 1, 15000 },
    { 21, 12345, -1, Expression::StepNormal, 1, 5000 }, // snapped down to 10000, then one grid down
    { 21, 12345, 1, Expression::StepFine, 1, 12346 },
    { 21, 12345, 1, Expression::StepFine, 100, 12400 }, // snaps down to the grid first
    { 21, 12345, 1, Expression::StepFine, 0, 12346 }, // step 0 counts as 1
    { 0, 100, 1, Expression::StepNormal, 1, 101 }, // multiplier 0: default stepping
};

INSTANTIATE_TEST_SUITE_P(Steps, FxExpressionStepTest, testing::ValuesIn(kStepRows));

// Without a value info the calls answer kFxNoValueInfo, but they differ in what happens to the
// output: value results and the colour keep their content, while text, position and index are
// cleared before the check.
TEST(FxExpression, WithoutValueInfoEveryOverrideAnswersFour)
{
    const FxExpression bare(nullptr, 0, 30, 330);
    const Expression::ValueInfo info = makeInfo(0, 100);
    // The start values here and below are chosen to be recognisable, so both an unwanted write and
    // an omitted clearing show up.
    KVariant out(int32_t { 77 });
    uint32_t number = 55;
    char buffer[8] = "junk";
    uint32_t length = 9;
    Expression::ColorBytes colour = { 1, 2, 3, 4 };

    EXPECT_EQ(bare.normalize(out, KVariant(5), info, Expression::StepNormal), kFxNoValueInfo);
    EXPECT_EQ(bare.stepValue(out, KVariant(5), info, 1, 0, Expression::StepNormal), kFxNoValueInfo);
    EXPECT_EQ(bare.fromText(out, "5", 1, info), kFxNoValueInfo);
    EXPECT_EQ(bare.fromPosition(out, 100, info), kFxNoValueInfo);
    EXPECT_EQ(bare.fromIndex(out, 1, 3, info), kFxNoValueInfo);
    EXPECT_EQ(out.getInteger(), 77) << "nothing written";
    EXPECT_EQ(bare.toText(buffer, length, sizeof buffer, KVariant(5), info, 0), kFxNoValueInfo);
    EXPECT_STREQ(buffer, "") << "the destination is emptied first";
    EXPECT_EQ(bare.toPosition(number, KVariant(5), info), kFxNoValueInfo);
    EXPECT_EQ(number, 0u) << "cleared first";
    // Set again because toPosition has just cleared it; otherwise the next check would pass
    // without toIndex doing anything.
    number = 55;
    EXPECT_EQ(bare.toIndex(number, 3, KVariant(5), info), kFxNoValueInfo);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(bare.toColor(colour, KVariant(5)), kFxNoValueInfo);
    EXPECT_EQ(colour[0], 1);
    EXPECT_EQ(bare.itemOfValue(number, KVariant(5.0f), info), kFxNoValueInfo);
}

// The range is spread evenly over the 300 units from 30 to 330: 63 is half of 126, so it lies at
// 30 + 150 = 180, and position 330 maps back to the maximum.
TEST(FxExpression, PositionsSpanThirtyToThreeHundredThirty)
{
    uint32_t position = 0;
    const Expression::ValueInfo info = makeInfo(0, 126);
    ASSERT_EQ(expressionOf(18).toPosition(position, KVariant(63), info), 0);
    EXPECT_EQ(position, 180u);
    KVariant out;
    ASSERT_EQ(expressionOf(18).fromPosition(out, 330, info), 0);
    EXPECT_EQ(out.getInteger(), 126);
}

} // namespace
