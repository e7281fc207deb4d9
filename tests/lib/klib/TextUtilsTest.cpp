/*
 * Pins down the edge cases of the character, text and memory helpers: what counts as a letter or
 * blank, who pays for the terminator, and which code a bad argument gets. Most tests run tables or
 * short call sequences on small literals, and copies go into a GuardedBuffer that reveals writes
 * past the usable size. Comparisons share one convention: 0 for equal, 1 when the first is greater
 * and 2 when it is smaller. Length limits do not share one, since some count the terminator and
 * some do not.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "klib/CharClass.h"
#include "klib/MemoryUtils.h"
#include "klib/TextUtils.h"

namespace {

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000003);
constexpr int32_t kNoTerminator = static_cast<int32_t>(0x80000004);
constexpr int32_t kCut = static_cast<int32_t>(0x80000005);
// The largest count, so in practice the terminator ends the text.
constexpr uint32_t kUnbounded = 0xFFFFFFFF;

TEST(CharClassTest, AsciiClassesIgnoreOtherBytes)
{
    struct Row
    {
        uint32_t c;
        bool alpha, blank, digit, lower, space;
    };
    // The odd rows sit next to a class boundary: '@' and '[' enclose the capitals, and 0x0E
    // follows '\r'. 0x161 is 'a' plus 0x100, which would pass as a letter if the value were
    // narrowed to a byte. Bytes such as 0xE9 and 0xA0 must not be classified by a Latin-1 table or
    // a locale.
    const Row rows[] = {
        {'a', true, false, false, true, false},   {'Z', true, false, false, false, false},
        {'5', false, false, true, false, false},  {' ', false, true, false, false, true},
        {'\t', false, true, false, false, true},  {'\n', false, false, false, false, true},
        {'\r', false, false, false, false, true}, {0x0E, false, false, false, false, false},
        {'@', false, false, false, false, false}, {'[', false, false, false, false, false},
        {0xE9, false, false, false, false, false}, {0xA0, false, false, false, false, false},
        {0x85, false, false, false, false, false}, {0x161, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(isAlpha(row.c), row.alpha) << row.c;
        EXPECT_EQ(isBlank(row.c), row.blank) << row.c;
        EXPECT_EQ(isDigit(row.c), row.digit) << row.c;
        EXPECT_EQ(isLower(row.c), row.lower) << row.c;
        EXPECT_EQ(isSpace(row.c), row.space) << row.c;
    }
    EXPECT_EQ(toLower('Q'), uint32_t{'q'});
    EXPECT_EQ(toUpper('q'), uint32_t{'Q'});
    EXPECT_EQ(toLower(0xC9), 0xC9u);
    // '{' comes right after 'z', so an upper bound that is one too high would change it.
    EXPECT_EQ(toUpper('{'), uint32_t{'{'});
}

// A destination with guard bytes after its usable size.
struct GuardedBuffer
{
    // The usable part is filled with '#' as well, so a missing terminator would show in the text
    // comparison. The usable size must not exceed the 32 bytes.
    explicit GuardedBuffer(size_t usable) : size(usable) { std::memset(bytes, '#', sizeof(bytes)); }
    bool guardIntact() const
    {
        for (size_t i = size; i < sizeof(bytes); ++i) {
            if (bytes[i] != '#')
                return false;
        }
        return true;
    }
    char bytes[32];
    size_t size;
};

TEST(StringCopyTest, CutsAndAlwaysTerminates)
{
    GuardedBuffer cut(4);
    // The size counts the terminator: 4 bytes hold "abc" and the NUL.
    EXPECT_EQ(stringCopy(cut.bytes, 4, "abcdef"), kCut);
    EXPECT_STREQ(cut.bytes, "abc");
    EXPECT_TRUE(cut.guardIntact());

    GuardedBuffer fits(4);
    EXPECT_EQ(stringCopy(fits.bytes, 4, "abc"), 0);
    EXPECT_STREQ(fits.bytes, "abc");

    // Not even the terminator fits into 0 bytes, so this is a bad argument and not a cut.
    EXPECT_EQ(stringCopy(fits.bytes, 0, "abc"), kBadArgument);
    EXPECT_EQ(stringCopy(nullptr, 4, "abc"), kBadArgument);
    EXPECT_EQ(stringCopy(fits.bytes, 4, nullptr), kBadArgument);
}

TEST(StringCopyTest, CopyNWritesCountPlusTerminator)
{
    GuardedBuffer full(4);
    // The count leaves out the terminator, so a count of 3 needs 4 bytes in the destination.
    EXPECT_EQ(stringCopyN(full.bytes, "abcdef", 3), kTextCut);
    EXPECT_STREQ(full.bytes, "abc");
    EXPECT_TRUE(full.guardIntact());

    GuardedBuffer exact(4);
    // "abc" fits completely, yet the code is the same as for a real cut. A caller cannot use it to
    // tell whether text was lost.
    EXPECT_EQ(copyStringN(exact.bytes, "abc", 3), kTextCut);  // the count was reached
    EXPECT_STREQ(exact.bytes, "abc");

    GuardedBuffer shorter(4);
    // The shorter text ends before the count, which is what earns the 0. The three copy functions
    // used here follow the same rule.
    EXPECT_EQ(copyText(shorter.bytes, "ab", 3), 0);
    EXPECT_STREQ(shorter.bytes, "ab");

    EXPECT_EQ(stringCopyN(shorter.bytes, "ab", 0), kBadArgument);
    EXPECT_EQ(stringCopyN(nullptr, "ab", 3), kBadArgument);
}

TEST(StringLengthTest, BoundedByMaximum)
{
    EXPECT_EQ(stringLength("abcdef", 3), 3u);
    EXPECT_EQ(stringLength("ab", 3), 2u);
    // This variant has no error code: a null text and an empty one both give 0.
    EXPECT_EQ(stringLength(nullptr, 3), 0u);

    struct Row
    {
        const char* text;
        uint32_t maximum;
        uint32_t length;
        int32_t result;
    };
    // The maximum leaves out the terminator: "abc" with 3 succeeds because the NUL at index 3 is
    // still looked at. The buffer must therefore be readable for one byte more than the maximum.
    // "abcd" with 3 finds a 'd' there and fails.
    const Row rows[] = {{"abc", 3, 3, 0},          {"abcd", 3, 3, kNoTerminator},
                        {"", 0, 0, 0},             {"a", 0, 0, kNoTerminator},
                        {"abc", kUnbounded, 3, 0}, {nullptr, 3, 0, kBadArgument}};
    for (const Row& row : rows) {
        // The marker shows that the length is written on failure too: 3 for "abcd", 0 for the null
        // text.
        uint32_t length = 99;
        EXPECT_EQ(getStringLength(row.text, row.maximum, &length), row.result) << row.maximum;
        EXPECT_EQ(length, row.length) << row.maximum;
    }
    EXPECT_EQ(getStringLength("abc", 3, nullptr), kBadArgument);

    uint32_t length = 99;
    // Here the limit is the buffer size with the terminator included, so "abc" needs 4.
    EXPECT_EQ(getStringLengthInBuffer("abc", 4, &length), 0);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(getStringLengthInBuffer("abc", 3, &length), kNoTerminator);
    EXPECT_EQ(length, 3u);
}

TEST(FindCharTest, StopsAtCountAndTerminator)
{
    const char* text = "abc";
    const char* position = text;
    EXPECT_EQ(findChar(text, 'b', 3, &position), 0);
    EXPECT_EQ(position, text + 1);
    // The terminator can be searched for, but it uses up one of the counted characters, so it is
    // found with 4 and missed with 3.
    EXPECT_EQ(findChar(text, '\0', 4, &position), 0);
    EXPECT_EQ(position, text + 3);
    EXPECT_EQ(findChar(text, '\0', 3, &position), kNoTerminator);
    EXPECT_EQ(position, nullptr);
    // The 'c' lies within the count, but the search ends at the NUL before it.
    EXPECT_EQ(findChar("a\0c", 'c', 3, &position), kNoTerminator);
    EXPECT_EQ(findChar(text, 'c', 2, &position), kNoTerminator);

    // Set to a valid place again, so the null found afterwards must have been written by the
    // failing call.
    position = text;
    EXPECT_EQ(findChar(nullptr, 'a', 3, &position), kBadArgument);
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(findChar(text, 'a', 0, &position), kBadArgument);
    EXPECT_EQ(findChar(text, 'a', 3, nullptr), kBadArgument);
}

TEST(CompareStringTest, Table)
{
    struct Row
    {
        const char* first;
        const char* second;
        uint32_t count;
        int32_t result;
    };
    // When one text is a prefix of the other, its terminator compares as the smaller character, so
    // "ab" against "abc" gives 2. Byte 0x80 is -128 as a signed character and sorts below 'a'.
    // Text behind a common NUL is ignored, and a count of 0 is a bad argument, not equality.
    const Row rows[] = {
        {"abc", "abd", 3, 2},          {"abc", "abd", 2, 0},       {"abd", "abc", 3, 1},
        {"ab", "abc", kUnbounded, 2},  {"abc", "ab", kUnbounded, 1}, {"abc", "abc", kUnbounded, 0},
        {"\x80", "a", 1, 2},  // characters compare as signed bytes
        {"abc\0x", "abc\0y", 5, 0}, {nullptr, "a", 1, kBadArgument}, {"a", "a", 0, kBadArgument},
    };
    for (const Row& row : rows)
        EXPECT_EQ(compareString(row.first, row.second, row.count), row.result)
            << (row.first ? row.first : "null") << " / " << row.second << " / " << row.count;
}

TEST(MemoryTest, ConstantTimeEqualityOfBytesAndTexts)
{
    const uint8_t digest[] = {0x10, 0x20, 0x30, 0x40};
    const uint8_t lastDiffers[] = {0x10, 0x20, 0x30, 0x41};
    EXPECT_TRUE(equalInConstantTime(digest, digest, 4));
    EXPECT_FALSE(equalInConstantTime(digest, lastDiffers, 4));
    // The length leaves out the last byte, the one that differs.
    EXPECT_TRUE(equalInConstantTime(digest, lastDiffers, 3));
    EXPECT_TRUE(equalInConstantTime(digest, lastDiffers, 0));
    EXPECT_FALSE(equalInConstantTime(nullptr, digest, 0)) << "a missing secret never matches";

    struct Row {
        const char* first;
        const char* second;
        bool equal;
    };
    // Unequal lengths are tried both ways round, so neither text may be taken as a mere prefix of
    // the other. Two empty texts match, but a null never matches an empty one.
    const Row rows[] = {
        {"bWFkZS11cC1kaWdlc3Q=", "bWFkZS11cC1kaWdlc3Q=", true},
        {"bWFkZS11cC1kaWdlc3Q=", "bWFkZS11cC1kaWdlc3R=", false},
        {"abc", "abcd", false},
        {"abcd", "abc", false},
        {"", "", true},
        {"", "a", false},
        {nullptr, "", false},
        {"", nullptr, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(textEqualInConstantTime(row.first, row.second), row.equal)
            << (row.first ? row.first : "null") << " / " << (row.second ? row.second : "null");
}

TEST(MemoryTest, CompareCopyFill)
{
    const uint8_t base[] = {1, 2, 3};
    const uint8_t greater[] = {1, 2, 0xFF};
    EXPECT_EQ(compareMemory(base, greater, 3), 2);
    // 0xFF counts as 255 and is greater than 3; as a signed byte it would be -1 and the result
    // would turn round.
    EXPECT_EQ(compareMemory(greater, base, 3), 1);  // unsigned bytes
    EXPECT_EQ(compareMemory(base, greater, 2), 0);
    // Comparing 0 bytes gives equality, whereas filling 0 bytes is refused further down.
    EXPECT_EQ(compareMemory(base, greater, 0), 0);
    EXPECT_EQ(compareMemory(nullptr, base, 1), kBadArgument);

    uint8_t target[3] = {};
    EXPECT_EQ(copyMemory(target, base, 3), 0);
    EXPECT_EQ(compareMemory(target, base, 3), 0);
    EXPECT_EQ(copyMemory(target, nullptr, 3), kBadArgument);

    EXPECT_EQ(fillMemory(target, 0x5A, 2), 0);
    EXPECT_EQ(target[0], 0x5A);
    EXPECT_EQ(target[1], 0x5A);
    // The third byte still holds the 3 copied earlier, so neither the refused copy nor the
    // two-byte fill touched it.
    EXPECT_EQ(target[2], 3);
    EXPECT_EQ(fillMemory(target, 0, 0), kBadArgument);
    EXPECT_EQ(fillMemory(nullptr, 0, 1), kBadArgument);
}

} // namespace
