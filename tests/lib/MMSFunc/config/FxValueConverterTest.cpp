/*
 * Checks convertFxValueForTROV one value at a time, without any field data. A table conversion
 * turns a source value into a step from 0 to 127: values below the table give 0, values above it
 * give 127, and a bisection settles those in between. The remaining conversions are plain
 * arithmetic or pass the value through. Pairs such as 17.5 to step 12 also appear in the tests of
 * the whole-field converter, and the two sets have to agree.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "MMSFunc/config/mmsf_FxValueConverterForTROV.h"

using MMSFUNC::convertFxValueForTROV;
using MMSFUNC::FxValueConversion;

namespace {

struct ConversionRow {
    const char* what;
    FxValueConversion conversion;
    // In the tables named by a range this counts tenths, so 175 means 17.5. In the rate table v
    // stands for (v + 1) * 0.05 Hz: 0 is 0.05 Hz, 7 is 0.40 Hz and 15 is 0.80 Hz.
    int32_t source;
    // A step number for the table conversions, otherwise the computed value itself. No effect
    // limits apply at this level: 2v + 2 runs up to INT32_MAX, where it stops instead of wrapping
    // round.
    int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const ConversionRow& row)
{
    return out << row.what;
}

class FxValueConverterTest : public ::testing::TestWithParam<ConversionRow> { };

TEST_P(FxValueConverterTest, ConvertsAsTheConsoleDoes)
{
    const ConversionRow& row = GetParam();
    // Compared exactly, with no tolerance, because the bisection and a nearest-step search can
    // differ by just one step.
    EXPECT_EQ(row.expected, convertFxValueForTROV(row.conversion, row.source));
}

// Expected steps worked out from the printed tables by hand (bisection, not the nearest step).
INSTANTIATE_TEST_SUITE_P(Tables, FxValueConverterTest,
    ::testing::Values(ConversionRow { "rate: below the table", FxValueConversion::RateTable, -10, 0 },
        // 0.05 Hz lies nearer step 1 (0.04) than step 2 (0.08); the console's bisection ends on 2.
        ConversionRow { "rate: 0 ends on step 2, not the nearer 1", FxValueConversion::RateTable, 0, 2 },
        ConversionRow { "rate: 0.40 Hz", FxValueConversion::RateTable, 7, 10 },
        ConversionRow { "rate: exactly 0.80 Hz", FxValueConversion::RateTable, 15, 19 },
        ConversionRow { "rate: above 39.7 Hz", FxValueConversion::RateTable, 800, 127 },
        ConversionRow { "0-50: below", FxValueConversion::ZeroTo50Table, -1, 0 },
        ConversionRow { "0-50: exactly 10.0", FxValueConversion::ZeroTo50Table, 100, 100 },
        ConversionRow { "0-50: 17.5 between 17.1 and 18.6", FxValueConversion::ZeroTo50Table, 175, 106 },
        ConversionRow { "0-50: exactly 48.4", FxValueConversion::ZeroTo50Table, 484, 126 },
        ConversionRow { "0-50: above 50", FxValueConversion::ZeroTo50Table, 501, 127 },
        ConversionRow { "0.1-400: below 0.1", FxValueConversion::TenthTo400Table, 0, 0 },
        ConversionRow { "0.1-400: exactly 3.2", FxValueConversion::TenthTo400Table, 32, 1 },
        ConversionRow { "0.1-400: 100.0", FxValueConversion::TenthTo400Table, 1000, 32 },
        ConversionRow { "0.1-400: above 400", FxValueConversion::TenthTo400Table, 4100, 127 },
        ConversionRow { "0.1-20: 1.7", FxValueConversion::TenthTo20Table, 17, 10 },
        ConversionRow { "0.1-20: exactly 20.0", FxValueConversion::TenthTo20Table, 200, 127 },
        ConversionRow { "0.1-20: above 20", FxValueConversion::TenthTo20Table, 201, 127 },
        // 1.0 ms lies nearer step 1 (1.7) than step 0 (0.1); the bisection ends on 0.
        ConversionRow { "0.1-200: 1.0 ends on step 0, not the nearer 1", FxValueConversion::TenthTo200Table, 10, 0 },
        ConversionRow { "0.1-200: exactly 1.7", FxValueConversion::TenthTo200Table, 17, 1 },
        ConversionRow { "0.1-200: 17.5", FxValueConversion::TenthTo200Table, 175, 12 },
        ConversionRow { "0.1-200: above 200", FxValueConversion::TenthTo200Table, 2500, 127 },
        ConversionRow { "2v+2", FxValueConversion::TimesTwoPlusTwo, 4, 10 },
        ConversionRow { "2v+2 saturates", FxValueConversion::TimesTwoPlusTwo, INT32_MAX, INT32_MAX },
        ConversionRow { "2v+2 saturates below", FxValueConversion::TimesTwoPlusTwo, INT32_MIN, INT32_MIN },
        ConversionRow { "unchanged", FxValueConversion::Unchanged, -12345, -12345 }));

} // namespace
