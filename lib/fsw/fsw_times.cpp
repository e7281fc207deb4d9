/*
 * Reads a file's times as UTC calendar records and converts UTC records to local time. Both ways
 * end in fromCalendar, which narrows a struct tm into an FswDateTime and refuses years out of
 * range. File times are gathered in local records first, so the caller's records are written only
 * when every conversion worked.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "fsw/NativePath.h"
#include "fsw/PosixEntry.h"
#include "fsw/fsw_api.h"

namespace {

// The range of calendar years the layer's date-times cover.
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;

bool isLeapYear(int year)
{
    // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and has
    // 29.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table and must be 1 to 12; isValidDateTime tests it before it calls this.
int daysInMonth(int year, int month)
{
    static const int kDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDateTime(const FswDateTime& value)
{
    return value.year >= kFirstYear && value.year <= kLastYear && value.month >= 1 && value.month <= 12
        && value.day >= 1 && value.day <= daysInMonth(value.year, value.month) && value.hour <= 23 && value.minute <= 59
        && value.second <= 59;
}

bool fromCalendar(const struct tm& calendar, FswDateTime* out)
{
    // struct tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 becomes
    // January 2024.
    const int year = calendar.tm_year + 1900;
    if (year < kFirstYear || year > kLastYear)
        return false;
    out->year = static_cast<uint16_t>(year);
    out->month = static_cast<uint8_t>(calendar.tm_mon + 1);
    out->day = static_cast<uint8_t>(calendar.tm_mday);
    out->hour = static_cast<uint8_t>(calendar.tm_hour);
    out->minute = static_cast<uint8_t>(calendar.tm_min);
    out->second = static_cast<uint8_t>(calendar.tm_sec);
    return true;
}

bool universalDateTime(const struct statx_timestamp& stamp, FswDateTime* out)
{
    const time_t seconds = static_cast<time_t>(stamp.tv_sec);
    struct tm calendar { };
    return ::gmtime_r(&seconds, &calendar) != nullptr && fromCalendar(calendar, out);
}

} // namespace

int32_t fsw_getFileTimes(FswDateTime* creation, FswDateTime* lastAccess, FswDateTime* lastWrite, const char* path)
{
    if ((creation == nullptr && lastAccess == nullptr && lastWrite == nullptr) || path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    struct statx status { };
    // Flags of 0 make statx follow a symbolic link, so the times are those of the link's target.
    if (::statx(AT_FDCWD, nativePath.get(), 0, STATX_ATIME | STATX_MTIME | STATX_BTIME, &status) != 0)
        return FSW::lastSystemError();
    // Not every file system keeps a birth time; the last write is the
    // closest time that is always there.
    const struct statx_timestamp& created = (status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime : status.stx_mtime;
    // All three are converted even when the caller wants one, so a time out of range in one of
    // them fails the whole call.
    FswDateTime times[3] = {};
    if (!universalDateTime(created, &times[0]) || !universalDateTime(status.stx_atime, &times[1])
        || !universalDateTime(status.stx_mtime, &times[2]))
        return FSW_E_UNEXPECTED;
    if (creation != nullptr)
        *creation = times[0];
    if (lastAccess != nullptr)
        *lastAccess = times[1];
    if (lastWrite != nullptr)
        *lastWrite = times[2];
    return FSW_OK;
}

int32_t fsw_toLocalTime(FswDateTime* local, const FswDateTime* universal)
{
    if (local == nullptr || universal == nullptr)
        return FSW_E_FAILED;
    const FswDateTime input = *universal; // local may be the same record
    struct tm calendar { };
    calendar.tm_year = input.year - 1900;
    calendar.tm_mon = input.month - 1;
    calendar.tm_mday = input.day;
    calendar.tm_hour = input.hour;
    calendar.tm_min = input.minute;
    calendar.tm_sec = input.second;
    ::tzset(); // the current time-zone rules, not those of the first call
    // timegm would quietly carry a 13th month or a 30th February over.
    if (isValidDateTime(input)) {
        // The result is not tested for -1, because that is also the valid time 1969-12-31
        // 23:59:59.
        const time_t seconds = ::timegm(&calendar);
        struct tm localCalendar { };
        // The zone offset can push the year past the limit: 30827-12-31 23:30 in a zone one hour
        // ahead lands in 30828. fromCalendar refuses that, and the caller gets the fallback record
        // below.
        if (::localtime_r(&seconds, &localCalendar) != nullptr && fromCalendar(localCalendar, local))
            return FSW_OK;
    }
    *local = FswDateTime { 2000, 1, 1, 0, 0, 0 };
    return FSW_E_FAILED;
}
