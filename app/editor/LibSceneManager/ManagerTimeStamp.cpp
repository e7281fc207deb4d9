/*
 * Formats a file time stamp as zero-padded text and parses that text back for sorting; the print
 * format and the parse pattern must stay in step, month before day.
 */
#include "editor/LibSceneManager/ManagerTimeStamp.h"

#include "FileCache/fcache_FileTimeStamp.h"

namespace ZEPHRA {

QString managerTimeStampText(const FILECACHE::FileTimeStamp& stamp)
{
    return QString::asprintf("%02u/%02u/%04u %02u:%02u:%02u", unsigned(stamp.month), unsigned(stamp.day),
        unsigned(stamp.year), unsigned(stamp.hour), unsigned(stamp.minute), unsigned(stamp.second));
}

QDateTime managerSortDateTime(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

} // namespace ZEPHRA
