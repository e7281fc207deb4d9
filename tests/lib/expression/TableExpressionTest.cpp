/*
 * Pins down how expressions turn a value into text, positions, stop indexes and steps, and back
 * again. Number tables, string tables and level scales go through the same kinds of calls, mostly
 * by way of helpers that return the result code along with the output so that both can be checked.
 * Fixtures hold constant expressions, so the tests share no changing state and need no order.
 * Positions run from 30 to 330, and an expression without a table is expected to act like
 * DefaultExpression.
 */
#include "expression/DefaultExpression.h"
#include "expression/EditorLevelExpression.h"
#include "expression/ExpressionResult.h"
#include "expression/LevelExpression.h"
#include "expression/NumericTableExpressionT.h"
#include "expression/StringTableExpression.h"

#include "ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace Expression;
using namespace ExpressionTest;

const int16_t kSmallTable[] = { 10, 20, 30 };
const uint16_t kUnsignedTable[] = { 10, 20, 30 };

// Both table slots get the same entries, so the step kind makes no difference to these tests. The
// last 10 in the limits is the scaling by which 15 reads as 1.5.
class SmallTableTest : public ::testing::Test {
protected:
    const NumericTableExpressionT<int16_t> m_expression { 30, 330, kSmallTable, 3, kSmallTable, 3 };
    const ValueInfo m_info = makeInfo(10, 30, 1, 10);
};

TEST_F(SmallTableTest, NormalizeTakesNearestEntryHalfwayToLower)
{
    // 15 is five away from both 10 and 20 and the tie goes down, while 16 is six from 10 and four
    // from 20. Values beyond the table end at its outer entries.
    EXPECT_EQ(normalized(m_expression, 15, m_info).value.getInteger(), 10);
    EXPECT_EQ(normalized(m_expression, 16, m_info).value.getInteger(), 20);
    EXPECT_EQ(normalized(m_expression, 40, m_info).value.getInteger(), 30);
    EXPECT_EQ(normalized(m_expression, -5, m_info).value.getInteger(), 10);
    // Far outside the short range the value is first held to it.
    EXPECT_EQ(normalized(m_expression, 100000, m_info).value.getInteger(), 30);
    EXPECT_EQ(normalized(m_expression, 15, m_info).value.getType(), KVariant::TypeInt32);
}

TEST_F(SmallTableTest, UnsignedTableWritesUnsignedValues)
{
    const NumericTableExpressionT<uint16_t> unsignedExpression(30, 330, kUnsignedTable, 3, nullptr, 0);
    const ValueResult out = normalized(unsignedExpression, 16, m_info);
    EXPECT_EQ(out.value.getType(), KVariant::TypeUInt32);
    EXPECT_EQ(out.value.getInteger(), 20);
    // A negative value read as unsigned is beyond the last entry.
    EXPECT_EQ(normalized(unsignedExpression, -1, m_info).value.getInteger(), 30);
}

TEST_F(SmallTableTest, StepMovesThroughEntriesWithinRange)
{
    EXPECT_EQ(stepped(m_expression, 10, m_info, 1, StepFine).value.getInteger(), 20);
    EXPECT_EQ(stepped(m_expression, 10, m_info, 5, StepFine).value.getInteger(), 30);
    EXPECT_EQ(stepped(m_expression, 20, m_info, -7, StepFine).value.getInteger(), 10);
    // Five steps from 10 end at entry 30, which the maximum 25 then limits, so the result is a
    // value that is not in the table.
    EXPECT_EQ(stepped(m_expression, 10, makeInfo(10, 25), 5, StepFine, 0).value.getInteger(), 25);
}

TEST_F(SmallTableTest, TextAndTypedText)
{
    EXPECT_EQ(textOf(m_expression, 15, m_info).text, "1.5");
    // "1.5" needs four bytes with its terminator, yet a capacity of seven is refused: room is
    // checked against a fixed minimum and not against the text at hand.
    EXPECT_EQ(textOf(m_expression, 15, m_info, 0, 7).result, kResultNoRoom);
    // 2.5 x 10 = 25 lies halfway between 20 and 30.
    const ValueResult typed = fromText(m_expression, "2.5", m_info);
    EXPECT_EQ(typed.result, kResultOk);
    EXPECT_EQ(typed.value.getInteger(), 20);
    EXPECT_EQ(fromText(m_expression, "x", m_info).result, kResultBadArgument);
    EXPECT_EQ(fromText(m_expression, nullptr, m_info).result, kResultBadArgument);
}

