/*
 * Checks a version table that turns texts such as "V1.05c" into packed numbers per index and
 * writes them back as text. The parameterised cases set one text in a new table and compare both
 * the result and the text read back. The other tests cover what a refused text leaves behind,
 * which indexes the defaults fill, and the dashes that an unset table gives as its texts.
 */
#include "ZephraCore/ZephraVersionTable.h"

#include <gtest/gtest.h>

#include <string>

using ZEPHRA::ZephraVersionTable;

namespace {

// Just the top bit set, so the value is negative as an int32_t; setVersion gives it for a refused
// text and for a bad index.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

struct VersionCase {
    int32_t index;
    const char* text; // null: the null text
    int32_t result;
    const char* shown; // getVersionString afterwards
};

class VersionText : public ::testing::TestWithParam<VersionCase> { };

TEST_P(VersionText, SetAndShow)
{
    const VersionCase& c = GetParam();
    // A new table per case: after a refusal a valid index still reads "------" as unset, while 15
    // and -1 read "ERROR!".
    ZephraVersionTable table;
    EXPECT_EQ(table.setVersion(c.index, c.text), c.result);
    std::string shown;
    table.getVersionString(c.index, shown);
    EXPECT_EQ(shown, c.shown);
}

// The minor number is padded to two digits, and a final "a" is not shown while "b", "c" and "z"
// are. The index matters too: "V1.12a" reads "V1.12" at 0 but "V1.1.2" at 8.
INSTANTIATE_TEST_SUITE_P(Texts, VersionText,
    ::testing::Values(VersionCase { 3, "v2.3", 0, "V2.03" }, VersionCase { 0, "V1.12a", 0, "V1.12" },
        VersionCase { 8, "V1.12a", 0, "V1.1.2" }, VersionCase { 0, "V1.05c", 0, "V1.05c" },
        VersionCase { 0, "R2.10B", 0, "R2.10b" }, VersionCase { 0, "V1.5", 0, "V1.05" },
        VersionCase { 0, "V255.99z", 0, "V255.99z" },
        // Wider than the six characters a seven-byte buffer would keep.
        VersionCase { 0, "V10.12a", 0, "V10.12" }, VersionCase { 0, "V10.12b", 0, "V10.12b" },
        VersionCase { 0, "V1.", 0, "V1.00" }, VersionCase { 0, "V1.2 ", 0, "V1.02" },
        VersionCase { 0, "V1.100a", kFailed, "------" }, VersionCase { 0, "V256.00", kFailed, "------" },
        VersionCase { 0, "V99999999999999999999.1", kFailed, "------" }, VersionCase { 0, "X1.00", kFailed, "------" },
        VersionCase { 0, "", kFailed, "------" }, VersionCase { 0, nullptr, kFailed, "------" },
        // No "." to find the minor number at: refused without reading past the text.
        VersionCase { 0, "V12", kFailed, "------" }, VersionCase { 0, "V", kFailed, "------" },
        VersionCase { 0, "V1234567890123456789012345678901.2", kFailed, "------" },
        VersionCase { 15, "V1.00", kFailed, "ERROR!" }, VersionCase { -1, "V1.00", kFailed, "ERROR!" }));

TEST(VersionTable, ARefusedTextKeepsThePreviousVersion)
{
    ZephraVersionTable table;
    ASSERT_EQ(table.setVersion(2, "V1.05a"), 0);
    const uint32_t before = table.getVersion(2);
    // One byte per part: 0x56 is 'V', then major 1, minor 5, and 0 for the letter "a".
    EXPECT_EQ(before, 0x56010500u);
    EXPECT_EQ(table.setVersion(2, "V1.100a"), kFailed);
    EXPECT_EQ(table.getVersion(2), before);
    // Index 15 is out of range and index 1 is unset, yet both read 0, so the number alone cannot
    // tell them apart.
    EXPECT_EQ(table.getVersion(15), 0u);
    EXPECT_EQ(table.getVersion(1), 0u);
}

TEST(VersionTable, Defaults)
{
    ZephraVersionTable table;
    EXPECT_EQ(table.setDefaults(), 0);
    // This list and the next together name each index from 0 to 14 once.
    for (int32_t index : { 0, 8, 10, 11, 12, 13, 14 })
        EXPECT_NE(table.getVersion(index), 0u) << index;
    for (int32_t index : { 1, 2, 3, 4, 5, 6, 7, 9 })
        EXPECT_EQ(table.getVersion(index), 0u) << index;
    std::string text;
    EXPECT_EQ(table.getVersionString(13, text), 0);
    EXPECT_EQ(text, "V1.00");
}

TEST(VersionTable, TextsReadAsDashes)
{
    const ZephraVersionTable table;
    EXPECT_EQ(table.getText(0), "-------");
    EXPECT_EQ(table.getText(1), "-------");
    EXPECT_EQ(table.getText(2), "-----");
    EXPECT_EQ(table.getText(3), "-------");
}

} // namespace
