#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "klib/Format.h"

namespace {

// Formats run-time formats so that rows may hold directives the compiler would warn about.
std::string formatNumber(const char* format, uint32_t value)
{
    char buffer[64];
    uint32_t written = 0;
    EXPECT_EQ(formatText(buffer, sizeof(buffer), &written, format, value), 0);
    EXPECT_EQ(written, std::strlen(buffer));
    return buffer;
}

std::string formatString(const char* format, const char* text)
{
    char buffer[64];
    EXPECT_EQ(formatText(buffer, sizeof(buffer), nullptr, format, text), 0);
    return buffer;
}

TEST(FormatTextTest, NumberDirectives)
{
    struct Row
    {
        const char* format;
        uint32_t value;
        const char* expected;
    };
    const Row rows[] = {
        {"%5d", static_cast<uint32_t>(-12), "  -12"},
        {"%05d", static_cast<uint32_t>(-12), "-0012"},
        {"%-5d|", 7, "7    |"},
        {"%+d", 0, "0"},
        {"%+d", 5, "+5"},
        {"%+05d", 5, "+0005"},
        {"%+-4d|", 5, "+5  |"},
        {"%08X", 0xBEEF, "0000BEEF"},
        {"%x", 0xBEEF, "beef"},
        {"%02x", 7, "07"},
        {"%d", 0x80000000, "-2147483648"},
        {"%d", 0x7FFFFFFF, "2147483647"},
        {"%u", 0xFFFFFFFF, "4294967295"},
        {"%+u", 5, "5"},  // unsigned and hexadecimal numbers carry no sign
        {"%+x", 10, "a"},
        {"%2d", 12345, "12345"},
        {"%c", 'A', "A"},
        {"%5c|", 'A', "A|"},  // width ignored for characters
        {"%q", 1, "q"},       // unknown conversion: the character is read again as text
        {"%ld", 1, "ld"},     // no length modifiers
        {"100%%", 0, "100%"},
        {"tail%", 0, "tail"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(formatNumber(row.format, row.value), row.expected) << row.format;
}

TEST(FormatTextTest, TextDirectives)
{
    EXPECT_EQ(formatString("%-23s|", "abc"), "abc" + std::string(20, ' ') + "|");
    EXPECT_EQ(formatString("%5s", "ab"), "   ab");
    EXPECT_EQ(formatString("%-3s|", "abcdef"), "abcdef|");  // never cut by the width
    EXPECT_EQ(formatString("[%s]", nullptr), "[]");
    EXPECT_EQ(formatString("[%3s]", nullptr), "[   ]");
}

TEST(FormatTextTest, SeveralArguments)
{
    char buffer[64];
    uint32_t written = 0;
    ASSERT_EQ(formatText(buffer, sizeof(buffer), &written, "%s=%d (%X%c)", "gain", -3, 0xABu, '!'), 0);
    EXPECT_STREQ(buffer, "gain=-3 (AB!)");
    EXPECT_EQ(written, 13u);
}

TEST(FormatTextTest, CutsIntoSmallBuffers)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    uint32_t written = 99;
    ASSERT_EQ(formatText(buffer, 4, &written, "%s", "abcdef"), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(buffer[4], '#');

    ASSERT_EQ(formatText(buffer, 4, &written, "%08d", 5), 0);
    EXPECT_STREQ(buffer, "000");
    const std::string hugeWidth = "ab%-" + std::string(10, '9') + "d|";
    ASSERT_EQ(formatText(buffer, 4, &written, hugeWidth.c_str(), 5), 0);
    EXPECT_STREQ(buffer, "ab5");
    ASSERT_EQ(formatText(buffer, 1, &written, "abc"), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(written, 0u);
}

TEST(FormatTextTest, RefusesMissingBufferOrFormat)
{
    char buffer[4];
    const char* noFormat = nullptr;
    EXPECT_EQ(formatText(nullptr, 4, nullptr, "x"), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(formatText(buffer, 0, nullptr, "x"), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(formatText(buffer, 4, nullptr, noFormat), static_cast<int32_t>(0x80000000));
}

} // namespace
