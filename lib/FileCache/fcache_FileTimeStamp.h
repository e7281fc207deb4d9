#pragma once

#include <cstdint>

namespace FILECACHE {

// A calendar time of a file. Out-of-range fields are replaced when a time is stored.
struct FileTimeStamp {
    uint16_t year = 2000;
    uint8_t month = 1;
    uint8_t day = 1;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;

    // Year outside 2000..3000 becomes 2000, month outside 1..12 and day outside 1..31
    // become 1, hour above 23, minute above 59 and second above 61 become 0.
    void store(
        uint32_t newYear, uint32_t newMonth, uint32_t newDay, uint32_t newHour, uint32_t newMinute, uint32_t newSecond);
};

} // namespace FILECACHE
