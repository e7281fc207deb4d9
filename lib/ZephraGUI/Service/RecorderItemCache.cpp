/*
 * Wraps recorder file entries as list rows and supplies their sorting and lookup. The constructor
 * derives the base row's key, time stamp and selection from the entry, while compare, selectedItem
 * and findRow read the entry itself. When no file is selected, a shared placeholder row stands in,
 * so callers get a reference in either case.
 */
#include "ZephraGUI/Service/RecorderItemCache.h"

#include "ZephraGUI/Service/ListCacheSupport.h"

#include <utility>

namespace ZEPHRA {

RecorderItemCache::RecorderItemCache(const RecPlay::FileEntry& fileEntry)
    : entry(fileEntry)
{
    setKey(textVariant(entry.longName.c_str()));
    ItemTimeStamp stamp;
    stamp.year = entry.year;
    stamp.month = entry.month;
    stamp.day = entry.day;
    stamp.hour = entry.hour;
    stamp.minute = entry.minute;
    stamp.second = entry.second;
    setTimeStamp(stamp);
    setSelected((entry.userFlag & kSelectedFile) != 0);
}

NullRecorderItemCache& NullRecorderItemCache::instance()
{
    // Never selected, never written: reset whenever it is handed out.
    static NullRecorderItemCache item;
    // Callers share this one object, so a reference kept from an earlier call is reset as well.
    item = NullRecorderItemCache();
    return item;
}

RecorderItemCacheListCore::RecorderItemCacheListCore(uint32_t count, int32_t dateFormat, int32_t twelveHour)
    : ItemCacheListT<RecorderItemCache>(count, dateFormat, twelveHour)
{
}

int32_t RecorderItemCacheListCore::compare(
    int32_t column, bool descending, const RecorderItemCache& a, const RecorderItemCache& b, bool primary) const
{
    (void)primary;
    const RecorderItemCache& first = descending ? b : a;
    const RecorderItemCache& second = descending ? a : b;
    switch (column) {
    case kColumnMark:
        // Flags are compared as 0 or 1, so rows with the same mark count as equal.
        return compareNumber(first.isMarked() ? 1 : 0, second.isMarked() ? 1 : 0);
    case kColumnType:
        return compareNumber(first.isFolder() ? 1 : 0, second.isFolder() ? 1 : 0);
    case kColumnName:
        return compareText(first.entry.longName.c_str(), second.entry.longName.c_str());
    case kColumnArtist:
        return compareText(first.entry.artist.c_str(), second.entry.artist.c_str());
    case kColumnPlayTime:
        return compareNumber(first.entry.playTime, second.entry.playTime);
    default:
        return 0;
    }
}

RecorderItemCache& RecorderItemCacheListCore::selectedItem(int32_t& position)
{
    for (int32_t i = 0; i < rowCount(); ++i) {
        // The first flagged row wins if several carry the bit. A position of -1 is how a caller
        // tells the placeholder from a real row.
        if ((row(i).entry.userFlag & RecorderItemCache::kSelectedFile) != 0) {
            position = i;
            return row(i);
        }
    }
    position = -1;
    return NullRecorderItemCache::instance();
}

int32_t RecorderItemCacheListCore::findRow(const std::string& name) const
{
    for (int32_t i = 0; i < rowCount(); ++i) {
        // The match is exact, including case, and the first of several equal names is returned.
        if (row(i).entry.longName == name)
            return i;
    }
    return -1;
}

} // namespace ZEPHRA
