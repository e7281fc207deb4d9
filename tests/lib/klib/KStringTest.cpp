/*
 * Tests a string of code points with fixed capacity and its conversions from and to ASCII, UTF-8
 * and 16-bit units. Running out of room is treated in two ways: the copy functions cut silently
 * and return 0, while appending, assigning and converting out keep what fits and report it.
 * Comparisons run from a start position and need the string, or the token in it that a NUL ends,
 * to finish together with the text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "klib/KString.h"

namespace {

using KLIB::KUnicode;
using String = KLIB::KString<KUnicode>;

// Returned when the target is too small; whatever fitted has been stored by then.
constexpr int32_t kTooLong = static_cast<int32_t>(0x80000002);
// Returned for a null pointer, be it the source text or the target buffer.
constexpr int32_t kMissing = static_cast<int32_t>(0x80000003);
constexpr int32_t kNothingToCopy = static_cast<int32_t>(0x80000005);

std::vector<uint32_t> codePoints(const String& string)
{
    std::vector<uint32_t> points;
    for (const KUnicode& character : string)
        points.push_back(character.getCodePoint());
    return points;
}

// The capacity must cover the number of points, or append() fails the expectation. Appending one
// by one also lets in code points that the ASCII copy would replace.
String fromCodePoints(std::initializer_list<uint32_t> points, uint32_t capacity = 16)
{
    String string(capacity, "UnicodeString");
    for (uint32_t point : points)
        EXPECT_EQ(string.append(KUnicode(point)), 0);
    return string;
}

TEST(KStringTest, CopiesKeepAtMostTheCapacityWithoutAnError)
{
    String string(4, "UnicodeString");
    EXPECT_EQ(string.copyFromAscii("abcdef"), 0);
    EXPECT_EQ(codePoints(string), (std::vector<uint32_t>{'a', 'b', 'c', 'd'}));
    // 0xE9 is no ASCII byte and is stored as U+FFFD. The four earlier characters are gone, as a
    // copy replaces the content.
    EXPECT_EQ(string.copyFromAscii("x\xE9"), 0);
    EXPECT_EQ(codePoints(string), (std::vector<uint32_t>{'x', 0xFFFD}));

    const String longer = fromCodePoints({'1', '2', '3', '4', '5', '6'});
    EXPECT_EQ(string.copyFrom(longer), 0);
    EXPECT_EQ(codePoints(string), (std::vector<uint32_t>{'1', '2', '3', '4'}));
    // Copying from a string of capacity 16 leaves the target at its own 4; copy construction below
    // takes over the capacity of the source.
    EXPECT_EQ(string.capacity(), 4u);

    EXPECT_EQ(string.copyFromAscii(nullptr), kMissing);
    // A null source is an error and still empties the string, so the old text cannot be kept by
    // ignoring the result.
    EXPECT_TRUE(string.isEmpty());
}

TEST(KStringTest, CopyConstructionKeepsTheSourceCapacity)
{
    const String source = fromCodePoints({'a', 'b'}, 64);
    String copy(source);
    EXPECT_EQ(copy.capacity(), 64u);
    EXPECT_EQ(codePoints(copy), (std::vector<uint32_t>{'a', 'b'}));
}

TEST(KStringTest, AppendingBytesPastTheCapacityReportsFull)
{
    String string(3, "UnicodeString");
    EXPECT_EQ(string.appendAscii("ab"), 0);
    // A partial success: "c" fills the last place and "d" is lost.
    EXPECT_EQ(string.appendAscii("cd"), kTooLong);
    EXPECT_EQ(codePoints(string), (std::vector<uint32_t>{'a', 'b', 'c'}));
    EXPECT_EQ(string.appendAscii(nullptr), kMissing);
}

TEST(KStringTest, Utf8Assignment)
{
    String string(3, "UnicodeString");
    // The literal is split because "a" is a hex digit and would otherwise become part of the \xAC
    // escape. The length is only an upper bound; the NUL ends the text.
    EXPECT_EQ(string.assignUtf8("\xE2\x82\xAC" "a", 0xFFFFFFFF), 0);
    EXPECT_EQ(codePoints(string), (std::vector<uint32_t>{0x20AC, 'a'}));
    EXPECT_EQ(string.assignUtf8("\xC0\x80z", 3), 0);  // lenient: malformed bytes read as U+FFFD
    // Checks just the last character, which leaves open how many U+FFFD the two bad bytes give.
    EXPECT_EQ(codePoints(string).back(), uint32_t('z'));
    EXPECT_EQ(string.assignUtf8("abcd", 4), kTooLong);
    EXPECT_EQ(codePoints(string), (std::vector<uint32_t>{'a', 'b', 'c'}));
    // The NUL ends the text before the given length of 5 is reached.
    EXPECT_EQ(string.assignUtf8("ab\0cd", 5), 0);
    EXPECT_EQ(codePoints(string), (std::vector<uint32_t>{'a', 'b'}));
    EXPECT_EQ(string.assignUtf8("\xE2\x82", 2), 0);  // a cut sequence does not stall
    EXPECT_EQ(string.assignUtf8(nullptr, 3), kMissing);
    EXPECT_TRUE(string.isEmpty());
}

TEST(KStringTest, WideAssignmentJoinsSurrogatePairs)
{
    String string(3, "UnicodeString");
    // The pair joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, while the second low unit,
    // 0xDC00, has no partner and is kept as it is. Four units thus fit into a capacity of 3, which
    // counts code points.
    const uint16_t text[] = {'A', 0xD83D, 0xDE00, 0xDC00, 0};
    EXPECT_EQ(string.assignWide(text, String::kUntilNul), 0);
    EXPECT_EQ(codePoints(string), (std::vector<uint32_t>{'A', 0x1F600, 0xDC00}));
    EXPECT_EQ(string.assignWide(text, 2), 0);  // a pair cut by the count stays a lone unit
    EXPECT_EQ(codePoints(string), (std::vector<uint32_t>{'A', 0xD83D}));
    const uint16_t four[] = {'1', '2', '3', '4', 0};
    EXPECT_EQ(string.assignWide(four, String::kUntilNul), kTooLong);
    EXPECT_EQ(string.size(), 3u);
}

TEST(KStringTest, ConversionsToBytes)
{
    const String string = fromCodePoints({'a', 0xE9, 0x20AC});
    char buffer[8];
    uint32_t written = 0;
    EXPECT_EQ(string.toAscii(buffer, sizeof(buffer), '?', &written), 0);
    // Each code point outside ASCII becomes one '?', however many bytes it would need in UTF-8.
    // The written count leaves out the NUL.
    EXPECT_STREQ(buffer, "a??");
    EXPECT_EQ(written, 3u);
    // Room for 2 bytes means one character and the NUL.
    EXPECT_EQ(string.toAscii(buffer, 2, '?', &written), kTooLong);
    EXPECT_STREQ(buffer, "a");
    EXPECT_EQ(string.toAscii(nullptr, 2, '?'), kMissing);

    EXPECT_EQ(string.toUtf8(buffer, sizeof(buffer), &written), 0);
    EXPECT_EQ(std::string(buffer), "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(written, 6u);
    // "a" and the two bytes of U+00E9 take 3, and three more plus the NUL would need 7. The last
    // character is left out whole instead of being split.
    EXPECT_EQ(string.toUtf8(buffer, 5, &written), kTooLong);  // the euro sign no longer fits
    EXPECT_EQ(std::string(buffer), "a\xC3\xA9");
}

TEST(KStringTest, CopyToWide)
{
    const String string = fromCodePoints({'A', 0x1F600});
    struct Row {
        const char* name;
        uint32_t room;
        int32_t result;
        std::vector<uint16_t> units;  // with the NUL
    };
    // Room 3 would hold "A" and the pair but not the NUL, so the pair is dropped whole and two
    // units are written.
    const Row rows[] = {
        {"everything fits", 4, 0, {'A', 0xD83D, 0xDE00, 0}},
        {"a pair that no longer fits ends the copy", 3, kTooLong, {'A', 0}},
        {"only the NUL", 1, kTooLong, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The filler differs from each expected unit, so a place that was not written cannot pass
        // for a NUL.
        std::vector<uint16_t> buffer(row.room, 0xEEEE);
        uint32_t count = 99;
        EXPECT_EQ(String::copyToWide(string, buffer.data(), row.room, &count), row.result);
        EXPECT_EQ(count, row.units.size() - 1);
        EXPECT_EQ(std::vector<uint16_t>(buffer.begin(), buffer.begin() + row.units.size()), row.units);
    }

    uint16_t untouched[2] = {0xEEEE, 0xEEEE};
    const String empty(4, "UnicodeString");
    // With nothing to copy or nowhere to put it, not even a NUL is written. A caller must check
    // the result before reading the buffer.
    EXPECT_EQ(String::copyToWide(empty, untouched, 2, nullptr), kNothingToCopy);
    EXPECT_EQ(untouched[0], 0xEEEE);
    EXPECT_EQ(String::copyToWide(string, nullptr, 2, nullptr), kNothingToCopy);
    EXPECT_EQ(String::copyToWide(string, untouched, 0, nullptr), kNothingToCopy);
    EXPECT_EQ(untouched[0], 0xEEEE);
}

struct CompareRow
{
    const char* name;
    std::vector<uint32_t> string;
    // Position in the string where the comparison begins; it may equal the size, but not exceed
    // it.
    uint32_t start;
    const char* text;
    // 1 ignores case; 0 and 2 both compare exactly.
    int32_t mode;
    bool equal;
};

TEST(KStringTest, ComparisonsNeedTheStringToEndWithTheText)
{
    const CompareRow rows[] = {
        {"equal", {'O', 'K'}, 0, "OK", 0, true},
        {"string goes on", {'O', 'K', 'm'}, 0, "OK", 0, false},
        {"a NUL ends the string's token", {'O', 'K', 0, 'x'}, 0, "OK", 0, true},
        {"string ends first", {'O'}, 0, "OK", 0, false},
        {"case differs", {'o', 'k'}, 0, "OK", 0, false},
        {"mode 1 lowers both sides", {'o', 'K'}, 0, "Ok", 1, true},
        {"mode 2 is exact", {'o', 'k'}, 0, "OK", 2, false},
        {"from a position", {'a', 0, 'b', 'c'}, 2, "bc", 0, true},
        {"position at the end, empty text", {'a'}, 1, "", 0, true},
        {"position beyond the string", {'a'}, 2, "", 0, false},
        {"null text", {'a'}, 0, nullptr, 0, false},
    };
    for (const CompareRow& row : rows) {
        SCOPED_TRACE(row.name);
        String string(8, "UnicodeString");
        // Appending point by point is what gets a NUL into the middle of the string.
        for (uint32_t point : row.string)
            ASSERT_EQ(string.append(KUnicode(point)), 0);
        EXPECT_EQ(string.equalsAscii(row.start, row.text, row.mode), row.equal);
        // Takes a bool for ignoring case, so modes 0 and 2 both map to false.
        EXPECT_EQ(String::equalsText(string, row.start, row.text, row.mode == 1), row.equal);
        // The steps below build a std::string from the text, which must not be null.
        if (row.text == nullptr)
            continue;
        String other(8, "UnicodeString");
        EXPECT_EQ(other.copyFromAscii(row.text), 0);
        EXPECT_EQ(string.equalsString(row.start, other, row.mode), row.equal);
        // The texts are ASCII, so each char widens to one unit; the NUL has to be added by hand.
        std::vector<uint16_t> wide(row.text, row.text + std::string(row.text).size());
        wide.push_back(0);
        EXPECT_EQ(string.equalsWide(row.start, wide.data(), row.mode), row.equal);
    }
}

TEST(KStringTest, WideComparisonJoinsPairs)
{
    // Two code points face three units, so the comparison must join the pair before it compares.
    // The second text differs in the low unit alone, which gives U+1F601.
    const String string = fromCodePoints({'x', 0x1F600});
    const uint16_t pair[] = {'x', 0xD83D, 0xDE00, 0};
    const uint16_t other[] = {'x', 0xD83D, 0xDE01, 0};
    EXPECT_TRUE(string.equalsWide(0, pair, 0));
    EXPECT_FALSE(string.equalsWide(0, other, 0));
    EXPECT_FALSE(string.equalsWide(0, nullptr, 0));
}

} // namespace
