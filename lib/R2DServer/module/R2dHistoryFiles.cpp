/*
 * Backs the fault and sensor histories with fixed-size text grids held in memory and hands out
 * pointers into them.
 */
#include "R2DServer/module/R2dHistoryFiles.h"

namespace R2D {

const char* const kR2dFaultColumnNames[kR2dFaultColumnCount] = {"UUID",     "AbsTime", "RelTime", "Type",
                                                                 "Severity", "Count",   "Status",  "Supplement"};

R2dCsvTable::R2dCsvTable()
    : m_fields(new char[kRows * kFields * kFieldSize]())
{
}

char* R2dCsvTable::field(uint32_t row, uint32_t field)
{
    if (row >= kRows || field >= kFields)
        return nullptr;
    // Cells lie row by row: row 2, field 3 starts at byte (2 * 200 + 3) * 100 = 40300.
    return m_fields.get() + (row * kFields + field) * kFieldSize;
}

R2dCsvTable& r2dFaultCsvTable()
{
    static R2dCsvTable table;
    return table;
}

R2dCsvTable& r2dSensorCsvTable()
{
    static R2dCsvTable table;
    return table;
}

} // namespace R2D
