/*
 * Checks the item table in three passes: rules that hold across all rows, exact column values for
 * chosen rows, and the identity of the expression object a row points at. Rows are found by their
 * position, which must equal the index stored in them, and categories occupy consecutive index
 * ranges. Adding, moving or resizing an item therefore affects the range bounds, the expected ids
 * and the export size here together. Two small helpers turn names and variants into strings, so
 * that the expected rows can be written as plain literals.
 */
#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dStatisticsExportDataTable.h"
#include "uiexpressions/DanteClockMuteEnumExpression.h"
#include "uiexpressions/DanteClockSyncEnumExpression.h"
#include "uiexpressions/DefaultExpression.h"
#include "uiexpressions/EnumExpressions.h"
#include "uiexpressions/SharedExpressions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace R2D;

namespace {

// Keeps only the low byte of each character, which is enough for ASCII names. The text must be
// non-null and end with a zero.
std::string narrow(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

// The # keeps the integer 0 apart from the text "0". Integers are shown signed, so an unsigned
// limit with all 32 bits set appears as #-1, as in the maximum of item 125.
std::string textOf(const KVariant& value)
{
    return value.getType() == KVariant::TypeString ? value.getString() : "#" + std::to_string(value.getInteger());
}

TEST(R2dItemTable, InvariantsHoldForEveryRow)
{
    const R2dItemInfo* table = r2dItemTable();
    // Category c covers the indexes from firstOf[c] up to, but not including, firstOf[c + 1]. The
    // sixth entry, 161, closes the last range.
    const uint32_t firstOf[] = {0, 18, 27, 65, 121, 161};
    const char* categoryWord[] = {":Profile/", ":DevStatus/", ":Mon/", ":Fault/", ":Stats/"};
    const uint32_t idBase[] = {1, 10001, 20001, 30001, 40001};
    std::set<uint32_t> ids;
    uint32_t exportBytes = 0;
    for (uint32_t index = 0; index < kR2dItemCount; ++index) {
        const R2dItemInfo& item = table[index];
        SCOPED_TRACE(index);
        EXPECT_EQ(item.index, index);
        // Fatal because the category indexes the arrays below; 5 would already read past the end
        // of firstOf.
        ASSERT_LT(item.category, 5u);
        EXPECT_GE(index, firstOf[item.category]);
        EXPECT_LT(index, firstOf[item.category + 1]);
        const std::string name = narrow(item.name);
        // These nine rows have empty names. Rows 111 to 118 still carry ids of their own; only 125
        // has id 0.
        const bool reserved = (index >= 111 && index <= 118) || index == 125;
        EXPECT_EQ(name.empty(), reserved);
        if (!reserved) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(name.rfind("R2D", 0), 0u);
            EXPECT_NE(name.find(categoryWord[item.category]), std::string::npos);
        }
        if (index == 125) {
            EXPECT_EQ(item.id, 0u);
        } else {
            EXPECT_GE(item.id, idBase[item.category]);
            // An id lies in its category's block but isn't always base plus offset. Fault item 75
            // has 30001 + 10 = 30011, whereas item 126 has 40005 and not 40006, because item 125
            // takes no id.
            EXPECT_LT(item.id, idBase[item.category] + (firstOf[item.category + 1] - firstOf[item.category]));
            EXPECT_TRUE(ids.insert(item.id).second);
        }
        // Flag bits 0x08 and 0x20 must be set or cleared together: item 75 has 0x28 and item 95
        // has neither.
        EXPECT_EQ((item.flags & 0x08) != 0, (item.flags & 0x20) != 0);
        EXPECT_LE(item.statisticsSlot, kR2dNoStatisticsSlot);
        EXPECT_EQ(item.sensorColumns != 0, item.category == R2dCategoryMon);
        EXPECT_EQ(item.display[1], 0u);
        EXPECT_EQ(item.display[2], 1u);
        if (item.valueType == R2dValueText) {
            EXPECT_EQ(item.display[0], 3u);
            EXPECT_EQ(item.defaultValue.getType(), uint32_t(KVariant::TypeString));
        }
        ASSERT_NE(item.expression, nullptr);
        // Comparing addresses shows that the lookup returns the table's own row, not a copy.
        EXPECT_EQ(findR2dItem(index), &item);
        // Sums the exported cells at four bytes each: item 151 with 43 rows adds 172, item 126
        // with four columns adds 16. Item 125 has the 0x40 flag too but is left out. The total
        // must match the export table's block size, so a change to the flag or dimensions of such
        // an item changes the image layout.
        if ((item.flags & 0x40) != 0 && item.category == R2dCategoryStats && index != 125)
            exportBytes += item.rows * item.columns * 4;
    }
    // 161 rows less the one without an id.
    EXPECT_EQ(ids.size(), 160u);
    EXPECT_EQ(findR2dItem(kR2dItemCount), nullptr);
    EXPECT_EQ(exportBytes, 356u);
    EXPECT_EQ(R2dStatisticsExportDataTable().blockDataSize(0), 356u);
}

// One expected table row. The limits and the default are written in the form textOf produces,
// since their type varies from item to item.
struct RowCase {
    uint32_t index;
    const char* name;
    uint32_t id, rows, columns, latch, type;
    const char* minimum;
    const char* maximum;
    const char* defaultValue;
    const char* unit;
    uint32_t format, scale, flags, slot, sensorColumns;
};

class R2dItemRow : public testing::TestWithParam<RowCase> {};

TEST_P(R2dItemRow, MatchesEveryColumn)
{
    const RowCase& want = GetParam();
    // The lookup result is dereferenced unchecked, so a listed index must be below kR2dItemCount.
    const R2dItemInfo& item = *findR2dItem(want.index);
    EXPECT_EQ(narrow(item.name), want.name);
    EXPECT_EQ(item.id, want.id);
    EXPECT_EQ(item.rows, want.rows);
    EXPECT_EQ(item.columns, want.columns);
    EXPECT_EQ(item.latchKind, want.latch);
    EXPECT_EQ(item.valueType, want.type);
    EXPECT_EQ(textOf(item.minimum), want.minimum);
    EXPECT_EQ(textOf(item.maximum), want.maximum);
    EXPECT_EQ(textOf(item.defaultValue), want.defaultValue);
    EXPECT_STREQ(item.unit, want.unit);
    EXPECT_EQ(item.display[0], want.format);
    EXPECT_EQ(item.display[3], want.scale);
    EXPECT_EQ(item.flags, want.flags);
    EXPECT_EQ(item.statisticsSlot, want.slot);
    EXPECT_EQ(item.sensorColumns, want.sensorColumns);
}

// Values follow the field order of RowCase. Text items, type 2, still have integer limits, such as
// #0 and #100 for item 0, while their default is text.
INSTANTIATE_TEST_SUITE_P(
    Rows, R2dItemRow,
    testing::Values(
        RowCase{0, "R2D:Profile/Manufacturer", 1, 1, 1, 0, 2, "#0", "#100", "Korvan", "", 3, 1, 0x01, 38, 0},
        RowCase{14, "R2D.DANTE:Profile/MacAddress", 15, 1, 2, 0, 2, "#0", "#18", "", "", 3, 1, 0x01, 38, 0},
        RowCase{16, "R2D:Profile/Extension/Count", 17, 1, 1, 0, 1, "#0", "#16", "#0", "", 0, 1, 0x01, 38, 0},
        RowCase{19, "R2D:DevStatus/RunMode", 10002, 1, 1, 0, 2, "#7", "#12", "normal", "", 3, 1, 0x02, 38, 0},
        RowCase{22, "R2D:DevStatus/WC/Master/Sync", 10005, 1, 1, 0, 1, "#0", "#2", "#0", "", 3, 1, 0x02, 38, 0},
        RowCase{23, "R2D:DevStatus/WC/Master/Fs", 10006, 1, 1, 0, 1, "#20900", "#4032000", "#96000", "Hz", 0, 1, 0x02,
                38, 0},
        RowCase{27, "R2D:Mon/IntTemp", 20001, 1, 1, 2, 0, "#-3000", "#10000", "#2500", "", 0, 100, 0x54, 6, 1},
        RowCase{31, "R2D.AMP:Mon/PS/In/Curr", 20005, 1, 3, 5, 1, "#0", "#10000", "#0", "A", 0, 100, 0x00, 38, 2},
        RowCase{53, "R2D.DANTE:Mon/ClockMute", 20027, 1, 1, 0, 1, "#0", "#16", "#0", "", 3, 1, 0x44, 30, 1},
        RowCase{54, "R2D.DANTE:Mon/FreqOffset", 20028, 1, 1, 4, 0, "#-100", "#100", "#0", "ppm", 0, 1, 0x54, 31, 1},
        RowCase{62, "R2D.AMP:Mon/Load/Imp", 20036, 1, 3, 6, 0, "#-1", "#1000000000", "#-1", "", 0, 100, 0x00, 38, 3},
        RowCase{75, "R2D:Fault/Battery", 30011, 1, 1, 0, 1, "#0", "#3", "#0", "", 0, 1, 0x28, 38, 0},
        RowCase{95, "R2D:Fault/Switch/Odometer", 30031, 43, 1, 0, 1, "#0", "#3", "#0", "", 0, 1, 0x00, 38, 0},
        RowCase{99, "R2D.DANTE:Fault/LinkSpeed", 30035, 1, 2, 0, 1, "#0", "#3", "#0", "", 0, 1, 0x28, 38, 0},
        RowCase{111, "", 30047, 1, 1, 0, 1, "#0", "#3", "#0", "", 0, 1, 0x00, 38, 0},
        RowCase{119, "R2D:Fault/PS/In/Volt/Low", 30055, 1, 1, 0, 1, "#0", "#3", "#0", "", 0, 1, 0x00, 11, 0},
        RowCase{125, "", 0, 1, 1, 0, 1, "#0", "#-1", "#0", "", 0, 1, 0x40, 4, 0},
        RowCase{126, "R2D:Stats/UpTime/FreqDist", 40005, 1, 4, 0, 1, "#0", "#65535", "#0", "sec", 0, 1, 0x40, 4, 0},
        RowCase{132, "R2D:Stats/PS/In/Volt/Peak", 40011, 1, 3, 0, 1, "#0", "#30000", "#0", "V", 0, 100, 0x00, 10, 0},
        RowCase{143, "R2D:Stats/Init/Latest", 40022, 1, 1, 0, 2, "#0", "#100", "19580101T000000", "", 3, 1, 0x00, 20,
                0},
        RowCase{151, "R2D:Stats/Switch/Odometer", 40030, 43, 1, 0, 1, "#0", "#-1", "#0", "times", 0, 1, 0x40, 28, 0},
        RowCase{160, "R2D.AMP:Stats/Amp/OverCurr", 40039, 1, 1, 0, 1, "#0", "#255", "#0", "times", 0, 1, 0x00, 37,
                0}));

TEST(R2dItemTable, ItemsPointAtTheSharedExpressions)
{
    using namespace UIExpressions;
    // Pointers are compared, not behaviour: rows with the same kind of display must refer to one
    // shared instance, as items 20 and 65 do. An equal but separate object would fail.
    const struct {
        uint32_t index;
        const AbstractExpression* expression;
    } cases[] = {
        {0, &sharedDefaultExpression()},           {16, &sharedExtensionCountEnumExpression()},
        {18, &sharedOnOffEnumExpression()},        {20, &sharedFaultStatusEnumExpression()},
        {22, &sharedWCMasterSyncEnumExpression()}, {47, &sharedWCDIOSyncEnumExpression()},
        {51, &sharedLinkSpeedEnumExpression()},    {52, &sharedDanteClockSyncEnumExpression()},
        {53, &sharedDanteClockMuteEnumExpression()}, {65, &sharedFaultStatusEnumExpression()},
        {111, &sharedDefaultExpression()},         {140, &sharedDefaultExpression()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findR2dItem(c.index)->expression, c.expression) << c.index;
}

} // namespace
