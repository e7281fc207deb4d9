/*
 * Stores calendar fields one by one, replacing a field outside its range without rejecting the
 * others.
 */
#include "FileCache/fcache_FileTimeStamp.h"

namespace FILECACHE {

void FileTimeStamp::store(
    uint32_t newYear, uint32_t newMonth, uint32_t newDay, uint32_t newHour, uint32_t newMinute, uint32_t newSecond)
{
    // The range is tested before narrowing: 67560 would shrink to 2024 in 16 bits, but is stored
    // as 2000.
    year = static_cast<uint16_t>(newYear >= 2000 && newYear <= 3000 ? newYear : 2000);
    month = static_cast<uint8_t>(newMonth >= 1 && newMonth <= 12 ? newMonth : 1);
    day = static_cast<uint8_t>(newDay >= 1 && newDay <= 31 ? newDay : 1);
    hour = static_cast<uint8_t>(newHour <= 23 ? newHour : 0);
    minute = static_cast<uint8_t>(newMinute <= 59 ? newMinute : 0);
    second = static_cast<uint8_t>(newSecond <= 61 ? newSecond : 0);
}

} // namespace FILECACHE
