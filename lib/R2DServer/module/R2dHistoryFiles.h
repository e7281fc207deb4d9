#pragma once

#include <cstdint>
#include <memory>

namespace R2D {

// Where a store's owner keeps the histories and the statistics image; nothing here opens them.
constexpr const char* kR2dFaultHistoryPath = "./korvan/r2d/fault.csv";
constexpr const char* kR2dSensorHistoryPath = "./korvan/r2d/sensor.csv";
constexpr const char* kR2dStatisticsPath = "./korvan/r2d/statistics.dat";

constexpr uint32_t kR2dFaultColumnCount = 8;
extern const char* const kR2dFaultColumnNames[kR2dFaultColumnCount];

// A text table of 100 rows of 200 fields of 100 bytes after a row count, zero at construction.
class R2dCsvTable
{
public:
    static constexpr uint32_t kRows = 100;
    static constexpr uint32_t kFields = 200;
    static constexpr uint32_t kFieldSize = 100;

    R2dCsvTable();
    R2dCsvTable(const R2dCsvTable&) = delete;
    R2dCsvTable& operator=(const R2dCsvTable&) = delete;

    uint32_t rowCount() const { return m_rowCount; }
    char* field(uint32_t row, uint32_t field);

private:
    uint32_t m_rowCount = 0;
    std::unique_ptr<char[]> m_fields;
};

// The two process-wide tables (fault and sensor history), each built on first use: 2 MB each
// would otherwise be zero-filled at every start.
R2dCsvTable& r2dFaultCsvTable();
R2dCsvTable& r2dSensorCsvTable();

} // namespace R2D
