/*
 * Turns second-order sections into decibel curves over a logarithmic frequency grid. The work runs
 * in order: initGrid lays out the full grid, refineGrid picks the points worth evaluating,
 * computeResponse fills one row per section and their sum, and addSum may then merge another
 * curve. The refined grid, the rows and the sum share one length, so a new refinement calls for a
 * new computeResponse before the values fit their points.
 */
#include "ZephraGUI/Common/EQResponseCurve.h"

#include <algorithm>
#include <cmath>

namespace ZEPHRA {

namespace {
    constexpr double kTopFrequency = 20000.0;
    // Two pi as the response formula has it, rounded to single precision.
    constexpr double kTwoPi = 6.2831854820251465;

    double decibels(double numerator, double denominator)
    {
        const double ratio = numerator / denominator;
        // Written as a negated comparison so that NaN lands here too, along with zero, negative
        // and infinite ratios; the logarithm then sees finite positive values only.
        if (!(ratio > 0.0) || !std::isfinite(ratio))
            return EQResponseCurve::kFloorDb;
        return 10.0 * std::log10(ratio);
    }

    // 10 log10 |H|^2 of one section at phi = 4 sin^2(w / 2).
    double sectionDb(const EQCoefficients& c, double phi)
    {
        // The section stores its feedback terms with the opposite sign to the usual 1 + a1 z^-1 +
        // a2 z^-2, so they are negated first. The pass-through section (b0 = 1, the rest 0) gives
        // 1 / 1, which is 0 dB at every phi.
        const double a2 = -double(c.c2);
        const double a1 = -double(c.c1);
        const double b2 = c.b2;
        const double b1 = c.b1;
        const double b0 = c.b0;
        const double bSum = b0 + b1 + b2;
        const double aSum = 1.0 + a1 + a2;
        const double numerator = bSum * bSum + (b0 * b2 * phi - (b1 * (b0 + b2) + 4.0 * b0 * b2)) * phi;
        const double denominator = aSum * aSum + (a2 * phi - (a1 * (1.0 + a2) + 4.0 * a2)) * phi;
        return decibels(numerator, denominator);
    }
} // namespace

EQResponseCurve::EQResponseCurve(uint32_t rowCount)
    : m_rows(rowCount)
{
}

int32_t EQResponseCurve::initGrid(uint32_t count, uint32_t step)
{
    if (count < 2 || step == 0 || step > count)
        return kFailed;
    m_step = step;
    m_grid.assign(count, 0.0);
    m_positions.assign(count, 0.0);
    resizeValues(count / step);

    m_grid[0] = m_minimumFrequency;
    // The ratio spreads count - 1 equal steps on a log scale: 4 points from 20 Hz give 1000^(1/3)
    // = 10, hence 20, 200, 2000 and 20000.
    m_ratio = std::pow(kTopFrequency / m_minimumFrequency, 1.0 / double(count - 1));
    for (uint32_t i = 1; i + 1 < count; ++i) {
        m_grid[i] = m_grid[i - 1] * m_ratio;
        m_positions[i] = i;
    }
    // Set directly, because the repeated multiplication gathers rounding error.
    m_grid[count - 1] = kTopFrequency;
    m_positions[count - 1] = count - 1;
    return 0;
}

double EQResponseCurve::cellOf(double frequency) const
{
    return std::log10(frequency / m_minimumFrequency) / std::log10(m_ratio);
}

void EQResponseCurve::appendPoint(uint32_t index)
{
    m_refinedGrid.push_back(m_grid[index]);
    m_refinedPositions.push_back(m_positions[index]);
}

void EQResponseCurve::resizeValues(uint32_t count)
{
    // Only added elements become zero; kept ones hold their old values until the next
    // computeResponse.
    m_refinedCount = count;
    for (std::vector<double>& row : m_rows)
        row.resize(count, 0.0);
    m_sum.resize(count, 0.0);
}

int32_t EQResponseCurve::refineGrid(const EQFilterRecord* records, uint32_t count)
{
    const uint32_t n = static_cast<uint32_t>(m_grid.size());
    if (n < 2)
        return kFailed;
    m_refinedGrid.clear();
    m_refinedPositions.clear();

    std::vector<double> frequencies;
    frequencies.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        frequencies.push_back(records[i].frequency);
    // The walk below only moves forward through the grid, so it needs ascending frequencies, each
    // once.
    std::sort(frequencies.begin(), frequencies.end());
    frequencies.erase(std::unique(frequencies.begin(), frequencies.end()), frequencies.end());

    const uint32_t s = m_step;
    const uint32_t last = n - s;
    for (uint32_t i = 0; i < s; ++i)
        appendPoint(i);
    uint32_t cur = s;
    for (double frequency : frequencies) {
        // A zero would give a cell of minus infinity and be taken for cell 0.
        if (frequency == 0.0)
            continue;
        const double cell = cellOf(frequency);
        // Not a number, or at or beyond the last cell: nothing of its own.
        if (!(cell < double(last)))
            continue;
        // Below the grid the cell is negative; truncating that to unsigned is undefined.
        const uint32_t k = cell > 0.0 ? static_cast<uint32_t>(cell) : 0;
        uint32_t point = cur;
        for (; point < k; point += s)
            appendPoint(point);
        // With 100 points and step 10, k = 35 adds 10, 20, 30, then 35 to 44, and coarse steps
        // resume at 45. For k = 75 less than two steps remain, so the block runs to 89 and the
        // tail starts at 90.
        const uint32_t end = k + 2 * s <= last ? k + s : last;
        if (cur < k && k + s <= last) {
            for (uint32_t i = k; i < end; ++i)
                appendPoint(i);
        }
        cur = end;
    }
    for (uint32_t point = cur; point < last; point += s)
        appendPoint(point);
    for (uint32_t i = last; i < n; ++i)
        appendPoint(i);
    resizeValues(static_cast<uint32_t>(m_refinedGrid.size()));
    return 0;
}

int32_t EQResponseCurve::computeResponse(
    const EQFilterRecord* records, const EQCoefficients* sections, uint32_t rowCount, uint32_t sampleRate)
{
    const uint32_t rows = std::min<uint32_t>(rowCount, this->rowCount());
    // Before the first refineGrid the refined grid is empty, so no point is evaluated.
    const size_t points = std::min<size_t>(m_refinedCount, m_refinedGrid.size());
    for (uint32_t j = 0; j < rows; ++j) {
        std::vector<double>& row = m_rows[j];
        const EQFilterRecord& record = records[j];
        // A switched-off pass filter and a band at 0 dB both carry gain 0 and draw flat.
        if (record.gain == 0.0f) {
            std::fill(row.begin(), row.end(), 0.0);
            continue;
        }
        for (size_t i = 0; i < points; ++i) {
            // At a quarter of the sample rate the half angle is pi / 4, so phi becomes 2.
            const double half = std::sin(m_refinedGrid[i] * kTwoPi / double(sampleRate) * 0.5);
            row[i] = sectionDb(sections[j], 4.0 * half * half);
        }
        // The drawn peak reaches the set gain exactly.
        if (record.type == EQCurveCalculator::Peaking) {
            const auto first = std::find_if(m_refinedGrid.begin(), m_refinedGrid.begin() + points,
                [&](double frequency) { return frequency >= double(record.frequency); });
            if (first != m_refinedGrid.begin() + points)
                row[size_t(first - m_refinedGrid.begin())] = record.gain;
        }
    }
    for (size_t i = 0; i < m_sum.size(); ++i) {
        double total = 0.0;
        for (uint32_t j = 0; j < rows; ++j)
            total += m_rows[j][i];
        m_sum[i] = total;
    }
    return 0;
}

bool EQResponseCurve::addSum(const EQResponseCurve& other)
{
    // Only lengths are compared, so both curves must be refined around the same frequencies for
    // their points to line up.
    if (other.m_sum.size() != m_sum.size())
        return false;
    for (size_t i = 0; i < m_sum.size(); ++i)
        m_sum[i] += other.m_sum[i];
    return true;
}

} // namespace ZEPHRA
