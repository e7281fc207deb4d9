/*
 * Checks two operations on warning texts: filling a numbered placeholder such as %1 with a
 * KVariant, and copying a text into a bounded buffer without splitting a UTF-8 character. Each has
 * a table of rows run through one parameterised body, and a plain test for arguments the rows do
 * not cover, such as null pointers. Return value and resulting text are checked together, since a
 * refused substitution has to leave its text as it was.
 */
#include "wmsg/WarningMessageRecord.h"
#include "wmsg/WarningSubstitution.h"
#include "wmsg/WarningText.h"

#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Only the top bit is set, which makes this the smallest int32_t. Refusals are compared with this
// exact value, not just with any negative one.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// In a row that expects kFailed, expected repeats text, because a refusal must not alter the
// buffer.
struct SubstitutionRow {
    const char* name;
    std::string text;
    uint32_t index;
    KVariant value;
    int32_t result;
    std::string expected;
};

class DefaultSubstitution : public ::testing::TestWithParam<SubstitutionRow> { };

TEST_P(DefaultSubstitution, ReplacesTheFirstPlaceholderOrLeavesTheText)
{
    const SubstitutionRow& row = GetParam();
    char text[WMSG::kWarningTextCapacity];
    ASSERT_LT(row.text.size(), sizeof text);
    std::memcpy(text, row.text.c_str(), row.text.size() + 1);
    EXPECT_EQ(WMSG::substituteWarningArgument(text, sizeof text, row.index, &row.value), row.result);
    EXPECT_EQ(std::string(text), row.expected);
}

// These lengths sit at the edge of the buffer: the rows accept a result of 100 characters plus
// terminator and refuse 101 ("z" followed by k100). k99 lends its first 98 characters, which with
// the two of "%1" make a text of 100.
const std::string k99(99, 'x');
const std::string k100(100, 'y');

// The index selects the placeholder: 2 with "B" turns "%1 from %2" into "%1 from B". A value is
// inserted as plain characters, so "%s%d" must never be used as a format.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultSubstitution,
    ::testing::Values(SubstitutionRow { "SignedInteger", "%1 Parameters Copied", 1, KVariant(int32_t(12)), 0,
                          "12 Parameters Copied" },
        SubstitutionRow { "NegativeInteger", "[%1]", 1, KVariant(int32_t(-7)), 0, "[-7]" },
        // An unsigned value is printed as signed 32 bits.
        SubstitutionRow { "UnsignedAsSigned", "[%1]", 1, KVariant(uint32_t(0xFFFFFFFFu)), 0, "[-1]" },
        SubstitutionRow { "Text", "%1 Parameters Copied", 1, KVariant("abc", 1023), 0, "abc Parameters Copied" },
        SubstitutionRow { "EmptyText", "a%1b", 1, KVariant("", 1023), 0, "ab" },
        SubstitutionRow { "FloatPrintsZero", "[%1]", 1, KVariant(2.5f), 0, "[0]" },
        SubstitutionRow { "EmptyValuePrintsZero", "[%1]", 1, KVariant(), 0, "[0]" },
        SubstitutionRow { "OnlyFirstOccurrence", "%1 and %1", 1, KVariant(int32_t(5)), 0, "5 and %1" },
        SubstitutionRow { "SecondPlaceholder", "%1 from %2", 2, KVariant("B", 1023), 0, "%1 from B" },
        SubstitutionRow {
            "TrailingPercentStays", "PZREC UPDATING ... %1%", 1, KVariant(int32_t(50)), 0, "PZREC UPDATING ... 50%" },
        SubstitutionRow { "FormatInValueStaysText", "%1!", 1, KVariant("%s%d", 1023), 0, "%s%d!" },
        SubstitutionRow {
            "MissingPlaceholder", "Permission Denied!", 1, KVariant(int32_t(1)), kFailed, "Permission Denied!" },
        SubstitutionRow { "WrongIndex", "%1 only", 2, KVariant(int32_t(1)), kFailed, "%1 only" },
        SubstitutionRow { "FillsCapacityExactly", "%1", 1, KVariant(k100.c_str(), 1023), 0, k100 },
        SubstitutionRow { "OneTooMany", "z%1", 1, KVariant(k100.c_str(), 1023), kFailed, "z%1" },
        SubstitutionRow {
            "GrowsToTheLimit", "%1" + k99.substr(0, 98), 1, KVariant("ab", 1023), 0, "ab" + k99.substr(0, 98) }),
    [](const ::testing::TestParamInfo<SubstitutionRow>& info) { return info.param.name; });

