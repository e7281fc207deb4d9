/*
 * Checks, with rows of input and expected result, how a visible range of bands leads to a fader
 * bank and how an analyser level leads to a bar height. Types 5 and 6 share one bank table and
 * take the bank that covers most of the range, while for type 3 the current bank counts as well.
 */
#include "ZephraGUI/Common/widget_GEQTables.h"

#include <gtest/gtest.h>

namespace {

using namespace ZEPHRA;

TEST(GEQBanksTest, ThisConsoleTakesTheBankThatCoversMostOfTheVisibleBands)
{
    const GEQBankTable& table = GEQTables::bankTable(5);
    ASSERT_EQ(&table, &GEQTables::bankTable(6));
    ASSERT_EQ(table.bankCount, 7U);
    EXPECT_DOUBLE_EQ(table.banks[6].left, 23.5) << "the last bank ends with the strip";
    const struct {
        // Edges in bands, with fractions for a band that is only partly visible.
        double left;
        double right;
        uint32_t bank;
    } rows[] = {
        // Covers 0, 2.5, 6.5, 6.5, 2.5: of the equal two the later.
        { 10.0, 18.0, 3 },
        { 0.0, 8.98, 0 },
        { 11.5, 20.48, 3 },
        { 22.5, 30.0, 6 },
        // Wider than the middle banks, each covering its own 9 bands: the last of them.
        { 0.0, 30.0, 5 },
    };
    for (const auto& row : rows) {
        const uint32_t bank = GEQTables::coveringBank(table, row.left, row.right);
        EXPECT_EQ(bank, row.bank) << row.left << " .. " << row.right;
    }
    EXPECT_EQ(table.banks[3].startBand, 12U);
}

TEST(GEQBanksTest, TheOtherFamilyStepsFromTheCurrentBank)
{
    const GEQBankTable& table = GEQTables::bankTable(3);
    ASSERT_EQ(table.bankCount, 3U);
    const struct {
        // May lie past the last bank: 9 with three banks must still lead to bank 0 for the range 0
        // to 8.
        uint32_t current;
        double left;
        double right;
        uint32_t bank;
    } rows[] = {
        { 0, 10.0, 19.0, 1 },
        { 0, 20.0, 29.0, 2 },
        { 2, 5.0, 14.0, 0 },
        { 1, 8.0, 17.0, 1 },
        { 9, 0.0, 8.0, 0 },
    };
    for (const auto& row : rows)
        EXPECT_EQ(GEQTables::steppedBank(table, row.current, row.left, row.right), row.bank) << row.current;
    EXPECT_EQ(GEQTables::bankTable(1).bankCount, 1U);
    EXPECT_EQ(GEQTables::bankTable(2).bankCount, 2U);
}

TEST(GEQBanksTest, AnalyserBarsGrowFromLevel67AndStopAt45Pixels)
{
    // Pairs of neighbours mark the steps: 81 gives 11 and 82 gives 13, 121 gives 44 and 122 the
    // full 45.
    const struct {
        uint32_t level;
        int32_t height;
    } rows[] = { { 0, 0 }, { 66, 0 }, { 67, 1 }, { 81, 11 }, { 82, 13 }, { 106, 41 }, { 108, 41 }, { 109, 42 },
        { 121, 44 }, { 122, 45 }, { 126, 45 }, { 255, 45 } };
    for (const auto& row : rows)
        EXPECT_EQ(GEQTables::rtaHeight(row.level), row.height) << row.level;
}

} // namespace