TEST_F(SmallTableTest, PositionsFollowFractionalIndex)
{
    // Three entries over 300 positions lie 150 apart, so a position is 30 + 150 x index. 25 is
    // midway between indexes 1 and 2, giving 30 + 150 x 1.5 = 255; unlike normalizing, this
    // direction does not snap to an entry.
    EXPECT_EQ(positionOf(m_expression, 20, m_info).position, 180u);
    EXPECT_EQ(positionOf(m_expression, 25, m_info).position, 255u);
    EXPECT_EQ(positionOf(m_expression, 5, m_info).position, 30u);
    EXPECT_EQ(positionOf(m_expression, 35, m_info).position, 330u);
    EXPECT_EQ(fromPosition(m_expression, 180, m_info).value.getInteger(), 20);
    EXPECT_EQ(fromPosition(m_expression, 0, m_info).value.getInteger(), 10);
    EXPECT_EQ(fromPosition(m_expression, 1000, m_info).value.getInteger(), 30);
}

TEST_F(SmallTableTest, StopIndexes)
{
    uint32_t index = 0;
    // Table indexes 0 to 2 are stretched over stops 0 to 4, so 20 at index 1 lands on stop 2. On
    // the way back, stop 9 is beyond the last one and is held to it.
    EXPECT_EQ(m_expression.toIndex(index, 5, KVariant(20), m_info), kResultOk);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(m_expression.toIndex(index, 5, KVariant(30), m_info), kResultOk);
    EXPECT_EQ(index, 4u);
    KVariant out(99);
    EXPECT_EQ(m_expression.fromIndex(out, 2, 5, m_info), kResultOk);
    EXPECT_EQ(out.getInteger(), 20);
    EXPECT_EQ(m_expression.fromIndex(out, 9, 5, m_info), kResultOk);
    EXPECT_EQ(out.getInteger(), 30);
    EXPECT_EQ(m_expression.fromIndex(out, 1, 1, m_info), kResultBadArgument);
    EXPECT_EQ(out.getInteger(), 30);
    EXPECT_EQ(m_expression.getStepCount(m_info, StepNormal), 3u);
}

// One row gives which of the two tables exist, the step kind asked for, and the table and code
// expected. Code 0 means the kind's own table was found, 1 that the other stood in for it or that
// there is none.
struct GetTableCase {
    bool first;
    bool second;
    uint32_t kind;
    const int16_t* table;
    int32_t result;
};

class GetTableTest : public ::testing::TestWithParam<GetTableCase> { };

const int16_t kFirst[] = { 1, 2 };
const int16_t kSecond[] = { 1, 2, 3 };

TEST_P(GetTableTest, PrefersTheKindsTableAndFallsBack)
{
    const GetTableCase& row = GetParam();
    const NumericTableExpressionT<int16_t> expression(
        30, 330, row.first ? kFirst : nullptr, 2, row.second ? kSecond : nullptr, 3);
    const int16_t* table = nullptr;
    uint32_t count = 99;
    EXPECT_EQ(expression.getTable(row.kind, table, count), row.result);
    EXPECT_EQ(table, row.table);
    EXPECT_EQ(count, row.table == kFirst ? 2u : (row.table == kSecond ? 3u : 0u));
}

// StepFine prefers the second table and StepNormal the first. A kind that is neither reports
// kResultNotSupported but still hands out a table: the first, or the second when the first is
// null.
INSTANTIATE_TEST_SUITE_P(Tables, GetTableTest,
    ::testing::Values(GetTableCase { true, true, StepFine, kSecond, 0 },
        GetTableCase { true, true, StepNormal, kFirst, 0 }, GetTableCase { true, false, StepFine, kFirst, 1 },
        GetTableCase { false, true, StepNormal, kSecond, 1 }, GetTableCase { false, false, StepFine, nullptr, 1 },
        GetTableCase { true, true, 7, kFirst, kResultNotSupported },
        GetTableCase { false, true, 0, kSecond, kResultNotSupported }));

