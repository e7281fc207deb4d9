#pragma once

#include <QString>

#include <cstdint>

namespace ZEPHRA {

class LogItemCache;

// How a log record reads on the LOG screen and in its exported file.
namespace LogText {

    // Date by the date format (0 month/day/year, 1 day/month/year, 2 year/month/day, others as
    // 0), then " h:mm:ss", in time format 1 as a 12-hour clock with " AM"/" PM".
    QString timeStamp(const LogItemCache& item, int32_t dateFormat, int32_t timeFormat);
    // The message on one line: every line feed removed.
    QString comment(const LogItemCache& item);
    // "TZ8_YYYYMMDD_hhmmss".
    QString exportBaseName(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

} // namespace LogText

} // namespace ZEPHRA
