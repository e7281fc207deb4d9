/*
 * Checks the default conversion between stored numbers and what a user interface shows: text,
 * encoder steps, dial degrees, an indicator bar and copied strings. The range() helper builds the
 * settings for an expression, and tables of rows feed the parameterized tests. Results tell apart
 * a plain success, a value or text that had to be adjusted, and various refusals. Buffers and
 * outputs are often filled with a marker first, so that the tests can see what was written and
 * what was left alone.
 */
#include "uiexpressions/DefaultExpression.h"
#include "FakeModelItem.h"
#include "klib/KVariant.h"
#include "uiexpressions/FixedFormat.h"
#include "uiexpressions/UIExpressionResult.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace UIExpressions;

DefaultExpression::Settings range(
    int32_t low, int32_t high, int32_t step = 1, int32_t decimals = 0, const char* unit = nullptr)
{
    // Settings not assigned below keep their defaults.
    DefaultExpression::Settings settings;
    settings.low = KVariant(low);
    settings.high = KVariant(high);
    settings.step = KVariant(step);
    settings.decimals = decimals;
    settings.unit = unit;
    return settings;
}

// ---- number text ----------------------------------------------------------------------

struct FormatRow {
    int32_t value;
    int32_t decimals;
    uint32_t size;
    const char* text; // null: nothing written
};

class FormatFixedTest : public testing::TestWithParam<FormatRow> { };

TEST_P(FormatFixedTest, WritesTheFixedPointText)
{
    const FormatRow& row = GetParam();
    char buffer[32];
    // Marks each byte, so bytes that formatFixed did not touch can be recognised afterwards.
    std::memset(buffer, 'x', sizeof buffer);
    const uint32_t written = formatFixed(buffer, row.size, row.value, row.decimals);
    if (row.text == nullptr) {
        EXPECT_EQ(written, 0u);
        // Two kinds of refusal: with 13 bytes or more, bad decimals still clear the last byte; a
        // smaller buffer is not touched.
        if (row.size >= 13) {
            EXPECT_EQ(buffer[row.size - 1], '\0') << "the last byte is cleared";
            EXPECT_EQ(buffer[0], 'x');
        } else {
            EXPECT_EQ(buffer[row.size - 1], 'x') << "nothing at all below 13 bytes";
        }
        return;
    }
    EXPECT_STREQ(buffer, row.text);
    // The returned size includes the terminating zero, so "-0.5" counts as 5.
    EXPECT_EQ(written, std::strlen(row.text) + 1);
}

// The largest and smallest int32_t stand for plus and minus infinity and ignore the decimals;
// their neighbours are ordinary numbers. 13 bytes is the limit because the longest text,
// "-2.147483647", has 12 characters and a terminating zero. Decimals from 0 to 9 are accepted, 10
// and -1 are not. For -5 with one decimal the sign must survive although the whole part is 0.
INSTANTIATE_TEST_SUITE_P(Texts, FormatFixedTest,
    testing::Values(FormatRow { 0x7FFFFFFF, 0, 13, "\xE2\x88\x9E" },
        FormatRow { std::numeric_limits<int32_t>::min(), 3, 13, "-\xE2\x88\x9E" }, FormatRow { -5, 1, 13, "-0.5" },
        FormatRow { 12345, 2, 13, "123.45" }, FormatRow { 7, 3, 13, "0.007" }, FormatRow { -120, 0, 13, "-120" },
        FormatRow { 0x7FFFFFFE, 9, 13, "2.147483646" }, FormatRow { -2147483647, 9, 13, "-2.147483647" },
        FormatRow { 100, 1, 12, nullptr }, FormatRow { 100, 10, 13, nullptr }, FormatRow { 100, -1, 13, nullptr }));

// ---- text and value ---------------------------------------------------------------------

