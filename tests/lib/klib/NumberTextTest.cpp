/*
 * Parses number texts and checks three things together: the result code, the kind (unsigned,
 * signed or float) and the 32-bit value. The bulk is a table of Row entries fed through
 * parseIntegerText, where the kind decides how the value word is read back. Smaller tests cover
 * the byte length, parseFloatText, null arguments and parseNumberText, which delivers its value in
 * a KVariant. A failed parse is expected to leave the outputs as they were, so several tests fill
 * them with marker values first.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "klib/KVariant.h"
#include "klib/NumberText.h"

namespace {

// Both codes from 0 up mean success. Code 0 says the reader stopped before the given length, at a
// NUL or, in parseFloatText, at an exponent; code 1 says it used every given byte.
constexpr int32_t kEndedByNul = 0;
constexpr int32_t kFilledLength = 1;
// Answered for a null pointer, and by parseIntegerText also for a length of 0.
constexpr int32_t kMissing = static_cast<int32_t>(0x80000001);
constexpr int32_t kMalformed = static_cast<int32_t>(0x80000002);
// The kind follows from the text: "12" is unsigned, "-12" signed and "1.25" float. A minus sign
// does not force the signed kind, since "-3e1" is a float.
constexpr uint32_t kUnsigned = 0;
constexpr uint32_t kSigned = 1;
constexpr uint32_t kFloat = 2;

struct Row
{
    // Rows with NULs build the string with an explicit length, because a plain literal would end
    // at the first NUL.
    std::string text;  // may hold NULs
    int32_t result;
    uint32_t kind;
    // A double holds every signed and unsigned 32-bit integer exactly, so one field serves all
    // three kinds.
    double value;  // compared as the kind's type
};

// Names the row by its text, bytes outside printable ASCII escaped.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << "text ";
    for (char c : row.text) {
        // Space is escaped too, which keeps " 1" readable as a name. Where char is signed, bytes
        // from 0x80 up are negative and fail the first comparison, and the mask below cuts their
        // sign extension back to two digits.
        if (c > ' ' && c < 0x7F)
            *out << c;
        else
            *out << "\\x" << std::hex << (static_cast<unsigned>(c) & 0xFFu) << std::dec;
    }
}

class NumberTextTest : public testing::TestWithParam<Row>
{
};

TEST_P(NumberTextTest, ReadsAsTheTableSays)
{
    const Row& row = GetParam();
    // Marker values that show whether a failed parse wrote to its outputs.
    uint32_t value = 0xDEADBEEF;
    uint32_t kind = 99;
    const int32_t result =
        parseIntegerText(&value, &kind, row.text.data(), static_cast<uint32_t>(row.text.size()));
    ASSERT_EQ(result, row.result);
    if (result < 0) {
        EXPECT_EQ(value, 0xDEADBEEFu);
        EXPECT_EQ(kind, 99u);
        return;
    }
    ASSERT_EQ(kind, row.kind);
    switch (kind) {
    case kUnsigned:
        EXPECT_EQ(value, static_cast<uint32_t>(row.value));
        break;
    case kSigned:
        // The word carries the two's complement bits, so -12 arrives as 0xFFFFFFF4 and has to be
        // cast back.
        EXPECT_EQ(static_cast<int32_t>(value), static_cast<int32_t>(row.value));
        break;
    // For floats the word holds the bit pattern, not a converted number: 1.25 arrives as
    // 0x3FA00000. Copying the bytes avoids reading an integer through a float pointer.
    default: {
        float number;
        std::memcpy(&number, &value, sizeof(number));
        EXPECT_FLOAT_EQ(number, static_cast<float>(row.value));
        break;
    }
    }
}

// A leading 0 means octal, so "017" is 8 + 7 = 15 and "08" is refused. An exponent does not settle
// the kind by itself: "3e1" is a float, but "5e0" stays unsigned, as do "1." and "1f".
// "12345678901234567890.5" is refused although a float could hold its magnitude. In the failing
// rows the kind and value are fillers, because the test returns before it compares them.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTextTest,
    testing::Values(
        Row{"0x1F", kFilledLength, kUnsigned, 31}, Row{"x1F", kFilledLength, kUnsigned, 31},
        Row{"0X00ff", kFilledLength, kUnsigned, 255}, Row{"017", kFilledLength, kUnsigned, 15},
        Row{"08", kMalformed, 0, 0}, Row{"-12", kFilledLength, kSigned, -12},
        Row{"1.25", kFilledLength, kFloat, 1.25}, Row{"2.5e2", kFilledLength, kFloat, 250.0},
        Row{"3e1", kFilledLength, kFloat, 30.0}, Row{"12u", kFilledLength, kUnsigned, 12},
        Row{"7L", kFilledLength, kUnsigned, 7}, Row{"12UL", kFilledLength, kUnsigned, 12},
        Row{"1.5f", kFilledLength, kFloat, 1.5}, Row{"1.2.3", kMalformed, 0, 0},
        Row{"0", kFilledLength, kUnsigned, 0}, Row{"000", kFilledLength, kUnsigned, 0},
        Row{"0.5", kFilledLength, kFloat, 0.5}, Row{".5", kFilledLength, kFloat, 0.5},
        Row{"+5", kFilledLength, kUnsigned, 5}, Row{"-0", kFilledLength, kSigned, 0},
        Row{"1.", kFilledLength, kUnsigned, 1}, Row{"5e0", kFilledLength, kUnsigned, 5},
        Row{"-3e1", kFilledLength, kFloat, -30.0}, Row{"1e-2", kFilledLength, kFloat, 0.01},
        Row{"1f", kFilledLength, kUnsigned, 1}, Row{"0x1Fu", kFilledLength, kUnsigned, 31},
        Row{"4294967295", kFilledLength, kUnsigned, 4294967295.0},
        Row{"-2147483648", kFilledLength, kSigned, -2147483648.0},
        Row{"0xFFFFFFFF", kFilledLength, kUnsigned, 4294967295.0},
        Row{"037777777777", kFilledLength, kUnsigned, 4294967295.0},
        Row{std::string("12\0xyz", 6), kEndedByNul, kUnsigned, 12},
        Row{std::string("0x1F\0", 5), kEndedByNul, kUnsigned, 31},
        // Values that do not fit 32 bits are refused rather than wrapped.
        Row{"4294967296", kMalformed, 0, 0}, Row{"-2147483649", kMalformed, 0, 0},
        Row{"0x100000000", kMalformed, 0, 0}, Row{"040000000000", kMalformed, 0, 0},
        Row{"12345678901234567890.5", kMalformed, 0, 0}, Row{"3.5e38", kMalformed, 0, 0},
        Row{"1e99999999999", kMalformed, 0, 0},
        // Malformed texts.
        Row{"0x", kMalformed, 0, 0}, Row{"0xG", kMalformed, 0, 0}, Row{"1e", kMalformed, 0, 0},
        Row{"1e+", kMalformed, 0, 0}, Row{"e5", kMalformed, 0, 0}, Row{".", kMalformed, 0, 0},
        Row{"-", kMalformed, 0, 0}, Row{"1-2", kMalformed, 0, 0}, Row{" 1", kMalformed, 0, 0},
        Row{"1,5", kMalformed, 0, 0}, Row{"u", kMalformed, 0, 0}, Row{std::string("\0", 1), kMalformed, 0, 0},
        Row{"", kMissing, 0, 0}));

TEST(NumberTextLengthTest, OnlyTheGivenBytesAreRead)
{
    uint32_t value = 0;
    uint32_t kind = 0;
    // Three bytes leave "0x1", so the F must not count even though it follows in memory.
    EXPECT_EQ(parseIntegerText(&value, &kind, "0x1F", 3), kFilledLength);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(parseIntegerText(&value, &kind, "125", 2), kFilledLength);
    EXPECT_EQ(value, 12u);
}

TEST(NumberTextLengthTest, FloatReaderEndsAtAnExponent)
{
    uint32_t value = 0;
    uint32_t kind = 0;
    // The reader stops at the 'e' and reports an early end, while parseIntegerText reads the same
    // text to its end as 250.
    EXPECT_EQ(parseFloatText(&value, &kind, "2.5e2", 5), kEndedByNul);
    EXPECT_EQ(kind, kFloat);
    EXPECT_EQ(parseFloatText(&value, &kind, "2.5", 3), kFilledLength);
    // An empty text is malformed here, whereas parseIntegerText calls it missing.
    EXPECT_EQ(parseFloatText(&value, &kind, "2.5", 0), kMalformed);
}

TEST(NumberTextLengthTest, MissingArguments)
{
    uint32_t value = 0;
    uint32_t kind = 0;
    KVariant out;
    // Each call leaves out one pointer and keeps the other arguments usable, so the code can come
    // from that pointer alone.
    EXPECT_EQ(parseIntegerText(&value, &kind, nullptr, 3), kMissing);
    EXPECT_EQ(parseIntegerText(&value, nullptr, "1", 1), kMissing);
    EXPECT_EQ(parseIntegerText(nullptr, &kind, "1", 1), kMissing);
    EXPECT_EQ(parseFloatText(&value, &kind, nullptr, 1), kMissing);
    EXPECT_EQ(parseNumberText(nullptr, &kind, "1", 1), kMissing);
    EXPECT_EQ(parseNumberText(&out, nullptr, "1", 1), kMissing);
    EXPECT_EQ(parseNumberText(&out, &kind, nullptr, 1), kMissing);
}

TEST(ParseNumberTextTest, StoresTheKindsAsVariantTypes)
{
    struct Case {
        const char* text;
        uint32_t kind;
        KVariant expected;
    };
    const Case cases[] = {
        {"0x1F", kUnsigned, KVariant(uint32_t(31))},
        {"-12", kSigned, KVariant(int32_t(-12))},
        {"2.5e2", kFloat, KVariant(250.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The variant starts with a text, so a successful parse has to replace the type as well as
        // the value.
        KVariant out("previous", 8);
        uint32_t kind = 99;
        EXPECT_EQ(parseNumberText(&out, &kind, c.text, static_cast<uint32_t>(std::strlen(c.text))), kFilledLength);
        EXPECT_EQ(kind, c.kind);
        // Checked apart from equality, so that a comparison across types could not hide a wrong
        // type.
        EXPECT_EQ(out.getType(), c.expected.getType());
        EXPECT_TRUE(out == c.expected);
    }
}

TEST(ParseNumberTextTest, FailureLeavesTheValueAlone)
{
    KVariant out(int32_t(99));
    uint32_t kind = 7;
    EXPECT_EQ(parseNumberText(&out, &kind, "08", 2), kMalformed);
    EXPECT_EQ(out.getInteger(), 99);
    EXPECT_EQ(kind, 7u);
}

// Qt sets the C library locale from the environment; number texts must read the same anyway.
TEST(ParseNumberTextTest, ReadsTheSameUnderACommaDecimalLocale)
{
    // A null name only queries the locale. The answer is copied because a later setlocale call may
    // overwrite the returned text.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* chosen = nullptr;
    // Systems spell the same locale differently; the first name that can be set wins.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    // No locale was changed in this case, so skipping needs no restore.
    if (chosen == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    KVariant out;
    uint32_t kind = 0;
    const int32_t result = parseNumberText(&out, &kind, "1.25", 4);
    // Restored before the checks, so that the rest of the process no longer runs with a decimal
    // comma. A parser that followed the locale would have stopped at the '.' in "1.25".
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(result, kFilledLength);
    EXPECT_EQ(out.toFloat(), 1.25f);
}

} // namespace