// A null pointer means no table whatever the count says, hence the count of 5. Results are
// compared with a DefaultExpression over the same positions instead of fixed numbers, with inputs
// that also lie outside the limits, such as -101, 150 and position 400.
TEST(NumericTableExpression, WithoutTablesBehavesAsDefault)
{
    const NumericTableExpressionT<int16_t> tableless(30, 330, nullptr, 0, nullptr, 0);
    const NumericTableExpressionT<uint32_t> countless(30, 330, nullptr, 0, nullptr, 5);
    const DefaultExpression reference(30, 330);
    const ValueInfo info = makeInfo(-100, 100, 3, 10);
    for (const IExpression* expression :
        { static_cast<const IExpression*>(&tableless), static_cast<const IExpression*>(&countless) }) {
        for (int32_t value : { -101, -100, -4, 0, 5, 99, 150 }) {
            EXPECT_EQ(normalized(*expression, value, info).value.getInteger(),
                normalized(reference, value, info).value.getInteger());
            EXPECT_EQ(normalized(*expression, value, info).result, normalized(reference, value, info).result);
            EXPECT_EQ(textOf(*expression, value, info).text, textOf(reference, value, info).text);
            EXPECT_EQ(positionOf(*expression, value, info).position, positionOf(reference, value, info).position);
            EXPECT_EQ(stepped(*expression, value, info, 2, StepNormal).value.getInteger(),
                stepped(reference, value, info, 2, StepNormal).value.getInteger());
        }
        for (uint32_t position : { 0u, 31u, 180u, 400u })
            EXPECT_EQ(fromPosition(*expression, position, info).value.getInteger(),
                fromPosition(reference, position, info).value.getInteger());
        EXPECT_EQ(
            fromText(*expression, "7", info).value.getInteger(), fromText(reference, "7", info).value.getInteger());
        EXPECT_EQ(expression->getStepCount(info, StepFine), reference.getStepCount(info, StepFine));
    }
}

// An entry has a name, a label and a short form, of which the last two may be null. A missing form
// falls back to the name: the short form of entry 2 is "Mid", not its label "MID".
const StringTableEntry kEntries[]
    = { { "Hard", "HARD", "Hrd" }, { "Soft", nullptr, nullptr }, { "Mid", "MID", nullptr } };

class StringTableTest : public ::testing::Test {
protected:
    const StringTableExpression m_expression { 30, 330, kEntries, 3 };
    const StringTableExpression m_empty { 30, 330, nullptr, 0 };
    const ValueInfo m_info = makeInfo(0, 3);
};

// Stepping writes the entry's text, not its index, and takes the current value as either. "hrd"
// matches the short form of entry 0 in any case, so two steps reach entry 2. Text that matches no
// entry gives no starting point and fails.
TEST_F(StringTableTest, StepWritesTheLabelOrName)
{
    ValueResult out = stepped(m_expression, 0, m_info, 1, StepNormal);
    EXPECT_EQ(out.result, kResultOk);
    EXPECT_STREQ(out.value.getString(), "Soft");
    out.result = m_expression.stepValue(out.value, KVariant("hrd", 1024), m_info, 2, 1, StepNormal);
    EXPECT_STREQ(out.value.getString(), "MID");
    EXPECT_STREQ(stepped(m_expression, 2, m_info, -9, StepNormal).value.getString(), "HARD");
    EXPECT_EQ(m_expression.stepValue(out.value, KVariant("none", 1024), m_info, 1, 1, StepNormal), kResultBadArgument);
}

struct FormCase {
    int32_t index;
    uint32_t flags;
    const char* text;
    int32_t result;
};

class StringTableTextTest : public StringTableTest, public ::testing::WithParamInterface<FormCase> { };