TEST(DefaultExpressionText, ValueToTextChecksBufferAndRange)
{
    DefaultExpression percent(range(0, 100, 1, 0, "%"));
    char buffer[32];
    EXPECT_EQ(percent.valueToText(nullptr, 32, KVariant(5), 0), kResultNoText);
    // Sizes 6 and 7 are both too small and must give the same result.
    EXPECT_EQ(percent.valueToText(buffer, 6, KVariant(5), 0), kResultTooSmall);
    EXPECT_EQ(percent.valueToText(buffer, 7, KVariant(5), 0), kResultTooSmall) << "the number needs 13";
    // 101 and -1 lie just outside the bounds 0 and 100. A value is refused here and not held to
    // the bound, as stepping and typing do.
    EXPECT_EQ(percent.valueToText(buffer, 32, KVariant(101), 0), kResultOutOfRange);
    EXPECT_EQ(percent.valueToText(buffer, 32, KVariant(-1), 0), kResultOutOfRange);
    ASSERT_EQ(percent.valueToText(buffer, 32, KVariant(50), 0), kResultOk);
    EXPECT_STREQ(buffer, "50");
    ASSERT_EQ(percent.valueToText(buffer, 32, KVariant(50), DefaultExpression::kWithUnit), kResultOk);
    EXPECT_STREQ(buffer, "50%");
    EXPECT_EQ(percent.valueToText(buffer, 13, KVariant(100), DefaultExpression::kWithUnit), kResultOk);
    EXPECT_EQ(percent.valueToText(buffer, 13, KVariant(-100), DefaultExpression::kWithUnit), kResultOutOfRange);

    DefaultExpression gain(range(-99999999, 99999999, 1, 2, "dB"));
    // "-999999.99" has 10 characters and "dB" adds 2. With the terminating zero that would fill 13
    // bytes exactly, but two bytes have to remain, so it is refused.
    EXPECT_EQ(gain.valueToText(buffer, 13, KVariant(-99999999), DefaultExpression::kWithUnit), kResultTooSmall)
        << "number and unit must leave two bytes";
    ASSERT_EQ(gain.valueToText(buffer, 32, KVariant(-1234), DefaultExpression::kWithUnit), kResultOk);
    EXPECT_STREQ(buffer, "-12.34dB");
}

TEST(DefaultExpressionText, TextSizeIsWhatAnyNumberNeeds)
{
    DefaultExpression plain;
    uint32_t size = 0;
    // Bounds that were not set are 0 and 0, so 0 is the one value that can be formatted here.
    ASSERT_EQ(plain.getTextSize(size, KVariant(0), 0), kResultOk);
    char buffer[64];
    EXPECT_EQ(plain.valueToText(buffer, size, KVariant(0), 0), kResultOk) << "a buffer of that size works";
    DefaultExpression withUnit(range(0, 10, 1, 0, "ms"));
    // The size is asked for with 0 and then used for 10, which is longer. The answer must
    // therefore not depend on the value passed in.
    ASSERT_EQ(withUnit.getTextSize(size, KVariant(0), DefaultExpression::kWithUnit), kResultOk);
    EXPECT_EQ(withUnit.valueToText(buffer, size, KVariant(10), DefaultExpression::kWithUnit), kResultOk);
}

struct TypedRow {
    const char* text;
    int32_t decimals;
    int32_t result;
    int32_t value;
};

class TextToValueTest : public testing::TestWithParam<TypedRow> { };

TEST_P(TextToValueTest, ReadsScalesSaturatesAndClamps)
{
    const TypedRow& row = GetParam();
    DefaultExpression expression(range(-1000000, 1000000, 1, row.decimals));
    // None of the rows expects -7, so a call that leaves the output alone is noticed, also for
    // "abc", which must give 0.
    KVariant out(int32_t { -7 });
    EXPECT_EQ(expression.textToValue(out, row.text, static_cast<uint32_t>(std::strlen(row.text)), 0), row.result);
    EXPECT_EQ(out.getInteger(), row.value);
}

// Leading blanks are skipped and reading stops at the first character that does not belong to the
// number. With no decimals "3.7" loses its fraction; with two decimals "12" becomes 12 * 100 =
// 1200. A number too long for the type saturates first and is then held to the bounds of one
// million, which is reported as adjusted.
INSTANTIATE_TEST_SUITE_P(Texts, TextToValueTest,
    testing::Values(TypedRow { "42", 0, kResultOk, 42 }, TypedRow { "  -17xyz", 0, kResultOk, -17 },
        TypedRow { "3.7", 0, kResultOk, 3 }, TypedRow { "12", 2, kResultOk, 1200 },
        TypedRow { "12", 6, kResultOk, 12 }, // other decimals: no scaling
        TypedRow { "abc", 0, kResultOk, 0 }, TypedRow { "2000000", 0, kResultAdjusted, 1000000 },
        TypedRow { "99999999999999999999", 0, kResultAdjusted, 1000000 },
        TypedRow { "-99999999999", 5, kResultAdjusted, -1000000 }));

