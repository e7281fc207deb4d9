/*
 * Reads the host clock as local or UTC calendar fields through one shared helper, and hands
 * requests to set the clock to a replaceable function kept in an atomic. That function pointer is
 * never null: it starts as the do-nothing default, and a null replacement is turned back into it,
 * so the setter calls it without a check.
 */
#include "ossupport/CalendarTime.h"

#include <atomic>
#include <ctime>

namespace OSSUPPORT {
namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    void put(int32_t* output, int value)
    {
        if (output != nullptr)
            *output = value;
    }

    int32_t readCalendarTime(bool local, int32_t* year, int32_t* month, int32_t* day, int32_t* weekday, int32_t* hour,
        int32_t* minute, int32_t* second)
    {
        const std::time_t now = std::time(nullptr);
        std::tm parts {};
        // Both conversions fill the local record instead of a static buffer shared between
        // threads. On failure the outputs keep their old values.
        if (now == static_cast<std::time_t>(-1)
            || (local ? localtime_r(&now, &parts) : gmtime_r(&now, &parts)) == nullptr)
            return kFailed;
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
        put(year, parts.tm_year + 1900);
        put(month, parts.tm_mon + 1);
        put(day, parts.tm_mday);
        put(weekday, parts.tm_wday);
        put(hour, parts.tm_hour);
        put(minute, parts.tm_min);
        put(second, parts.tm_sec);
        return 0;
    }

    int32_t keepHostClock(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
    {
        return 0;
    }

    std::atomic<LocalTimeSetting> clockSetting { &keepHostClock };

} // namespace

int32_t getLocalTime(
    int32_t* year, int32_t* month, int32_t* day, int32_t* weekday, int32_t* hour, int32_t* minute, int32_t* second)
{
    return readCalendarTime(true, year, month, day, weekday, hour, minute, second);
}

int32_t getUtcTime(
    int32_t* year, int32_t* month, int32_t* day, int32_t* weekday, int32_t* hour, int32_t* minute, int32_t* second)
{
    return readCalendarTime(false, year, month, day, weekday, hour, minute, second);
}

int32_t setLocalTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    return clockSetting.load()(year, month, day, hour, minute, second);
}

LocalTimeSetting setLocalTimeSetting(LocalTimeSetting setting)
{
    return clockSetting.exchange(setting != nullptr ? setting : &keepHostClock);
}

} // namespace OSSUPPORT
