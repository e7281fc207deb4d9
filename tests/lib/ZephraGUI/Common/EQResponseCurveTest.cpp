/*
 * Exercises a curve object that turns filter sections into decibel rows over a logarithmic
 * frequency grid. The tests follow its call order: initGrid fixes the base points, refineGrid
 * inserts points around the filter frequencies and resizes the results, and computeResponse fills
 * one row per filter and their sum. Records and coefficient sections travel as parallel arrays, so
 * index j in both must mean the same filter.
 */
#include <gtest/gtest.h>

#include "ZephraGUI/Common/EQCurveCalculator.h"
#include "ZephraGUI/Common/EQResponseCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

using ZEPHRA::EQBandSet;
using ZEPHRA::EQCoefficients;
using ZEPHRA::EQCurveCalculator;
using ZEPHRA::EQFilterRecord;
using ZEPHRA::EQResponseCurve;
using ZEPHRA::EQSections;

namespace {

constexpr uint32_t kRate = 48000;

EQResponseCurve thumbnailCurve(uint32_t rows)
{
    EQResponseCurve curve(rows);
    EXPECT_EQ(curve.initGrid(81, 1), 0);
    return curve;
}

EQSections designed(const EQBandSet& bands)
{
    EQSections sections;
    EQCurveCalculator(kRate, 4).computeCoefficients(sections, bands);
    return sections;
}

TEST(EQResponseCurveTest, GridRunsFromTwentyHertzToExactlyTwentyKilohertz)
{
    for (uint32_t rows : { 4u, 2u, 31u }) {
        SCOPED_TRACE(rows);
        EQResponseCurve curve = thumbnailCurve(rows);
        ASSERT_EQ(curve.grid().size(), 81u);
        EXPECT_EQ(curve.grid().front(), 20.0);
        EXPECT_EQ(curve.grid().back(), 20000.0);
        // Index 40 is halfway through the 80 intervals, so logarithmic spacing puts it at the
        // geometric mean of the ends, about 632.5 Hz. Only the two ends must be exact.
        EXPECT_NEAR(curve.grid()[40], std::sqrt(20.0 * 20000.0), 1e-6);
        EXPECT_EQ(curve.positions()[80], 80.0);
        EXPECT_EQ(curve.refinedCount(), 81u);
        EXPECT_EQ(curve.sum().size(), 81u);
    }
    // A grid needs at least two points and a step from 1 up to the point count: 8 / 9 is refused
    // while 2 / 2 passes.
    const struct {
        uint32_t count;
        uint32_t step;
        int32_t result;
    } cases[] = { { 1, 1, EQResponseCurve::kFailed }, { 0, 1, EQResponseCurve::kFailed },
        { 81, 0, EQResponseCurve::kFailed }, { 8, 9, EQResponseCurve::kFailed }, { 2, 2, 0 }, { 81, 4, 0 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.count << " / " << row.step);
        EQResponseCurve curve(4);
        EXPECT_EQ(curve.initGrid(row.count, row.step), row.result);
    }
    EQResponseCurve decimated(4);
    ASSERT_EQ(decimated.initGrid(81, 4), 0);
    EXPECT_EQ(decimated.refinedCount(), 20u);
    // Without a prior initGrid, refining fails even for zero filters.
    EXPECT_EQ(EQResponseCurve(4).refineGrid(nullptr, 0), EQResponseCurve::kFailed);
}

TEST(EQResponseCurveTest, RefinementAddsTheCellsOfTheFrequenciesAndAlwaysEndsAtTheTop)
{
    // Cell k of frequency f: 20 * 1000^(k/80) <= f.
    const auto cellFrequency = [](double k) { return float(20.0 * std::pow(1000.0, (k + 0.5) / 80.0)); };
    const struct {
        const char* name;
        uint32_t step;
        std::vector<float> frequencies;
        // Positions count cells of the undecimated grid, 0 to 80. In the decimated row, 38 and 78
        // are not multiples of 4 but lie 4 and 44 past 34, so the stride restarts from the last
        // inserted point.
        std::vector<uint32_t> present;
        std::vector<uint32_t> absent;
    } cases[] = {
        { "none, every point", 1, {}, { 0, 1, 40, 80 }, {} },
        { "neighbouring cells", 1, { cellFrequency(30), cellFrequency(31) }, { 29, 30, 32 }, { 31 } },
        { "decimated around a band", 4, { cellFrequency(30) }, { 0, 4, 28, 30, 31, 33, 34, 38, 77, 78, 79, 80 },
            { 29, 35 } },
        { "below the grid and zero", 1, { 18.0f, 0.0f, 1.0f }, { 0, 1, 80 }, {} },
        { "above the grid", 4, { 25000.0f, 19990.0f }, { 72, 76, 77, 80 }, { 75 } },
        { "not a number", 1, { std::nanf("") }, { 0, 80 }, {} },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EQResponseCurve curve(4);
        ASSERT_EQ(curve.initGrid(81, row.step), 0);
        std::vector<EQFilterRecord> records(row.frequencies.size());
        for (size_t i = 0; i < records.size(); ++i)
            records[i].frequency = row.frequencies[i];
        // An empty vector's data() may be null, so the row without frequencies needs refineGrid to
        // accept that with a count of 0.
        ASSERT_EQ(curve.refineGrid(records.data(), uint32_t(records.size())), 0);
        const std::vector<double>& positions = curve.refinedPositions();
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
        EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end());
        EXPECT_EQ(curve.refinedGrid().back(), 20000.0);
        EXPECT_EQ(curve.refinedCount(), positions.size());
        // refineGrid itself resizes the sum and the rows; no response has been computed yet.
        EXPECT_EQ(curve.sum().size(), positions.size());
        EXPECT_EQ(curve.row(3).size(), positions.size());
        const auto has = [&](uint32_t p) { return std::count(positions.begin(), positions.end(), double(p)) == 1; };
        for (uint32_t p : row.present)
            EXPECT_TRUE(has(p)) << p;
        for (uint32_t p : row.absent)
            EXPECT_FALSE(has(p)) << p;
    }
}

