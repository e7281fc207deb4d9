/*
 * Pins the arithmetic of DefaultExpression: snapping to a step grid, linear mapping between values
 * and positions or indexes, stepping, and conversion to and from text. Most tests use one shared
 * constant expression with positions 30 to 330 and pass the range, step and scaling with each
 * call, so no state carries over between them. Calls go through the support helpers, or directly
 * to the expression where a test needs its own output variable or an unusual argument. The last
 * test covers the lookup of expressions by id.
 */
#include "expression/DefaultExpression.h"
#include "expression/ExpressionCollection.h"
#include "expression/ExpressionResult.h"

#include "ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Expression;
using namespace ExpressionTest;

const DefaultExpression kDefault(30, 330);

struct NormalizeCase {
    int32_t minimum;
    int32_t maximum;
    int32_t step;
    int32_t value;
    int32_t expected;
    int32_t result;
};

// The grid is made of multiples of the step, not of minimum plus steps. With step 3, the value 4
// lies between 3 and 6 and goes to 3, while 5 goes to 6. A limit need not be on the grid: 11 is
// held to 10 and reported as out of range.
class DefaultNormalizeTest : public ::testing::TestWithParam<NormalizeCase> { };

TEST_P(DefaultNormalizeTest, SnapsToGridCountedFromZero)
{
    const NormalizeCase& row = GetParam();
    const ValueResult out = normalized(kDefault, row.value, makeInfo(row.minimum, row.maximum, row.step));
    EXPECT_EQ(out.result, row.result);
    EXPECT_EQ(out.value.getInteger(), row.expected);
    EXPECT_EQ(out.value.getType(), KVariant::TypeInt32);
}

// The sign of the step is ignored, and step 0 leaves the value as it is. For 3 in 1..9 with step 5
// the neighbours are 0, held to 1, and 5; both are 2 away and the upper one wins. For 8 the upper
// neighbour 10 is held to 9, which is still nearer than 5.
INSTANTIATE_TEST_SUITE_P(Grid, DefaultNormalizeTest,
    ::testing::Values(NormalizeCase { -10, 10, 3, 4, 3, kResultOk }, NormalizeCase { -10, 10, 3, 5, 6, kResultOk },
        NormalizeCase { -10, 10, 3, -4, -3, kResultOk }, NormalizeCase { -10, 10, 3, -5, -6, kResultOk },
        NormalizeCase { -10, 10, 3, 11, 10, kResultOutOfRange },
        NormalizeCase { -10, 10, 3, -11, -10, kResultOutOfRange }, NormalizeCase { -10, 10, 3, -3, -3, kResultOk },
        NormalizeCase { -10, 10, 3, 0, 0, kResultOk }, NormalizeCase { -10, 10, -3, 4, 3, kResultOk },
        NormalizeCase { 1, 9, 5, 8, 9, kResultOk }, NormalizeCase { 1, 9, 5, 3, 5, kResultOk },
        NormalizeCase { 0, 10, 0, 7, 7, kResultOk },
        // Both neighbours are held to the range: 10 would lie beyond the maximum.
        NormalizeCase { 1, 9, 10, 6, 9, kResultOk }));

struct PositionCase {
    uint32_t position;
    int32_t value;
};

class DefaultFromPositionTest : public ::testing::TestWithParam<PositionCase> { };

TEST_P(DefaultFromPositionTest, MapsPositionsLinearly)
{
    const ValueResult out = fromPosition(kDefault, GetParam().position, makeInfo(-100, 100));
    EXPECT_EQ(out.result, kResultOk);
    EXPECT_EQ(out.value.getInteger(), GetParam().value);
}

// The 200 values spread over 300 positions, so one position is worth 2/3: position 31 gives
// -99.33, rounded to -99, and 255 gives -100 + 150 = 50. Positions outside 30..330 are held to the
// nearest end and still report success, unlike values outside their range.
INSTANTIATE_TEST_SUITE_P(Positions, DefaultFromPositionTest,
    ::testing::Values(PositionCase { 30, -100 }, PositionCase { 29, -100 }, PositionCase { 331, 100 },
        PositionCase { 330, 100 }, PositionCase { 31, -99 }, PositionCase { 180, 0 }, PositionCase { 255, 50 }));

