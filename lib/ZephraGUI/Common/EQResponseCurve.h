#pragma once

#include "ZephraGUI/Common/EQCurveCalculator.h"

#include <cstdint>
#include <vector>

namespace ZEPHRA {

// The magnitude response of a set of EQ sections in dB over a logarithmic frequency grid from the
// minimum frequency up to exactly 20000 Hz: one row per section and their sum. Only a decimated
// grid is evaluated, refined to every point around the sections' own frequencies, so a curve
// stays cheap yet shows its peaks. Shared by the EQ thumbnails, panels and graphs. GUI thread.
class EQResponseCurve {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // What a row shows where the response is zero or not a number (a notch on a grid point).
    static constexpr double kFloorDb = -200.0;

    explicit EQResponseCurve(uint32_t rowCount);

    // `count` grid points evaluated every `step`-th. kFailed for fewer than 2 points or a step of
    // 0 or above the count.
    int32_t initGrid(uint32_t count, uint32_t step);
    // Every step-th grid point plus every point of the cell of each record's frequency. kFailed
    // without a grid.
    int32_t refineGrid(const EQFilterRecord* records, uint32_t count);
    // Row j from record j and section j, for the rows below `rowCount` (at most the curve's);
    // runs over the refined grid. 0.
    int32_t computeResponse(
        const EQFilterRecord* records, const EQCoefficients* sections, uint32_t rowCount, uint32_t sampleRate);
    // Adds another curve's sum into this one's when both have the same length; false otherwise.
    bool addSum(const EQResponseCurve& other);

    uint32_t rowCount() const { return static_cast<uint32_t>(m_rows.size()); }
    uint32_t step() const { return m_step; }
    double minimumFrequency() const { return m_minimumFrequency; }
    uint32_t refinedCount() const { return m_refinedCount; }
    const std::vector<double>& grid() const { return m_grid; }
    const std::vector<double>& positions() const { return m_positions; }
    const std::vector<double>& refinedGrid() const { return m_refinedGrid; }
    const std::vector<double>& refinedPositions() const { return m_refinedPositions; }
    const std::vector<double>& row(uint32_t index) const { return m_rows.at(index); }
    const std::vector<double>& sum() const { return m_sum; }

private:
    void appendPoint(uint32_t index);
    void resizeValues(uint32_t count);
    // The grid cell of a frequency; negative for frequencies below the grid.
    double cellOf(double frequency) const;

    std::vector<double> m_grid;
    std::vector<double> m_refinedGrid;
    std::vector<double> m_positions;
    std::vector<double> m_refinedPositions;
    std::vector<std::vector<double>> m_rows;
    std::vector<double> m_sum;
    uint32_t m_refinedCount = 0;
    uint32_t m_step = 1;
    double m_minimumFrequency = 20.0;
    // Between neighbouring grid points.
    double m_ratio = 1.0;
};

} // namespace ZEPHRA
