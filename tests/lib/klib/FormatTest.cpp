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
        {"%.3d", 5, "005"},  // a precision is the least number of digits
        {"%.3d", static_cast<uint32_t>(-5), "-005"},
        {"%+.2d", 5, "+05"},
        {"%5.3d|", 5, "  005|"},
        {"%-5.3d|", 5, "005  |"},
        {"%05.3d|", 5, "  005|"},  // "0" is ignored beside a precision
        {"%.3X", 0xA, "00A"},
        {"%.2u", 1234, "1234"},
        {"[%.0d]", 0, "[]"},  // precision 0: no digit for 0
        {"[%.d]", 0, "[]"},   // "." alone is precision 0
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
    struct Row
    {
        const char* format;
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        {"%-23s|", "abc", "abc                    |"},
        {"%5s", "ab", "   ab"},
        {"%-3s|", "abcdef", "abcdef|"},  // never cut by the width
        {"[%s]", nullptr, "[]"},
        {"[%3s]", nullptr, "[   ]"},
        {"%.4s", "MMIXtail", "MMIX"},  // a precision cuts the text
        {"%5.2s|", "abc", "   ab|"},
        {"%-5.2s|", "abc", "ab   |"},
        {"[%.10s]", "abc", "[abc]"},  // longer than the text
        {"[%.0s]", "abc", "[]"},
        {"[%.s]", "abc", "[]"},
        {"[%4.3s]", nullptr, "[    ]"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(formatString(row.format, row.text), row.expected) << row.format;
}

TEST(FormatTextTest, PrecisionFromTheArgumentsAndUnterminatedTexts)
{
    char buffer[64];
    // The fault this guards: a precision read as a conversion shifted every later argument.
    const char tag[4] = { 'M', 'M', 'I', 'X' };  // no terminator: nothing past the precision is read
    ASSERT_EQ(formatText(buffer, sizeof(buffer), nullptr, "tag %.4s, length %u", tag, 71u), 0);
    EXPECT_STREQ(buffer, "tag MMIX, length 71");
    ASSERT_EQ(formatText(buffer, sizeof(buffer), nullptr, "%.*s|%d", 3, "abcdef", -1), 0);
    EXPECT_STREQ(buffer, "abc|-1");
    ASSERT_EQ(formatText(buffer, sizeof(buffer), nullptr, "%.*s|%.*d", -1, "abcdef", 4, 7), 0);
    EXPECT_STREQ(buffer, "abcdef|0007");  // a negative precision counts as none
    ASSERT_EQ(formatText(buffer, sizeof(buffer), nullptr, "%6.*s|", 2, tag), 0);
    EXPECT_STREQ(buffer, "    MM|");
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
    // with an argument: a lone text as the format reads as printing untrusted text
    EXPECT_EQ(formatText(buffer, 4, nullptr, noFormat, 1), static_cast<int32_t>(0x80000000));
}

TEST(DecimalTextTest, DigitsAndSignsAsPrintfWritesThem)
{
    struct Row
    {
        int64_t value;
        const char* text;
    };
    const Row rows[] = {
        {0, "0"},
        {-1, "-1"},
        {-1000, "-1000"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const Row& row : rows) {
        char buffer[kDecimalTextRoom];
        EXPECT_EQ(std::string(buffer, writeDecimal(buffer, row.value)), row.text);
    }
    char buffer[kDecimalTextRoom];
    EXPECT_EQ(std::string(buffer, writeDigits(buffer, 5, 2)), "05");
    EXPECT_EQ(std::string(buffer, writeDigits(buffer, 123, 2)), "123");
    EXPECT_EQ(std::string(buffer, writeDigits(buffer, UINT64_MAX, 20)), "18446744073709551615");
}

} // namespace