TEST(DefaultExpression, ValueToPosition)
{
    const ValueInfo info = makeInfo(-100, 100);
    EXPECT_EQ(positionOf(kDefault, 0, info).position, 180u);
    EXPECT_EQ(positionOf(kDefault, -100, info).position, 30u);
    EXPECT_EQ(positionOf(kDefault, 100, info).position, 330u);
    // The value 1 lies 101 above the minimum: 30 + 101 * 300 / 200 = 181.5, which rounds up to
    // 182.
    EXPECT_EQ(positionOf(kDefault, 1, info).position, 182u);
}

TEST(DefaultExpression, ZeroRangeIsRefusedNotDivided)
{
    const ValueInfo unbound = makeInfo(0, 0);
    const PositionResult position = positionOf(kDefault, 0, unbound);
    EXPECT_EQ(position.result, kResultBadArgument);
    // On refusal toPosition leaves its output alone, so the marker set by positionOf survives.
    // toIndex below differs: it sets the index to 0 even when it refuses.
    EXPECT_EQ(position.position, 0xDEADBEEFu);
    uint32_t index = 9;
    EXPECT_EQ(kDefault.toIndex(index, 5, KVariant(0), unbound), kResultBadArgument);
    EXPECT_EQ(index, 0u);
    // Here the value range is fine but the position range has no width, which would be the divisor
    // in the other direction.
    const DefaultExpression flat(30, 30);
    EXPECT_EQ(fromPosition(flat, 30, makeInfo(0, 10)).result, kResultBadArgument);
}

TEST(DefaultExpression, SwapsReversedPositionRange)
{
    const DefaultExpression reversed(330, 30);
    EXPECT_EQ(reversed.lowPosition(), 30u);
    EXPECT_EQ(reversed.highPosition(), 330u);
}

TEST(DefaultExpression, IndexConversions)
{
    const ValueInfo info = makeInfo(0, 100);
    uint32_t index = 0;
    // Eleven indexes make ten intervals, so 50 of 0..100 lands on index 5. A count of 0 is
    // refused, and so is a count of 1 in fromIndex, where no interval is left to divide by.
    EXPECT_EQ(kDefault.toIndex(index, 11, KVariant(50), info), kResultOk);
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(kDefault.toIndex(index, 0, KVariant(50), info), kResultBadArgument);
    EXPECT_EQ(index, 0u);

    KVariant out;
    EXPECT_EQ(kDefault.fromIndex(out, 0, 1, info), kResultBadArgument);
    EXPECT_EQ(out.getInteger(), 0);
    EXPECT_EQ(kDefault.fromIndex(out, 10, 11, info), kResultOk);
    EXPECT_EQ(out.getInteger(), 100);
    EXPECT_EQ(kDefault.fromIndex(out, 3, 11, info), kResultOk);
    EXPECT_EQ(out.getInteger(), 30);
    // Halves round away from zero: -3 + 1.5 = -1.5 gives -2.
    EXPECT_EQ(kDefault.fromIndex(out, 1, 3, makeInfo(-3, 0)), kResultOk);
    EXPECT_EQ(out.getInteger(), -2);
}

struct AccelerationCase {
    uint32_t index;
    uint32_t factor;
};

class AccelerationTest : public ::testing::TestWithParam<AccelerationCase> { };

TEST_P(AccelerationTest, ClicksCrossLargeRangesFaster)
{
    EXPECT_EQ(kDefault.getAccelerationFactor(makeInfo(0, 1000), GetParam().index, StepFine), GetParam().factor);
}

// The factor grows with the acceleration index and stops growing at 10: index 11 gives the same
// 83. Indexes 0 and 1 both mean no acceleration.
INSTANTIATE_TEST_SUITE_P(Indexes, AccelerationTest,
    ::testing::Values(AccelerationCase { 0, 1 }, AccelerationCase { 1, 1 }, AccelerationCase { 2, 2 },
        AccelerationCase { 10, 83 }, AccelerationCase { 11, 83 }));

TEST(DefaultExpression, AccelerationIsOneForSmallRanges)
{
    EXPECT_EQ(kDefault.getAccelerationFactor(makeInfo(0, 10), 10, StepFine), 1u);
}