TEST(EQResponseCurveTest, RowsAreSectionResponsesInDecibelsAndPeaksReachTheirGain)
{
    EQBandSet bands;
    bands.bands[2] = { 1000.0f, 15.0f, 1.0f, EQCurveCalculator::Peaking };
    bands.bands[5] = { 20000.0f, 12.0f, 0.7f, EQCurveCalculator::HighShelf };
    bands.bands[3] = { 100.0f, -0.0f, 1.0f, EQCurveCalculator::Peaking };
    const EQSections sections = designed(bands);
    EQResponseCurve curve = thumbnailCurve(4);
    // All six bands refine the grid, but the rows start at band 2: row 0 is band 2, row 1 is band
    // 3 and row 3 is band 5.
    ASSERT_EQ(curve.refineGrid(bands.bands.data(), 6), 0);
    ASSERT_EQ(curve.computeResponse(&bands.bands[2], &sections[2], 4, kRate), 0);

    const std::vector<double>& grid = curve.refinedGrid();
    const size_t peak
        = size_t(std::find_if(grid.begin(), grid.end(), [](double f) { return f >= 1000.0; }) - grid.begin());
    // The point at the peak must carry the record's gain itself, not a value near it, while the
    // point before it stays below.
    EXPECT_EQ(curve.row(0)[peak], 15.0);
    EXPECT_LT(curve.row(0)[peak - 1], 15.0);
    EXPECT_GT(curve.row(0)[peak - 1], 10.0);
    EXPECT_NEAR(curve.row(0)[0], 0.0, 0.1);
    // A zero gain is a flat row whatever its section.
    EXPECT_TRUE(std::all_of(curve.row(1).begin(), curve.row(1).end(), [](double v) { return v == 0.0; }));
    // The shelf is not a peak: its top point is its response, about the full boost near Nyquist.
    EXPECT_GT(curve.row(3).back(), 5.0);
    EXPECT_LT(curve.row(3).back(), 12.5);
    // Rows 1 and 2 must add nothing: band 3 has zero gain and band 4 was left at its defaults.
    for (size_t i = 0; i < grid.size(); ++i)
        EXPECT_DOUBLE_EQ(curve.sum()[i], curve.row(0)[i] + curve.row(3)[i]) << i;

    // Rows beyond the ones asked for keep what they had.
    ASSERT_EQ(curve.computeResponse(&bands.bands[2], &sections[2], 1, kRate), 0);
    // The sum now covers just the one requested row; the shelf's leftover row 3 would otherwise
    // shift it off 15.
    EXPECT_EQ(curve.sum()[peak], 15.0);
}