TEST(DefaultSubstitutionArguments, RefusesMissingPiecesAndUnterminatedText)
{
    char text[8] = "a%1";
    const KVariant value(int32_t(1));
    EXPECT_EQ(WMSG::substituteWarningArgument(nullptr, 8, 1, &value), kFailed);
    EXPECT_EQ(WMSG::substituteWarningArgument(text, 0, 1, &value), kFailed);
    EXPECT_EQ(WMSG::substituteWarningArgument(text, 8, 1, nullptr), kFailed);
    // The placeholder is present, so the missing terminator within three bytes is the only reason
    // left to refuse.
    char unterminated[3] = { '%', '1', 'x' };
    EXPECT_EQ(WMSG::substituteWarningArgument(unterminated, 3, 1, &value), kFailed);
    EXPECT_STREQ(text, "a%1");
}

struct CutRow {
    const char* name;
    std::string source;
    uint32_t capacity;
    std::string expected;
    bool cut;
};

class WarningTextCut : public ::testing::TestWithParam<CutRow> { };

TEST_P(WarningTextCut, NeverSplitsACharacter)
{
    const CutRow& row = GetParam();
    char buffer[16];
    // The filler exposes a missing terminator: # characters would then follow the copied text.
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_LE(row.capacity, sizeof buffer);
    EXPECT_EQ(WMSG::copyWarningText(buffer, row.capacity, row.source.c_str()), row.cut);
    EXPECT_EQ(std::string(buffer), row.expected);
}

// Capacity includes the terminator. With "ab" + E2 82 AC and capacity 5 there is room for four
// bytes, which end in E2 82; that character is incomplete, so both bytes go and "ab" remains.
INSTANTIATE_TEST_SUITE_P(Cases, WarningTextCut,
    ::testing::Values(CutRow { "Fits", "abc", 4, "abc", false }, CutRow { "Ascii", "abcdef", 4, "abc", true },
        // "a" + U+00E9 (C3 A9): two bytes of room would split it.
        CutRow { "TwoByteCharacter", "a\xC3\xA9", 3, "a", true },
        CutRow { "TwoByteCharacterFits", "a\xC3\xA9", 4, "a\xC3\xA9", false },
        // U+20AC (E2 82 AC) cut after one or two of its bytes.
        CutRow { "ThreeByteAfterLead", "ab\xE2\x82\xAC", 4, "ab", true },
        CutRow { "ThreeByteAfterTwo", "ab\xE2\x82\xAC", 5, "ab", true },
        // U+1F600 (F0 9F 98 80) cut after three of its bytes.
        CutRow { "FourByte", "a\xF0\x9F\x98\x80", 5, "a", true },
        // Stray continuation bytes are not a character: cut by bytes.
        CutRow { "StrayContinuations", "\x80\x80\x80\x80\x80\x80", 5, "\x80\x80\x80\x80", true }),
    [](const ::testing::TestParamInfo<CutRow>& info) { return info.param.name; });

TEST(WarningTextCutArguments, NullSourceGivesTheEmptyText)
{
    // The old content proves that the empty text was really written.
    char buffer[4] = "xyz";
    EXPECT_FALSE(WMSG::copyWarningText(buffer, sizeof buffer, nullptr));
    EXPECT_STREQ(buffer, "");
}

} // namespace