TEST(DefaultExpressionText, TextToValueNeedsText)
{
    DefaultExpression expression;
    KVariant out(int32_t { 5 });
    // A null text and a length of 0 are both refused, and the output must keep its 5.
    EXPECT_EQ(expression.textToValue(out, nullptr, 3, 0), kResultBadArgument);
    EXPECT_EQ(expression.textToValue(out, "3", 0, 0), kResultBadArgument);
    EXPECT_EQ(out.getInteger(), 5);
    EXPECT_EQ(expression.textToValue(out, "31", 2, 0), kResultAdjusted) << "held to the shared bounds 0 and 0";
    EXPECT_EQ(out.getInteger(), 0);
    DefaultExpression bounded(range(0, 100));
    // The text is "31", but the length of 1 ends the reading after the 3.
    EXPECT_EQ(bounded.textToValue(out, "31", 1, 0), kResultOk);
    EXPECT_EQ(out.getInteger(), 3) << "only the given length is read";
}

// ---- stepping and clamping --------------------------------------------------------------

struct StepRow {
    int32_t high;
    int32_t from;
    int32_t steps;
    uint32_t acceleration;
    int32_t to;
    int32_t result;
};

class DefaultStepTest : public testing::TestWithParam<StepRow> { };

TEST_P(DefaultStepTest, StrideGrowsWithAccelerationOnLongRanges)
{
    const StepRow& row = GetParam();
    DefaultExpression expression(range(0, row.high));
    KVariant value(row.from);
    // The value is changed in place, and the result tells whether the step ran into a bound.
    EXPECT_EQ(expression.stepValue(value, row.steps, 0, row.acceleration), row.result);
    EXPECT_EQ(value.getInteger(), row.to);
}

// Without acceleration a step is 1: 99 + 5 would be 104, is held to 100 and reported as adjusted,
// while 99 + 1 reaches 100 exactly and is plain success. Acceleration makes the stride longer, and
// more so on a longer range: at 9, one step is 10 on a range of 100 and 83 on a range of 1000. The
// direction follows the sign of the steps.
INSTANTIATE_TEST_SUITE_P(Steps, DefaultStepTest,
    testing::Values(StepRow { 100, 99, 1, 0, 100, kResultOk }, StepRow { 100, 99, 5, 0, 100, kResultAdjusted },
        StepRow { 100, 50, 1, 9, 60, kResultOk }, StepRow { 100, 50, -1, 9, 40, kResultOk },
        StepRow { 100, 50, 1, 25, 60, kResultOk }, // above 9 counts as 9
        StepRow { 1000, 0, 1, 9, 83, kResultOk }, StepRow { 1000, 0, 1, 1, 2, kResultOk },
        StepRow { 10, 5, 1, 9, 6, kResultOk }, // ten steps or fewer: one at a time
        StepRow { 100, 40, 0, 0, 40, kResultOk }));

TEST(DefaultExpressionClamp, ValueKeepsItsKind)
{
    DefaultExpression expression(range(10, 20));
    KVariant unsignedValue(uint32_t { 30 });
    // Zero steps still hold the value to the bounds: 30 becomes 20 and counts as adjusted, and the
    // variant stays unsigned.
    EXPECT_EQ(expression.stepValue(unsignedValue, 0, 0, 0), kResultAdjusted);
    EXPECT_EQ(unsignedValue.getType(), KVariant::TypeUInt32);
    EXPECT_EQ(unsignedValue.getInteger(), 20);
    KVariant floatValue(12.5f);
    // A float keeps its fraction when stepped: 12.5 + 1 = 13.5, with no rounding to an integer.
    EXPECT_EQ(expression.stepValue(floatValue, 1, 0, 0), kResultOk);
    EXPECT_EQ(floatValue.getType(), KVariant::TypeFloat);
    EXPECT_FLOAT_EQ(floatValue.toFloat(), 13.5f);
    KVariant text("abc", 8);
    // A text cannot be stepped; it stays as it is and that is no error. An empty variant, in
    // contrast, is refused.
    EXPECT_EQ(expression.stepValue(text, 1, 0, 0), kResultOk);
    EXPECT_STREQ(text.getString(), "abc");
    KVariant empty;
    EXPECT_EQ(expression.stepValue(empty, 1, 0, 0), kResultBadArgument);

    DefaultExpression reversed(range(20, 10));
    KVariant low(int32_t { 3 });
    // With bounds 20 and 10 the smaller one still acts as the lower limit, so 3 is raised to 10.
    EXPECT_EQ(reversed.stepValue(low, 0, 0, 0), kResultAdjusted);
    EXPECT_EQ(low.getInteger(), 10) << "bounds given either way round";
}