TEST_P(StringTableTextTest, ShowsTheFormAskedFor)
{
    const FormCase& row = GetParam();
    const TextResult text = textOf(m_expression, row.index, m_info, row.flags);
    EXPECT_EQ(text.result, row.result);
    // A failed row's text is not compared, so it can stay empty. The reported length counts the
    // terminator: "Hard" gives 5.
    if (row.result == kResultOk) {
        EXPECT_EQ(text.text, row.text);
        EXPECT_EQ(text.length, std::strlen(row.text) + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, StringTableTextTest,
    ::testing::Values(FormCase { 0, TextFormName, "Hard", kResultOk }, FormCase { 0, TextFormLabel, "HARD", kResultOk },
        FormCase { 0, TextFormShort, "Hrd", kResultOk }, FormCase { 1, TextFormShort, "Soft", kResultOk },
        FormCase { 2, TextFormShort, "Mid", kResultOk }, FormCase { 0, 3, "", kResultNotSupported },
        FormCase { 5, TextFormName, "", kResultOutOfRange }));

TEST_F(StringTableTest, TextOfTextValuesAndLimits)
{
    EXPECT_EQ(textOf(m_expression, KVariant("soft", 1024), m_info, TextFormLabel).text, "Soft");
    EXPECT_EQ(textOf(m_expression, KVariant("none", 1024), m_info, TextFormLabel).result, kResultBadArgument);
    const uint8_t bytes[] = { 1 };
    EXPECT_EQ(textOf(m_expression, KVariant(bytes, 1u), m_info, TextFormLabel).result, kResultOutOfRange);
    EXPECT_EQ(textOf(m_expression, 0, m_info, TextFormName, 4).result, kResultNoRoom);
    EXPECT_EQ(textOf(m_expression, 0, m_info, TextFormName, 5).text, "Hard");
    uint32_t length = 0;
    EXPECT_EQ(m_expression.toText(nullptr, length, 10, KVariant(0), m_info, TextFormName), kResultNoRoom);

    ValueInfo withUnit = m_info;
    // The unit is copied without a terminator, so unitLength alone marks its end. It follows the
    // name with no space between and counts towards the room needed: 4 + 2 + 1 = 7 bytes.
    std::memcpy(withUnit.unit, "dB", 2);
    withUnit.unitLength = 2;
    const TextResult text = textOf(m_expression, 0, withUnit, TextFormName | WithUnit);
    EXPECT_EQ(text.text, "HarddB");
    EXPECT_EQ(text.length, 7u);
    EXPECT_EQ(textOf(m_expression, 0, withUnit, TextFormName | WithUnit, 6).result, kResultNoRoom);
}

// Typed text is matched against name, label and short form, and gives the entry's index as an
// unsigned number, where stepping gives text. Having no entries has its own code, which sets it
// apart from text that matches nothing.
TEST_F(StringTableTest, TypedTextFindsAnyFormIgnoringCase)
{
    ValueResult out = fromText(m_expression, "hard", m_info);
    EXPECT_EQ(out.result, kResultOk);
    EXPECT_EQ(out.value.getInteger(), 0);
    EXPECT_EQ(out.value.getType(), KVariant::TypeUInt32);
    EXPECT_EQ(fromText(m_expression, "HRD", m_info).value.getInteger(), 0);
    EXPECT_EQ(fromText(m_expression, "mid", m_info).value.getInteger(), 2);
    EXPECT_EQ(fromText(m_expression, "", m_info).result, kResultBadArgument);
    EXPECT_EQ(fromText(m_expression, "xyz", m_info).result, kResultBadArgument);
    EXPECT_EQ(fromText(m_empty, "hard", m_info).result, kResultNoEntries);
    // The length bounds the text: "Softer" cut to four characters is "Soft".
    KVariant cut;
    EXPECT_EQ(m_expression.fromText(cut, "Softer", 4, m_info), kResultOk);
    EXPECT_EQ(cut.getInteger(), 1);
}

TEST_F(StringTableTest, PositionsSpreadTheEntries)
{
    EXPECT_EQ(positionOf(m_expression, 0, m_info).position, 30u);
    EXPECT_EQ(positionOf(m_expression, 1, m_info).position, 180u);
    EXPECT_EQ(positionOf(m_expression, 2, m_info).position, 330u);
    EXPECT_EQ(positionOf(m_expression, 7, m_info).position, 330u);
    // A position goes to the nearest entry: 104 is (104 - 30) / 150 = 0.49 and stays at entry 0,
    // while 105 is exactly 0.5 and goes up to entry 1. In a number table, normalizing a value
    // halfway between entries goes down instead.
    EXPECT_STREQ(fromPosition(m_expression, 30, m_info).value.getString(), "HARD");
    EXPECT_STREQ(fromPosition(m_expression, 104, m_info).value.getString(), "HARD");
    EXPECT_STREQ(fromPosition(m_expression, 105, m_info).value.getString(), "Soft");
    EXPECT_STREQ(fromPosition(m_expression, 900, m_info).value.getString(), "MID");
    EXPECT_EQ(fromPosition(m_empty, 180, m_info).result, kResultBadArgument);
}

TEST_F(StringTableTest, StopIndexes)
{
    uint32_t index = 0;
    EXPECT_EQ(m_expression.toIndex(index, 5, KVariant(1), m_info), kResultOk);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(m_expression.toIndex(index, 0, KVariant(1), m_info), kResultBadArgument);
    KVariant out;
    EXPECT_EQ(m_expression.fromIndex(out, 2, 5, m_info), kResultOk);
    EXPECT_EQ(out.getInteger(), 1);
    EXPECT_EQ(m_expression.fromIndex(out, 4, 5, m_info), kResultOk);
    EXPECT_EQ(out.getInteger(), 2);
    // This failure resets out to 0, whereas the number table leaves out as it was.
    EXPECT_EQ(m_expression.fromIndex(out, 0, 1, m_info), kResultBadArgument);
    EXPECT_EQ(out.getInteger(), 0);
}

TEST_F(StringTableTest, Items)
{
    uint32_t count = 0;
    uint32_t longest = 0;
    EXPECT_EQ(m_expression.getItemCount(count, &longest, TextFormShort), kResultOk);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(longest, 4u);
    // The form matters just when the longest length is asked for, so the unknown form 8 passes
    // with a null pointer and fails on the next call.
    EXPECT_EQ(m_expression.getItemCount(count, nullptr, 8), kResultOk);
    EXPECT_EQ(m_expression.getItemCount(count, &longest, 8), kResultNotSupported);
    EXPECT_EQ(m_empty.getItemCount(count, &longest, TextFormName), kResultNotSupported);
    EXPECT_EQ(count, 0u);

    char buffer[8];
    uint32_t length = 0;
    EXPECT_EQ(m_expression.getItemText(buffer, length, sizeof buffer, 2, TextFormLabel), kResultOk);
    EXPECT_STREQ(buffer, "MID");
    // Here the length leaves out the terminator, unlike toText, but the buffer still needs room
    // for it: three bytes do not hold "MID".
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(m_expression.getItemText(buffer, length, 3, 2, TextFormLabel), kResultNoRoom);
    EXPECT_EQ(m_expression.getItemText(buffer, length, sizeof buffer, 3, TextFormLabel), kResultOutOfRange);

    KVariant out;
    // An item's value is its own index, not an offset from the minimum, so with a minimum of 1
    // item 0 is out of range. The maximum is exclusive: a maximum of 2 rules out item 2.
    EXPECT_EQ(m_expression.valueOfItem(out, 1, makeInfo(1, 3)), kResultOk);
    EXPECT_EQ(out.getInteger(), 1);
    EXPECT_EQ(m_expression.valueOfItem(out, 0, makeInfo(1, 3)), kResultOutOfRange);
    EXPECT_EQ(m_expression.valueOfItem(out, 2, makeInfo(0, 2)), kResultOutOfRange);
    uint32_t item = 0;
    EXPECT_EQ(m_expression.itemOfValue(item, KVariant(2), m_info), kResultOk);
    EXPECT_EQ(item, 2u);
    EXPECT_EQ(m_expression.itemOfValue(item, KVariant(3), makeInfo(0, 9)), kResultOutOfRange);
    EXPECT_EQ(m_expression.itemOfValue(item, KVariant(-1), makeInfo(-5, 9)), kResultOutOfRange);
    EXPECT_EQ(m_expression.getStepCount(m_info, StepFine), 3u);
}

TEST_F(StringTableTest, WithoutEntriesFallsBackToDefault)
{
    EXPECT_EQ(textOf(m_empty, 2, m_info).text, "2");
    EXPECT_EQ(positionOf(m_empty, 0, m_info).position, 330u);
    EXPECT_EQ(m_empty.getStepCount(makeInfo(0, 10), StepFine), 10u);
}

// Levels count hundredths of a decibel, so 1000 is 10 dB; -32768 stands for minus infinity and not
// for -327.68 dB.
const ValueInfo kLevelInfo = makeInfo(-32768, 1000, 1, 100);

struct LevelTextCase {
    int32_t level;
    std::string text;
};

class LevelTextTest : public ::testing::TestWithParam<LevelTextCase> { };

// From 100 dB on, the second decimal goes: -9999 reads -99.99, but -10505, which is -105.05 dB,
// reads -105.0.
TEST_P(LevelTextTest, ShowsDecibels)
{
    const LevelExpression level;
    const TextResult text = textOf(level, GetParam().level, kLevelInfo);
    EXPECT_EQ(text.result, kResultOk);
    EXPECT_EQ(text.text, GetParam().text);
    EXPECT_EQ(text.length, GetParam().text.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTextTest,
    ::testing::Values(LevelTextCase { -32768, std::string("-") + kInfinity }, LevelTextCase { 0, "0.00" },
        LevelTextCase { -2000, "-20.00" }, LevelTextCase { 1000, "10.00" }, LevelTextCase { -9999, "-99.99" },
        LevelTextCase { -10000, "-100.0" }, LevelTextCase { -10505, "-105.0" }));

struct LevelPositionCase {
    int32_t level;
    uint32_t position;
};

class LevelPositionTest : public ::testing::TestWithParam<LevelPositionCase> { };

// The scale is uneven: the 20 dB from -40 to -20 take 60 positions, 90 to 150, and the 10 dB above
// 0 take as many, 270 to 330. A level above the maximum is held at 330.
TEST_P(LevelPositionTest, FollowsTheFaderScale)
{
    const LevelExpression level;
    const PositionResult position = positionOf(level, GetParam().level, kLevelInfo);
    EXPECT_EQ(position.result, kResultOk);
    EXPECT_EQ(position.position, GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPositionTest,
    ::testing::Values(LevelPositionCase { -32768, 30 }, LevelPositionCase { -14100, 31 },
        LevelPositionCase { -13800, 32 }, LevelPositionCase { -6000, 50 }, LevelPositionCase { -4000, 90 },
        LevelPositionCase { -2000, 150 }, LevelPositionCase { 0, 270 }, LevelPositionCase { 1000, 330 },
        LevelPositionCase { 2000, 330 }));

class LevelFromPositionTest : public ::testing::TestWithParam<LevelPositionCase> { };

// Because of the snapping, a round trip is not exact at the low end: position 31 gives -13800, and
// that level belongs to position 32.
TEST_P(LevelFromPositionTest, SnapsToFineStops)
{
    const LevelExpression level;
    const ValueResult out = fromPosition(level, GetParam().position, kLevelInfo);
    EXPECT_EQ(out.result, kResultOk);
    EXPECT_EQ(out.value.getInteger(), GetParam().level);
    EXPECT_EQ(out.value.getType(), KVariant::TypeInt32);
}

// Position 31 gives -141 dB, whose nearest fine stop is -138 dB.
INSTANTIATE_TEST_SUITE_P(Positions, LevelFromPositionTest,
    ::testing::Values(LevelPositionCase { -32768, 29 }, LevelPositionCase { -32768, 30 },
        LevelPositionCase { -13800, 31 }, LevelPositionCase { -6000, 50 }, LevelPositionCase { -2000, 150 },
        LevelPositionCase { 0, 270 }, LevelPositionCase { 1000, 330 }, LevelPositionCase { 1000, 331 }));

struct SegmentCase {
    uint32_t count;
    int32_t level;
    int32_t result;
    uint32_t lit;
};

class LevelSegmentsTest : public ::testing::TestWithParam<SegmentCase> { };

TEST_P(LevelSegmentsTest, LightsTheFirstSegments)
{
    const SegmentCase& row = GetParam();
    const LevelExpression level;
    // Must be longer than the largest count tested, 48, because the entry just past the count is
    // read at the end to show that it kept its fill pattern.
    uint32_t segments[64];
    std::fill(std::begin(segments), std::end(segments), 0x12345678u);
    EXPECT_EQ(level.toSegments(segments, row.count, KVariant(row.level)), row.result);
    for (uint32_t i = 0; i < row.count; ++i)
        EXPECT_EQ(segments[i], i < row.lit ? 0xFFFFFFFFu : 0u) << "segment " << i;
    EXPECT_EQ(segments[row.count], 0x12345678u);
}

// With 43 flags, minus infinity is itself the lowest stop and lights one, 0 dB lights 33, and half
// a decibel more goes on to 34. A single flag stands for the full 43 stops, so 1000 lights it and
// -100 does not. The refused count of 48 still expects its flags to be cleared.
INSTANTIATE_TEST_SUITE_P(Meters, LevelSegmentsTest,
    ::testing::Values(SegmentCase { 43, 0, kResultOk, 33 }, SegmentCase { 43, 50, kResultOk, 34 },
        SegmentCase { 43, -32768, kResultOk, 1 }, SegmentCase { 43, 1000, kResultOk, 43 },
        SegmentCase { 1, 1000, kResultOk, 1 }, SegmentCase { 1, -100, kResultOk, 0 },
        // 43 / n segments per flag: no flags or more than 43 cannot divide.
        SegmentCase { 48, 0, kResultBadArgument, 0 }, SegmentCase { 0, 0, kResultBadArgument, 0 }));

// From 0 dB a coarse step is 1 dB and a fine one 0.05 dB. No stop of either kind lies between -138
// dB and minus infinity, so one step crosses that gap.
TEST(LevelExpression, StepsCoarseOrFine)
{
    const LevelExpression level;
    EXPECT_EQ(stepped(level, 0, kLevelInfo, 1, StepNormal).value.getInteger(), 100);
    EXPECT_EQ(stepped(level, 0, kLevelInfo, 1, StepFine).value.getInteger(), 5);
    EXPECT_EQ(stepped(level, -32768, kLevelInfo, 1, StepNormal).value.getInteger(), -13800);
    EXPECT_EQ(stepped(level, -13800, kLevelInfo, -1, StepFine).value.getInteger(), -32768);
    EXPECT_EQ(level.getStepCount(kLevelInfo, StepNormal), 43u);
    EXPECT_EQ(level.getStepCount(kLevelInfo, StepFine), 1024u);
    uint32_t length = 0;
    EXPECT_EQ(level.toText(nullptr, length, 10, KVariant(0), kLevelInfo, 0), kResultNotSupported);
}

TEST(EditorLevelExpression, ShowsMinimumAsNumber)
{
    const EditorLevelExpression level;
    EXPECT_EQ(textOf(level, -32768, kLevelInfo).text, "-140.0");
    EXPECT_EQ(textOf(level, -10500, kLevelInfo).text, "-105.0");
    EXPECT_EQ(textOf(level, -1250, kLevelInfo).text, "-12.50");
}

struct EditorTypedCase {
    const char* text;
    int32_t level;
    int32_t result;
};

class EditorLevelFromTextTest : public ::testing::TestWithParam<EditorTypedCase> { };

TEST_P(EditorLevelFromTextTest, TakesTypedLevelWithoutSnapping)
{
    const EditorLevelExpression level;
    const ValueResult out = fromText(level, GetParam().text, kLevelInfo);
    EXPECT_EQ(out.result, GetParam().result);
    if (GetParam().result == kResultOk) {
        EXPECT_EQ(out.value.getInteger(), GetParam().level);
    }
}

// -1253 is no multiple of the fine step 5 and is kept as typed. -150 dB would be -15000, which is
// inside the limits, yet it becomes -32768: a level that low counts as minus infinity, while -137
// dB stays a number. 20 dB is held to the maximum.
INSTANTIATE_TEST_SUITE_P(Texts, EditorLevelFromTextTest,
    ::testing::Values(EditorTypedCase { "-150", -32768, kResultOk }, EditorTypedCase { "-12.53", -1253, kResultOk },
        EditorTypedCase { "-137", -13700, kResultOk }, EditorTypedCase { "20", 1000, kResultOk },
        EditorTypedCase { "abc", 0, kResultBadArgument }));

} // namespace
