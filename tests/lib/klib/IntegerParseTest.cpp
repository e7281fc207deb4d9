/*
 * Runs texts through the signed and unsigned parsers and checks three outcomes together: the
 * result code, the value written and where the end pointer stops. A number out of range is clamped
 * to the nearest limit and reported, while its digits are still consumed. Text without a digit
 * gives 0 and leaves the end at the start. Bad arguments are refused before anything is written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "klib/IntegerParse.h"

namespace {

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kAbove = static_cast<int32_t>(0x80000002);
constexpr int32_t kBelow = static_cast<int32_t>(0x80000003);
// The largest length, which leaves the end of the text as the limit.
constexpr uint32_t kAll = 0xFFFFFFFF;

struct SignedRow
{
    const char* text;
    uint32_t base;
    uint32_t maximumLength;
    int32_t value;
    int32_t result;
    // Characters from the start of the text to the end pointer; blanks, sign and prefix count too.
    size_t endOffset;
};

class SignedParse : public testing::TestWithParam<SignedRow>
{
};

TEST_P(SignedParse, Table)
{
    const SignedRow& row = GetParam();
    // No row expects 777, so a value that was not written shows up.
    int32_t value = 777;
    const char* end = nullptr;
    EXPECT_EQ(parseSignedInteger(&value, row.text, &end, row.base, row.maximumLength), row.result);
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(static_cast<size_t>(end - row.text), row.endOffset);
}

// Base 0 picks the base from the prefix: "  -0x1A" takes two blanks, a sign, the prefix and two
// digits, 7 characters for -26. An explicit base 16 does not skip "0x", so "0x1F" stops at the x.
// Blanks use up the length as well: "  12" cut to 3 characters reads just the 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, SignedParse,
    testing::Values(SignedRow{"  -0x1A", 0, kAll, -26, 0, 7}, SignedRow{"2147483648", 0, kAll, 0x7FFFFFFF, kAbove, 10},
                    SignedRow{"-2147483648", 10, kAll, INT32_MIN, 0, 11},
                    SignedRow{"-2147483649", 10, kAll, INT32_MIN, kBelow, 11},
                    SignedRow{"99999999999999x", 10, kAll, 0x7FFFFFFF, kAbove, 14},  // digits still consumed
                    SignedRow{"12z", 10, kAll, 12, 0, 2}, SignedRow{"z", 36, kAll, 35, 0, 1},
                    SignedRow{"Zz", 36, kAll, 35 * 36 + 35, 0, 2}, SignedRow{"017", 0, kAll, 15, 0, 3},
                    SignedRow{"08", 0, kAll, 0, 0, 1}, SignedRow{"0x1F", 16, kAll, 0, 0, 1},
                    SignedRow{"0xg", 0, kAll, 0, 0, 1}, SignedRow{"1010", 2, kAll, 10, 0, 4},
                    SignedRow{"+42", 10, kAll, 42, 0, 3}, SignedRow{"\t 7", 10, kAll, 7, 0, 3},
                    SignedRow{"12345", 10, 3, 123, 0, 3}, SignedRow{"  12", 10, 3, 1, 0, 3},
                    SignedRow{"0x1F", 0, 1, 0, 0, 1},  // the prefix needs two characters left
                    // Without a digit nothing counts as read.
                    SignedRow{"abc", 10, kAll, 0, 0, 0}, SignedRow{"  -", 10, kAll, 0, 0, 0},
                    SignedRow{"", 10, kAll, 0, 0, 0}));

TEST(IntegerParseTest, BadArgumentsWriteNothing)
{
    int32_t value = 777;
    const char* end = nullptr;
    // 1 and 37 lie just outside the accepted bases 2 to 36.
    EXPECT_EQ(parseSignedInteger(&value, "12", &end, 1, kAll), kBadArgument);
    EXPECT_EQ(parseSignedInteger(&value, "12", &end, 37, kAll), kBadArgument);
    EXPECT_EQ(parseSignedInteger(&value, nullptr, &end, 10, kAll), kBadArgument);
    EXPECT_EQ(parseSignedInteger(nullptr, "12", &end, 10, kAll), kBadArgument);
    EXPECT_EQ(value, 777);
    EXPECT_EQ(end, nullptr);
    uint32_t unsignedValue = 777;
    EXPECT_EQ(parseUnsignedInteger(&unsignedValue, "12", nullptr, 99, kAll), kBadArgument);
    EXPECT_EQ(unsignedValue, 777u);
}

TEST(IntegerParseTest, UnsignedTable)
{
    struct Row
    {
        const char* text;
        uint32_t base;
        uint32_t value;
        int32_t result;
    };
    // The range check comes before the sign: "-4294967296" is clamped because its digits exceed 32
    // bits, and the clamped value is not negated, which would give 1.
    const Row rows[] = {
        {"4294967295", 10, 0xFFFFFFFF, 0}, {"4294967296", 10, 0xFFFFFFFF, kAbove},
        {"0xFFFFFFFF", 0, 0xFFFFFFFF, 0},  {"-1", 10, 0xFFFFFFFF, 0},  // "-" negates modulo 2^32
        {"-4294967296", 10, 0xFFFFFFFF, kAbove}, {"  +0755", 0, 0755, 0}, {"ff", 16, 255, 0},
    };
    for (const Row& row : rows) {
        uint32_t value = 777;
        const char* end = nullptr;
        EXPECT_EQ(parseUnsignedInteger(&value, row.text, &end, row.base, kAll), row.result) << row.text;
        EXPECT_EQ(value, row.value) << row.text;
        EXPECT_EQ(end, row.text + std::strlen(row.text)) << row.text;
    }
}

} // namespace
