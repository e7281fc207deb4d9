/*
 * Tests the plain functions beneath the expressions: writing fixed-point and SI-prefixed numbers
 * into bounded buffers, reading such text back, comparing and skipping text, and placing a value
 * in an ascending table. Most cases are independent rows of input and expected output that run
 * through one test body. A writer's result counts the terminator and is 0 for a refused call,
 * whereas parseSI reports failure through a separate status, since 0 is also a number it can read.
 */
#include "expression/ValueFormat.h"
#include "expression/TableSearch.h"
#include "expression/TextScan.h"

#include "ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using ExpressionTest::kInfinity;

constexpr int32_t kParseFailed = static_cast<int32_t>(0x80000000);

struct Written {
    uint32_t result;
    std::string text;
};

// Runs a writer on a pre-filled buffer so that stray writes show up. The capacity must not exceed
// the 64 bytes that really exist. The text is measured up to the capacity at most, so a missing
// terminator cannot lead the scan further, and a result of 0 gives an empty text whatever the
// buffer holds.
Written write(const std::function<uint32_t(char*, uint32_t)>& writer, uint32_t capacity)
{
    char buffer[64];
    std::memset(buffer, 'Z', sizeof buffer);
    const uint32_t result = writer(buffer, capacity);
    // Nothing may be written at or beyond the capacity.
    for (uint32_t i = capacity; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], 'Z') << "written beyond the capacity at " << i;
    return { result, result == 0 ? std::string() : std::string(buffer, strnlen(buffer, capacity)) };
}

struct FixedCase {
    const char* name;
    std::function<uint32_t(char*, uint32_t)> writer;
    uint32_t capacity;
    uint32_t result;
    std::string text;
};

class FixedFormatTest : public ::testing::TestWithParam<FixedCase> { };

TEST_P(FixedFormatTest, WritesTextWithinCapacity)
{
    const FixedCase& row = GetParam();
    const Written written = write(row.writer, row.capacity);
    EXPECT_EQ(written.result, row.result);
    EXPECT_EQ(written.text, row.text);
}

// The returned closures hold value and decimals by copy because they run long after the helper has
// returned; buffer and capacity are left for the test to supply.
auto s16(int16_t value, uint32_t decimals)
{
    return [=](char* b, uint32_t c) { return formatFixedS16(b, c, value, decimals); };
}
auto s32(int32_t value, uint32_t decimals)
{
    return [=](char* b, uint32_t c) { return formatFixedS32(b, c, value, decimals); };
}
auto u16(uint16_t value, uint32_t decimals)
{
    return [=](char* b, uint32_t c) { return formatFixedU16(b, c, value, decimals); };
}
auto u32(uint32_t value, uint32_t decimals)
{
    return [=](char* b, uint32_t c) { return formatFixedU32(b, c, value, decimals); };
}
auto si(double value)
{
    return [=](char* b, uint32_t c) { return formatSI(b, c, value); };
}

// The extreme values of a type stand for infinity, so 4294967294 is the largest unsigned 32-bit
// number shown in digits. Text that would fill the buffer is cut to capacity minus two:
// "-2.147483647" has 12 characters and capacity 13 leaves 11, while the result still reads 13. SI
// text keeps three significant digits, as in 12.5k and 1.50m. The row names become test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Writers, FixedFormatTest,
    ::testing::Values(FixedCase { "S16TwoDecimals", s16(1250, 2), 16, 6, "12.50" },
        FixedCase { "S16NegativeTenths", s16(-5, 1), 16, 5, "-0.5" },
        FixedCase { "S16Integer", s16(-96, 0), 16, 4, "-96" },
        FixedCase { "S16ZeroKeepsDecimals", s16(0, 2), 16, 5, "0.00" },
        FixedCase { "S32NegativeBelowOne", s32(-1, 9), 16, 13, "-0.000000001" },
        FixedCase { "U32LargestWithDecimals", u32(4294967294u, 2), 16, 12, "42949672.94" },
        FixedCase { "S16MinusInfinity", s16(-32768, 2), 16, 5, std::string("-") + kInfinity },
        FixedCase { "S16Infinity", s16(32767, 0), 16, 4, kInfinity },
        FixedCase { "S16CapacityBelowEight", s16(1250, 2), 7, 0, "" },
        FixedCase { "S16TooManyDecimals", s16(1250, 5), 16, 0, "" },
        FixedCase { "S32CutKeepsCapacityMinusTwo", s32(-2147483647, 9), 13, 13, "-2.14748364" },
        FixedCase { "S32MinusInfinity", s32(-2147483647 - 1, 0), 13, 5, std::string("-") + kInfinity },
        FixedCase { "S32CapacityBelowThirteen", s32(1, 0), 12, 0, "" },
        FixedCase { "U16Infinity", u16(65535, 2), 7, 4, kInfinity },
        FixedCase { "U16TwoDecimals", u16(150, 2), 7, 5, "1.50" },
        FixedCase { "U16CapacityBelowSeven", u16(150, 2), 6, 0, "" },
        FixedCase { "U32Infinity", u32(4294967295u, 0), 12, 4, kInfinity },
        FixedCase { "U32CutLongFraction", u32(123456789, 9), 12, 12, "0.12345678" },
        FixedCase { "U32TooManyDecimals", u32(1, 10), 20, 0, "" },
        FixedCase { "SIBelowRoundingEdge", si(999.4), 16, 4, "999" }, FixedCase { "SIKilo", si(1000), 16, 6, "1.00k" },
        FixedCase { "SITwelveAndAHalfKilo", si(12500), 16, 6, "12.5k" },
        FixedCase { "SIMilli", si(0.0015), 16, 6, "1.50m" }, FixedCase { "SINegativeMilli", si(-0.5), 16, 6, "-500m" },
        FixedCase { "SIPlain", si(250), 16, 4, "250" }, FixedCase { "SIZero", si(0), 16, 5, "0.00" },
        FixedCase { "SIBelowYocto", si(1e-30), 16, 5, "0.00" },
        FixedCase { "SILargestPrefix", si(9.99e26), 16, 5, "999Y" },
        // 1e27 is 1000 Y: past the last prefix, so it reads as infinity.
        FixedCase { "SIPastLastPrefix", si(1e27), 16, 4, kInfinity },
        FixedCase { "SIHuge", si(1e30), 16, 4, kInfinity },
        FixedCase { "SINegativeHuge", si(-1e30), 16, 5, std::string("-") + kInfinity },
        FixedCase { "SICapacityBelowSeven", si(1000), 6, 0, "" }),
    [](const ::testing::TestParamInfo<FixedCase>& info) { return std::string(info.param.name); });

