/*
 * Finds where a number lies in an ascending table and rounds a number to a step grid. The exported
 * lookups differ only in element type and in what they return: the nearest index, a fractional
 * index or the nearest entry, all taken from one binary search in placeInTable. normalizeS16
 * stands apart and uses no table.
 */
#include "expression/TableSearch.h"

#include <cstdlib>

namespace {

struct TablePlace {
    uint32_t nearest;
    double fraction;
};

// The table must be sorted in ascending order. A missing or empty table gives place 0, so a caller
// that reads the entry has to check for that case first, as nearestValue does.
template <class T> TablePlace placeInTable(const T* table, uint32_t count, T value)
{
    if (table == nullptr || count == 0)
        return { 0, 0.0 };
    if (value <= table[0])
        return { 0, 0.0 };
    const uint32_t last = count - 1;
    // Together with the test of the first entry, this settles tables of one entry and leaves the
    // search a value strictly between two entries.
    if (value >= table[last])
        return { last, static_cast<double>(last) };

    // table[low] < value < table[high] holds throughout.
    uint32_t low = 0;
    uint32_t high = last;
    uint32_t middle = high / 2;
    while (table[middle] != value) {
        if (table[middle] < value)
            low = middle;
        else
            high = middle;
        // With neighbours reached and no exact match, the value lies between them. In the table
        // 10, 20, 40 the value 25 gives nearest 1 and fraction 1 + 5 / 20 = 1.25; the halfway
        // value 30 also goes to the lower entry.
        if (high - low <= 1) {
            const double lowEntry = static_cast<double>(table[low]);
            const double highEntry = static_cast<double>(table[high]);
            const double position = static_cast<double>(value);
            const uint32_t nearest = position > (lowEntry + highEntry) * 0.5 ? high : low;
            return { nearest, low + (position - lowEntry) / (highEntry - lowEntry) };
        }
        middle = (low + high) / 2;
    }
    return { middle, static_cast<double>(middle) };
}

template <class T> T nearestValue(const T* table, uint32_t count, T value)
{
    if (table == nullptr || count == 0)
        return 0;
    return table[placeInTable(table, count, value).nearest];
}

} // namespace

extern "C" {

uint32_t findNearestTableIndex(const int32_t* table, uint32_t count, int32_t value)
{
    return placeInTable(table, count, value).nearest;
}

uint32_t findNearestTableIndexS16(const int16_t* table, uint32_t count, int16_t value)
{
    return placeInTable(table, count, value).nearest;
}

uint32_t findNearestTableIndexU16(const uint16_t* table, uint32_t count, uint16_t value)
{
    return placeInTable(table, count, value).nearest;
}

uint32_t findNearestTableIndexU32(const uint32_t* table, uint32_t count, uint32_t value)
{
    return placeInTable(table, count, value).nearest;
}

double findTableFraction(const int32_t* table, uint32_t count, int32_t value)
{
    return placeInTable(table, count, value).fraction;
}

double findTableFractionS16(const int16_t* table, uint32_t count, int16_t value)
{
    return placeInTable(table, count, value).fraction;
}

double findTableFractionU16(const uint16_t* table, uint32_t count, uint16_t value)
{
    return placeInTable(table, count, value).fraction;
}

double findTableFractionU32(const uint32_t* table, uint32_t count, uint32_t value)
{
    return placeInTable(table, count, value).fraction;
}

int32_t findNearestTableValue(const int32_t* table, uint32_t count, int32_t value)
{
    return nearestValue(table, count, value);
}

int16_t findNearestTableValueS16(const int16_t* table, uint32_t count, int16_t value)
{
    return nearestValue(table, count, value);
}

uint16_t findNearestTableValueU16(const uint16_t* table, uint32_t count, uint16_t value)
{
    return nearestValue(table, count, value);
}

uint32_t findNearestTableValueU32(const uint32_t* table, uint32_t count, uint32_t value)
{
    return nearestValue(table, count, value);
}

int16_t normalizeS16(int16_t minimum, int16_t maximum, int16_t step, int16_t value)
{
    if (value <= minimum)
        return minimum;
    if (value >= maximum)
        return maximum;
    // Widened to 32 bits so that the size of -32768 and an upper grid point beyond the 16-bit
    // range both fit. A step of 0 counts as 1.
    const int32_t grid = step == 0 ? 1 : std::abs(static_cast<int32_t>(step));
    int32_t lower = value - value % grid;
    // The remainder takes the sign of the value, so a negative one needs one more grid step down:
    // -12 with step 5 first gives -10, then -15.
    if (value % grid < 0)
        lower -= grid;
    int32_t upper = lower + grid;
    if (lower < minimum)
        lower = minimum;
    if (upper > maximum)
        upper = maximum;
    // The grid counts from 0, not from the minimum, and a tie goes up: with step 4, 10 becomes 12.
    // Limits cut the neighbours first, so with step 5 and maximum 13, 12 becomes 13.
    return static_cast<int16_t>((value - lower) < (upper - value) ? lower : upper);
}

} // extern "C"
