/*
 * Packs version parts into a 32-bit word, prints and parses such words, and checks that bad parts
 * and bad words are refused. From the top, the bytes are 'V' (0x56) or 'R' (0x52), the major
 * number, minor times ten plus patch, and the index of the letter.
 */
#include <gtest/gtest.h>

#include <string>

#include "klib/VersionWord.h"

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

// The longest text in the table, "V255.99z", needs 9 bytes with its terminator, so nothing is cut
// here.
std::string formatted(uint32_t word)
{
    char buffer[16];
    formatVersionWord(buffer, sizeof(buffer), word);
    return buffer;
}

TEST(VersionWordTest, MakesAndFormats)
{
    struct Row
    {
        uint32_t release, major, minor, patch;
        char letter;
        uint32_t word;
        const char* text;
    };
    // For 1.23c the third byte is 2 * 10 + 3 = 23 = 0x17 and the last is 2 for 'c', whatever the
    // case of the letter.
    const Row rows[] = {
        {1, 1, 2, 3, 'a', 0x56011700, "V1.23"},  // letter index 0 prints no letter
        {1, 1, 2, 3, 'c', 0x56011702, "V1.23c"},
        {1, 1, 2, 3, 'C', 0x56011702, "V1.23c"},
        {0, 1, 2, 3, 'a', 0x52011700, "R1.23"},
        {1, 255, 9, 9, 'z', 0x56FF6319, "V255.99z"},
        {0, 0, 0, 0, 'a', 0x52000000, "R0.00"},
    };
    for (const Row& row : rows) {
        uint32_t word = 0;
        ASSERT_EQ(makeVersionWord(&word, row.release, row.major, row.minor, row.patch, row.letter), 0) << row.text;
        EXPECT_EQ(word, row.word) << row.text;
        EXPECT_EQ(formatted(word), row.text);
    }
}

TEST(VersionWordTest, RefusesPartsOutOfRange)
{
    struct Row
    {
        uint32_t release, major, minor, patch;
        char letter;
    };
    // Each row breaks one part and keeps the others valid.
    const Row rows[] = {{2, 1, 2, 3, 'a'}, {1, 256, 2, 3, 'a'}, {1, 1, 10, 3, 'a'},
                        {1, 1, 2, 10, 'a'}, {1, 1, 2, 3, '1'},  {1, 1, 2, 3, '\0'}};
    for (const Row& row : rows) {
        uint32_t word = 0xDEADBEEF;
        EXPECT_EQ(makeVersionWord(&word, row.release, row.major, row.minor, row.patch, row.letter), kFailure);
        // A refused call clears the word, so the marker must not survive.
        EXPECT_EQ(word, 0u);
    }
}

TEST(VersionWordTest, InvalidWordsPrintPlaceholder)
{
    for (uint32_t word : {0x12345678u, 0x56016400u /* minor-patch 100 */, 0x5201001Au /* letter 26 */, 0u}) {
        char buffer[16];
        EXPECT_EQ(formatVersionWord(buffer, sizeof(buffer), word), kFailure);
        EXPECT_STREQ(buffer, "V?.???");
        // Null outputs are allowed, so this failure comes from the word itself.
        EXPECT_EQ(parseVersionWord(nullptr, nullptr, nullptr, nullptr, nullptr, word), kFailure);
    }
}

TEST(VersionWordTest, ParsesEveryPart)
{
    uint32_t release = 9, major = 9, minor = 9, patch = 9;
    char letter = '?';
    // 0x0F is 15, which splits into minor 1 and patch 5, and letter index 4 is 'e'.
    ASSERT_EQ(parseVersionWord(&release, &major, &minor, &patch, &letter, 0x52070F04), 0);
    EXPECT_EQ(release, 0u);
    EXPECT_EQ(major, 7u);
    EXPECT_EQ(minor, 1u);
    EXPECT_EQ(patch, 5u);
    EXPECT_EQ(letter, 'e');
    EXPECT_EQ(parseVersionWord(nullptr, &major, nullptr, nullptr, nullptr, 0x56030000), 0);
    EXPECT_EQ(major, 3u);
}

TEST(VersionWordTest, FormatCutsToTheBuffer)
{
    char buffer[4];
    // A cut text still counts as success, unlike an invalid word.
    EXPECT_EQ(formatVersionWord(buffer, sizeof(buffer), 0x56011702), 0);
    EXPECT_STREQ(buffer, "V1.");
}

} // namespace