// ---- dial and indicator -----------------------------------------------------------------

TEST(DefaultExpressionDial, DegreesCoverTheRange)
{
    DefaultExpression expression(range(0, 100));
    KVariant out;
    // The dial runs from 30 to 330 degrees, so 300 degrees cover 100 values at 3 degrees each:
    // (180 - 30) / 3 = 50. Angles outside are held to the ends, and 31 degrees is a third of a
    // step and cuts down to 0.
    const std::vector<std::pair<int32_t, int32_t>> rows
        = { { 180, 50 }, { 30, 0 }, { 330, 100 }, { 10, 0 }, { 400, 100 }, { 31, 0 } };
    for (const auto& [degree, value] : rows) {
        ASSERT_EQ(expression.degreeToValue(out, degree, 0), kResultOk);
        EXPECT_EQ(out.getInteger(), value) << degree;
    }
    int32_t degree = 0;
    ASSERT_EQ(expression.valueToDegree(degree, KVariant(50)), kResultOk);
    EXPECT_EQ(degree, 180);
    ASSERT_EQ(expression.valueToDegree(degree, KVariant(1)), kResultOk);
    // The way back: value 1 lies one step of 3 degrees above the start at 30.
    EXPECT_EQ(degree, 33);
    DefaultExpression flat;
    EXPECT_EQ(flat.valueToDegree(degree, KVariant(1)), kResultBadArgument) << "no range: no division";
    // One float bound is enough for the refusal, although the other one is an integer.
    DefaultExpression fractional(DefaultExpression::Settings { KVariant(0.5f), KVariant(int32_t { 4 }) });
    EXPECT_EQ(fractional.degreeToValue(out, 100, 0), kResultBadArgument);
}

struct IndicatorRow {
    int32_t low;
    int32_t high;
    int32_t value;
    uint32_t count;
    std::string lit; // one character per cell
};

class IndicatorTest : public testing::TestWithParam<IndicatorRow> { };

TEST_P(IndicatorTest, CentreZeroBar)
{
    const IndicatorRow& row = GetParam();
    DefaultExpression expression(range(row.low, row.high));
    // Filled with a value that is neither 0 nor the colour, so a cell that was not written fails
    // the check below.
    std::vector<uint32_t> cells(row.count, 0x12345678);
    ASSERT_EQ(expression.getIndicator(cells.data(), KVariant(row.value), row.count), kResultOk);
    std::string lit;
    for (uint32_t cell : cells) {
        ASSERT_TRUE(cell == 0 || cell == DefaultExpression::kIndicatorColour);
        lit += cell != 0 ? '#' : '.';
    }
    EXPECT_EQ(lit, row.lit);
}

// The bar grows from the middle towards the side of the value. With 5 cells, cell 2 is lit at 0;
// -5 is half way down and adds one cell, -10 adds both. An even count has two middle cells, both
// lit at 0, while the maximum lights the upper half alone. Values outside the range are held to
// it, so 99 looks like 10.
INSTANTIATE_TEST_SUITE_P(Bars, IndicatorTest,
    testing::Values(IndicatorRow { -10, 10, 0, 5, "..#.." }, IndicatorRow { -10, 10, -10, 5, "###.." },
        IndicatorRow { -10, 10, -5, 5, ".##.." }, IndicatorRow { -10, 10, 5, 5, "..##." },
        IndicatorRow { -10, 10, 10, 5, "..###" }, IndicatorRow { -10, 10, 99, 5, "..###" },
        IndicatorRow { -10, 10, 0, 4, ".##." }, IndicatorRow { -10, 10, 10, 4, "..##" },
        IndicatorRow { 0, 10, -3, 5, "..#.." }, // held to the lower bound 0
        IndicatorRow { 0, 0, 7, 3, ".#." }, // the shared bounds
        IndicatorRow { 0, -10, -5, 5, "..#.." }, // a zero bound on the lit side: no division
        IndicatorRow { -10, 10, 3, 1, "#" }));