// The count is the range divided by the size of the step: 1000 / 10 = 100. It does not fall below
// 1, neither for step 0 nor for a step wider than the range, and a negative step counts by its
// magnitude.
TEST(DefaultExpression, StepCount)
{
    EXPECT_EQ(kDefault.getStepCount(makeInfo(0, 1000, 0), StepFine), 1u);
    EXPECT_EQ(kDefault.getStepCount(makeInfo(0, 1000, 10), StepFine), 100u);
    EXPECT_EQ(kDefault.getStepCount(makeInfo(0, 5, 10), StepFine), 1u);
    EXPECT_EQ(kDefault.getStepCount(makeInfo(0, 100, -10), StepFine), 10u);
}

TEST(DefaultExpression, StepMovesBySteppedClicksAndClamps)
{
    const ValueInfo info = makeInfo(0, 100, 2);
    // Three clicks of step 2 move 10 to 16. Five clicks from 98 would reach 108, so the value
    // stops at 100 and the result tells the caller that it was cut.
    ValueResult out = stepped(kDefault, 10, info, 3, StepNormal);
    EXPECT_EQ(out.result, kResultOk);
    EXPECT_EQ(out.value.getInteger(), 16);
    out = stepped(kDefault, 98, info, 5, StepNormal);
    EXPECT_EQ(out.result, kResultOutOfRange);
    EXPECT_EQ(out.value.getInteger(), 100);
}

// Scaling 100 puts two decimals into the text. The reported length is 6 because it includes the
// terminating zero after the five characters, and getTextLength has to agree so that callers can
// size a buffer with it.
TEST(DefaultExpression, TextHasScalingDecimals)
{
    const ValueInfo info = makeInfo(-10000, 10000, 1, 100);
    const TextResult text = textOf(kDefault, 1250, info);
    EXPECT_EQ(text.result, kResultOk);
    EXPECT_EQ(text.text, "12.50");
    EXPECT_EQ(text.length, 6u);
    uint32_t length = 0;
    EXPECT_EQ(kDefault.getTextLength(length, KVariant(1250), info, 0), kResultOk);
    EXPECT_EQ(length, 6u);
}

TEST(DefaultExpression, TextOutsideRangeOrWithoutRoomIsRefused)
{
    const ValueInfo info = makeInfo(0, 100);
    const TextResult outside = textOf(kDefault, 101, info);
    EXPECT_EQ(outside.result, kResultOutOfRange);
    EXPECT_EQ(outside.length, 0u);
    uint32_t length = 0;
    EXPECT_EQ(kDefault.toText(nullptr, length, 64, KVariant(5), info, 0), kResultNoRoom);
    // Too small for the formatter: nothing written is not reported as success.
    EXPECT_EQ(textOf(kDefault, 5, info, 0, 12).result, kResultNoRoom);
}

TEST(DefaultExpression, TextWithUnit)
{
    ValueInfo info = makeInfo(-10000, 10000, 1, 100);
    // The unit is copied without a terminating zero; unitLength alone tells where it ends.
    std::memcpy(info.unit, "dB", 2);
    info.unitLength = 2;
    TextResult text = textOf(kDefault, 1250, info, WithUnit);
    EXPECT_EQ(text.result, kResultOk);
    EXPECT_EQ(text.text, "12.50dB");
    EXPECT_EQ(text.length, 8u);
    // "12.50" and an 8-character unit reach a capacity of 13: the number stays, the unit is refused.
    std::memcpy(info.unit, "abcdefgh", 8);
    info.unitLength = 8;
    text = textOf(kDefault, 1250, info, WithUnit, 13);
    EXPECT_EQ(text.result, kResultNoRoom);
    EXPECT_EQ(text.text, "12.50");
    // One more byte makes room for 13 characters and the terminating zero.
    text = textOf(kDefault, 1250, info, WithUnit, 14);
    EXPECT_EQ(text.result, kResultOk);
    EXPECT_EQ(text.text, "12.50abcdefgh");
}

