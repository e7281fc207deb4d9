#pragma once

#include <cstdint>

namespace ZEPHRA {

// One city of the date and time settings with its offset from UTC in whole hours (a zone with
// a half or quarter hour holds the whole hour below it).
struct TimeZoneEntry {
    const char* cityName;
    int32_t offsetMinutes;
};

// 154.
int32_t getTimeZoneCount();
// The city of row 0..153, null for any other index.
const char* getTimeZoneName(int32_t index);
// The first row whose name equals the text (case-sensitive, at most 256 bytes); -1 for a null
// or unknown text.
int32_t findTimeZone(const char* name);
// Hands the city's offset (+60 minutes with summer time) to the platform's time-zone setting and
// answers its result; 0x80000000 for a null or unknown city, which sets nothing.
int32_t applyTimeZone(const char* name, bool summerTime);

// The platform's time-zone setting. The editor does not change the host's zone: the default
// setting takes the offset, does nothing and answers 0. Returns the setting it replaces; null
// restores the default.
using TimeZoneSetting = int32_t (*)(int32_t offsetMinutes);
TimeZoneSetting setTimeZoneSetting(TimeZoneSetting setting);

} // namespace ZEPHRA
