/*
 * Builds the texts of a log record from its numbers: a time stamp, a message without line breaks
 * and the base name of an export. The functions are independent and keep no state. Month, day,
 * minute and second get a leading zero; the year does not, nor does the hour of a time stamp.
 */
#include "ZephraGUI/Setting/util_LogText.h"

#include "ZephraGUI/Service/LogItemCacheList.h"

namespace ZEPHRA {
namespace LogText {

    namespace {
        // The year fills %0, the month %1 and the day %2, so 5 March 2024 reads 03/05/2024,
        // 05/03/2024 or 2024/03/05.
        const char* const kDatePatterns[] = { "%1/%2/%0", "%2/%1/%0", "%0/%1/%2" };
        constexpr int32_t kDatePatternCount = 3;
        constexpr int32_t kTwelveHourFormat = 1;

        QString twoDigits(int32_t value)
        {
            return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
        }
    } // namespace

    QString timeStamp(const LogItemCache& item, int32_t dateFormat, int32_t timeFormat)
    {
        const int32_t pattern = dateFormat >= 0 && dateFormat < kDatePatternCount ? dateFormat : 0;
        const QString date = QString::fromLatin1(kDatePatterns[pattern])
                                 .arg(QString::number(item.year), twoDigits(item.month), twoDigits(item.day));
        int32_t hour = item.hour;
        QString suffix;
        if (timeFormat == kTwelveHourFormat) {
            suffix = hour >= 12 ? QStringLiteral(" PM") : QStringLiteral(" AM");
            // Hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM; the suffix is chosen
            // before the hour is reduced.
            if (hour >= 12)
                hour -= 12;
            if (hour == 0)
                hour = 12;
        }
        return date
            + QStringLiteral(" %0:%1:%2").arg(QString::number(hour), twoDigits(item.minute), twoDigits(item.second))
            + suffix;
    }

    QString comment(const LogItemCache& item)
    {
        return QString::fromUtf8(item.message.c_str()).remove(QLatin1Char('\n'));
    }

    QString exportBaseName(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
    {
        return QStringLiteral("TZ8_%0%1%2_%3%4%5")
            .arg(QString::number(year), twoDigits(month), twoDigits(day), twoDigits(hour), twoDigits(minute),
                twoDigits(second));
    }

} // namespace LogText
} // namespace ZEPHRA