TEST(FixedFormat, MissingBufferWritesNothing)
{
    EXPECT_EQ(formatFixedS16(nullptr, 16, 1, 0), 0u);
    EXPECT_EQ(formatFixedU32(nullptr, 16, 1, 0), 0u);
    EXPECT_EQ(formatSI(nullptr, 16, 1.0), 0u);
}

struct ParseCase {
    const char* text;
    uint32_t length;
    double value;
    bool fails;
};

class ParseSITest : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseSITest, ReadsNumberWithPrefix)
{
    const ParseCase& row = GetParam();
    int32_t status = 0;
    const double value = parseSI(row.text, row.length, &status);
    EXPECT_DOUBLE_EQ(value, row.value) << row.text;
    EXPECT_EQ(status, row.fails ? kParseFailed : 0) << row.text;
}

// Spaces may stand inside the number, and the case of a prefix counts: 5M is 5,000,000 but 2m is
// 0.002. The length decides what is read, so "12k" cut to two characters is 12. Anything after the
// prefix fails, as do the words inf and nan, and 1e300Y fails because 1e324 is beyond the range of
// a double.
INSTANTIATE_TEST_SUITE_P(Texts, ParseSITest,
    ::testing::Values(ParseCase { "12 . 5 k", 8, 12500, false }, ParseCase { "3x", 2, 0, true },
        ParseCase { "1e3", 3, 1000, false }, ParseCase { "-4", 2, -4, false }, ParseCase { "5M", 2, 5e6, false },
        ParseCase { "2m", 2, 0.002, false }, ParseCase { "1.2kHz", 6, 0, true }, ParseCase { "12k", 2, 12, false },
        ParseCase { "12", 0, 0, true }, ParseCase { "k", 1, 0, true }, ParseCase { "\t7\t", 3, 7, false },
        ParseCase { "inf", 3, 0, true }, ParseCase { "nan", 3, 0, true }, ParseCase { "1e300Y", 6, 0, true }));

// A null text leaves the status untouched, whereas a length of 0 with real text reports a failure.
// The status pointer itself may be null.
TEST(ParseSI, MissingTextLeavesStatusAlone)
{
    int32_t status = 7;
    EXPECT_EQ(parseSI(nullptr, 5, &status), 0.0);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(parseSI("12", 0, nullptr), 0.0);
}

TEST(CompareTextNoCase, ComparesIgnoringAsciiCase)
{
    EXPECT_EQ(compareTextNoCase("on", "ON"), 0);
    // A result of 0 needs two equal texts that are not empty: two empty texts, or a null on either
    // side, give 1.
    EXPECT_EQ(compareTextNoCase("", ""), 1);
    EXPECT_EQ(compareTextNoCase(nullptr, "a"), 1);
    EXPECT_EQ(compareTextNoCase("a", nullptr), 1);
    EXPECT_EQ(compareTextNoCase("a", "B"), -1);
    EXPECT_EQ(compareTextNoCase("b", "A"), 1);
    EXPECT_EQ(compareTextNoCase("ab", "a"), 1);
    EXPECT_EQ(compareTextNoCase("a", "ab"), -1);
    // Bytes above 127 are compared as they are, never folded by the locale.
    EXPECT_EQ(compareTextNoCase("\xE9", "\xC9"), 1);
}