TEST(EQResponseCurveTest, ZeroOrUndefinedResponsesFloorInsteadOfInfinity)
{
    // A notch exactly on a grid frequency, a high shelf at the top, and an all-zero section.
    EQResponseCurve curve = thumbnailCurve(4);
    const double gridFrequency = curve.grid()[50];
    std::array<EQFilterRecord, 4> records {};
    records[0] = { float(gridFrequency), -10.0f, 0.1f, EQCurveCalculator::BandPass };
    records[1] = { 20000.0f, 15.0f, 0.7f, EQCurveCalculator::HighShelf };
    // The gain of 3 matters: a zero gain would give a flat row at 0 dB and the floor would not
    // show.
    records[2] = { 1000.0f, 3.0f, 1.0f, EQCurveCalculator::BandPass };
    std::array<EQCoefficients, 4> sections {};
    for (size_t j = 0; j < 2; ++j)
        EQCurveCalculator::computeSection(
            sections[j], kRate, records[j].q, records[j].gain, records[j].frequency, records[j].type);
    sections[2] = EQCoefficients { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    // An exact zero of the numerator on a grid point.
    const double w = curve.grid()[50] * 6.2831854820251465 / kRate;
    // The last three values form the numerator 1 - 2cos(w)z^-1 + z^-2, whose zeros sit on the unit
    // circle at the angles w and -w, so the response vanishes there. Rounding to float can leave a
    // tiny remainder, so the check on this row asks for less than -60 dB, not for the exact floor.
    sections[3] = EQCoefficients { 0.0f, 0.0f, 1.0f, float(-2.0 * std::cos(w)), 1.0f };
    records[3] = { 500.0f, -30.0f, 1.0f, EQCurveCalculator::BandPass };

    ASSERT_EQ(curve.refineGrid(records.data(), 4), 0);
    ASSERT_EQ(curve.computeResponse(records.data(), sections.data(), 4, kRate), 0);
    for (uint32_t j = 0; j < 4; ++j)
        for (double value : curve.row(j))
            EXPECT_TRUE(std::isfinite(value)) << j;
    for (double value : curve.sum())
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_TRUE(
        std::all_of(curve.row(2).begin(), curve.row(2).end(), [](double v) { return v == EQResponseCurve::kFloorDb; }));
    EXPECT_LT(*std::min_element(curve.row(3).begin(), curve.row(3).end()), -60.0);
}

TEST(EQResponseCurveTest, AddSumNeedsEqualLengths)
{
    // The row counts differ, 4 against 2, yet both sums have 81 points and can be added; a sum of
    // 41 points is refused.
    EQResponseCurve bands = thumbnailCurve(4);
    EQResponseCurve filters = thumbnailCurve(2);
    EQResponseCurve other(2);
    ASSERT_EQ(other.initGrid(41, 1), 0);
    EXPECT_TRUE(bands.addSum(filters));
    EXPECT_FALSE(bands.addSum(other));
}

} // namespace