TEST(DefaultExpression, TextOfStringAndBlockValues)
{
    const ValueInfo info = makeInfo(0, 100);
    // For a string value the length is 5, without the terminating zero that number texts count.
    TextResult text = textOf(kDefault, KVariant("hello", 1024), info);
    EXPECT_EQ(text.result, kResultOk);
    EXPECT_EQ(text.text, "hello");
    EXPECT_EQ(text.length, 5u);
    // Strings are cut to fit, not refused: capacity 4 holds three characters and the zero.
    text = textOf(kDefault, KVariant("hello", 1024), info, 0, 4);
    EXPECT_EQ(text.text, "hel");
    const uint8_t bytes[] = { 1, 2 };
    EXPECT_EQ(textOf(kDefault, KVariant(bytes, 2u), info).result, kResultOutOfRange);
}

struct TypedCase {
    const char* text;
    uint32_t scaling;
    int32_t value;
    int32_t result;
};

class DefaultFromTextTest : public ::testing::TestWithParam<TypedCase> { };

TEST_P(DefaultFromTextTest, ReadsWholeNumbersTimesScaling)
{
    const TypedCase& row = GetParam();
    const ValueResult out = fromText(kDefault, row.text, makeInfo(-100000, 100000, 1, row.scaling));
    EXPECT_EQ(out.result, row.result) << row.text;
    EXPECT_EQ(out.value.getInteger(), row.value) << row.text;
}

// Reading stops at the first character that is not part of a whole number, so "2.5" counts as 2
// and times 100 gives 200. Text without a number reads as 0 and succeeds. Numbers too large for 32
// bits are held to the limit on their side instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Texts, DefaultFromTextTest,
    ::testing::Values(TypedCase { "2.5", 100, 200, kResultOk }, TypedCase { "  -7xyz", 1, -7, kResultOk },
        TypedCase { "abc", 1, 0, kResultOk }, TypedCase { "99999999999", 1, 100000, kResultOutOfRange },
        TypedCase { "-99999999999", 100, -100000, kResultOutOfRange }));

TEST(DefaultExpression, MissingTextIsRefused)
{
    KVariant out;
    // Called directly because the fromText helper would turn a null text into length 0; here the
    // length claims three characters.
    EXPECT_EQ(kDefault.fromText(out, nullptr, 3, makeInfo(0, 10)), kResultBadArgument);
}

TEST(DefaultExpression, SegmentsColourAndItemsAreEmpty)
{
    // The outputs start non-zero, so a combined value of 0 proves that each element was
    // overwritten.
    uint32_t segments[4] = { 1, 2, 3, 4 };
    EXPECT_EQ(kDefault.toSegments(segments, 4, KVariant(5)), kResultOk);
    EXPECT_EQ(segments[0] | segments[1] | segments[2] | segments[3], 0u);
    ColorBytes colour = { 1, 2, 3, 4 };
    EXPECT_EQ(kDefault.toColor(colour, KVariant(5)), kResultOk);
    EXPECT_EQ(colour[0] | colour[1] | colour[2] | colour[3], 0);

    uint32_t count = 5;
    uint32_t longest = 5;
    EXPECT_EQ(kDefault.getItemCount(count, &longest, TextFormName), kResultNotSupported);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(longest, 0u);
    KVariant out(7);
    EXPECT_EQ(kDefault.valueOfItem(out, 1, makeInfo(0, 10)), kResultNotSupported);
    EXPECT_EQ(out.getInteger(), 0);
    uint32_t index = 5;
    EXPECT_EQ(kDefault.itemOfValue(index, KVariant(1), makeInfo(0, 10)), kResultNotSupported);
    EXPECT_EQ(index, 0u);
}

TEST(ExpressionCollection, KeepsFirstExpressionOfAnId)
{
    DefaultExpression first(30, 330);
    DefaultExpression second(30, 300);
    ExpressionCollection collection;
    EXPECT_EQ(collection.addExpression(7, &first), kResultOk);
    // A second expression under a used id is refused and does not replace the first; the count
    // stays at 1 and the lookup returns the address first added.
    EXPECT_EQ(collection.addExpression(7, &second), kResultFailed);
    EXPECT_EQ(collection.findExpression(7), &first);
    EXPECT_EQ(collection.findExpression(8), nullptr);
    EXPECT_EQ(collection.getCount(), 1u);
    EXPECT_EQ(collection.clear(), kResultOk);
    EXPECT_EQ(collection.getCount(), 0u);
    EXPECT_EQ(collection.findExpression(7), nullptr);
}

} // namespace