TEST(SkipSpaces, FindsFirstNonSpaceWithinLength)
{
    const char* text = " \t\n\v\f\rx";
    EXPECT_EQ(skipSpaces(text, 10), text + 6);
    // The x is the seventh character, so a length of 6 ends just before it and nothing is found.
    EXPECT_EQ(skipSpaces(text, 6), nullptr);
    EXPECT_EQ(skipSpaces("   ", 10), nullptr);
    EXPECT_EQ(skipSpaces("x", 0), nullptr);
    EXPECT_EQ(skipSpaces(nullptr, 10), nullptr);
}

TEST(NormalizeS16, SnapsToStepsWithinRange)
{
    EXPECT_EQ(normalizeS16(-9600, 0, 100, -9580), -9600);
    EXPECT_EQ(normalizeS16(-9600, 0, 100, -9550), -9500);
    EXPECT_EQ(normalizeS16(-9600, 0, 100, -9520), -9500);
    EXPECT_EQ(normalizeS16(-9600, 0, 100, -9700), -9600);
    EXPECT_EQ(normalizeS16(-9600, 0, 100, 20), 0);
    // Steps are counted from 0 and not from the minimum: -4 goes to -3, although -10 + 2 x 3 would
    // hit it exactly. A step of 0 turns snapping off. The limits apply after snapping, so 8 goes
    // to 10 with step 5 and is then held to 9.
    EXPECT_EQ(normalizeS16(-10, 10, 3, -4), -3);
    EXPECT_EQ(normalizeS16(-10, 10, 0, 4), 4);
    EXPECT_EQ(normalizeS16(1, 9, 5, 8), 9);
}

TEST(DecimalsOfScaling, CountsDigitsMinusOne)
{
    EXPECT_EQ(decimalsOfScaling(0), 0u);
    EXPECT_EQ(decimalsOfScaling(1), 0u);
    EXPECT_EQ(decimalsOfScaling(10), 1u);
    // The count depends on the number of digits alone, so 50 gives the same as 10.
    EXPECT_EQ(decimalsOfScaling(50), 1u);
    EXPECT_EQ(decimalsOfScaling(100), 2u);
    EXPECT_EQ(decimalsOfScaling(1000), 3u);
}

struct SearchCase {
    int32_t value;
    uint32_t nearest;
    double fraction;
};

class TableSearchTest : public ::testing::TestWithParam<SearchCase> { };

TEST_P(TableSearchTest, FindsNearestAndFractionInEveryElementType)
{
    const SearchCase& row = GetParam();
    const int32_t table[] = { 10, 20, 30 };
    const int16_t shortTable[] = { 10, 20, 30 };
    const uint16_t unsignedShortTable[] = { 10, 20, 30 };
    const uint32_t unsignedTable[] = { 10, 20, 30 };
    EXPECT_EQ(findNearestTableIndex(table, 3, row.value), row.nearest);
    EXPECT_DOUBLE_EQ(findTableFraction(table, 3, row.value), row.fraction);
    EXPECT_EQ(findNearestTableValue(table, 3, row.value), table[row.nearest]);
    // Negative rows stop here, since the unsigned casts would wrap them: -5 becomes 65531 in 16
    // bits and would be found at the last entry instead of the first.
    if (row.value < 0)
        return;
    EXPECT_EQ(findNearestTableIndexS16(shortTable, 3, static_cast<int16_t>(row.value)), row.nearest);
    EXPECT_EQ(findNearestTableValueU16(unsignedShortTable, 3, static_cast<uint16_t>(row.value)), table[row.nearest]);
    EXPECT_DOUBLE_EQ(findTableFractionU32(unsignedTable, 3, static_cast<uint32_t>(row.value)), row.fraction);
}

// The fraction is the lower index plus the share of the gap covered: 16 gives 0 + 6 / 10 = 0.6,
// and 29 gives 1.9 with 2 as the nearest index. Beyond the ends it is held to 0 and 2.
INSTANTIATE_TEST_SUITE_P(Values, TableSearchTest,
    ::testing::Values(SearchCase { 15, 0, 0.5 }, SearchCase { 16, 1, 0.6 }, SearchCase { 40, 2, 2.0 },
        SearchCase { 25, 1, 1.5 }, SearchCase { 20, 1, 1.0 }, SearchCase { 10, 0, 0.0 }, SearchCase { -5, 0, 0.0 },
        SearchCase { 29, 2, 1.9 }));

TEST(TableSearch, MissingTableGivesZero)
{
    EXPECT_EQ(findNearestTableIndex(nullptr, 3, 5), 0u);
    EXPECT_EQ(findTableFractionS16(nullptr, 3, 5), 0.0);
    const uint32_t table[] = { 1 };
    EXPECT_EQ(findNearestTableValueU32(table, 0, 5), 0u);
}

TEST(TableSearch, SingleEntryTable)
{
    const int32_t table[] = { 7 };
    EXPECT_EQ(findNearestTableIndex(table, 1, 100), 0u);
    EXPECT_EQ(findNearestTableValue(table, 1, -100), 7);
}

} // namespace