TEST(DefaultExpressionIndicator, NeedsCellsAndIntegerBounds)
{
    DefaultExpression expression(range(-10, 10));
    uint32_t cells[3] = {};
    // Having no cell array and having a count of 0 are refused separately, each with the other
    // argument valid.
    EXPECT_EQ(expression.getIndicator(nullptr, KVariant(0), 3), kResultBadArgument);
    EXPECT_EQ(expression.getIndicator(cells, KVariant(0), 0), kResultBadArgument);
}

// ---- text copies and parameters -------------------------------------------------------------

TEST(DefaultExpressionCopy, CopiesOrCuts)
{
    DefaultExpression expression;
    char buffer[16];
    // The length of 4 includes the terminating zero, so the whole text fits and nothing is
    // reported as adjusted.
    EXPECT_EQ(expression.copyText(buffer, 16, "abc", 4), kResultOk);
    EXPECT_STREQ(buffer, "abc");
    // Three bytes hold two characters and the terminating zero. The text is cut to "ab", always
    // terminated, and the cut shows in the result.
    EXPECT_EQ(expression.copyDisplayText(buffer, 3, "abc", 4), kResultAdjusted);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(expression.copyText(buffer, 16, "abcdef", 3), kResultAdjusted) << "the given length counts too";
    EXPECT_STREQ(buffer, "ab");
    // Null pointers on either side and a buffer size of 0 are refused, since there would be no
    // place for even the terminating zero or nothing to read.
    EXPECT_EQ(expression.copyText(nullptr, 16, "abc", 4), kResultBadArgument);
    EXPECT_EQ(expression.copyText(buffer, 16, nullptr, 4), kResultBadArgument);
    EXPECT_EQ(expression.copyText(buffer, 0, "abc", 4), kResultBadArgument);
}

TEST(DefaultExpressionParameter, KindZeroIsTheItemValueOtherKindsThemselves)
{
    FakeModelItem item; // outlives the expression, which gives it back when destroyed
    DefaultExpression expression;
    // Starts at -1, which differs from the values expected later.
    int32_t value = -1;
    EXPECT_EQ(expression.getParameter(value, 0), kResultBadArgument) << "no item";
    item.value = KVariant(int32_t { 42 });
    UIComponents::IModelData* items[] = { &item };
    ASSERT_EQ(expression.setModelItems(items, 1), kResultOk);
    // Kind 0 goes to the attached model item and reads its value; kind 3 needs no item value and
    // answers with its own number, and 5 is not supported.
    ASSERT_EQ(expression.getParameter(value, 0), kResultOk);
    EXPECT_EQ(value, 42);
    ASSERT_EQ(expression.getParameter(value, 3), kResultOk);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(expression.getParameter(value, 5), kResultNotSupported);
    // Setting kind 0 writes through to the item, so the 17 appears in the item itself.
    EXPECT_EQ(expression.setParameter(17, 0), kResultOk);
    EXPECT_EQ(item.value.getInteger(), 17);
    EXPECT_EQ(expression.setParameter(17, 5), kResultNotSupported);
    item.value = KVariant("text", 8);
    // Kind 0 has to deliver an integer, so an item that now holds a text is refused.
    EXPECT_EQ(expression.getParameter(value, 0), kResultBadArgument);
    // A read-only item must refuse the write and keep its text, which the last check confirms.
    item.type = UIComponents::IModelData::kTypeReadOnly;
    EXPECT_EQ(expression.setParameter(1, 0), kResultBadArgument);
    EXPECT_STREQ(item.value.getString(), "text");
}

} // namespace
