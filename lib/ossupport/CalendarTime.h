#pragma once

#include <cstdint>

namespace OSSUPPORT {

// The host clock's current calendar time, as local time or as UTC: year (four
// digits), month 1..12, day of month, weekday 0..6 (0 Sunday), hour, minute,
// second. Each output is written when given. 0, or 0x80000000 when the clock
// cannot be read.
int32_t getLocalTime(
    int32_t* year, int32_t* month, int32_t* day, int32_t* weekday, int32_t* hour, int32_t* minute, int32_t* second);
int32_t getUtcTime(
    int32_t* year, int32_t* month, int32_t* day, int32_t* weekday, int32_t* hour, int32_t* minute, int32_t* second);

// Sets the local clock through the platform's clock setting and answers its result. The editor
// never changes the host's clock: the default setting takes the time, does nothing and answers 0.
int32_t setLocalTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

// The platform's clock setting. Returns the setting it replaces; null restores the default.
using LocalTimeSetting = int32_t (*)(
    int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
LocalTimeSetting setLocalTimeSetting(LocalTimeSetting setting);

} // namespace OSSUPPORT
