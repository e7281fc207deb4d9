/*
 * Holds the sort history and text formats that all rows of a cache list share. setSortKey only
 * rearranges the history; sorting walks it later from the back, so the last column chosen decides
 * and older ones break ties. The comparisons turn the usual sign round because the sort predicate
 * tests for a result above 0.
 */
#include "ZephraGUI/Service/ItemCacheList.h"

#include "klib/Format.h"

#include <cstring>

namespace ZEPHRA {

namespace {

constexpr uint32_t kTextSize = 128;

} // namespace

ItemCacheListBase::ItemCacheListBase(int32_t dateFormat, int32_t twelveHour)
    : m_dateFormat(dateFormat)
    , m_twelveHour(twelveHour)
{
}

int32_t ItemCacheListBase::setDateFormat(int32_t format)
{
    m_dateFormat = format;
    return 0;
}

int32_t ItemCacheListBase::setTimeFormat(int32_t twelveHour)
{
    m_twelveHour = twelveHour;
    return 0;
}

int32_t ItemCacheListBase::sortKey() const
{
    return m_sortKeys.empty() ? 0 : m_sortKeys.back().first;
}

bool ItemCacheListBase::sortDescending() const
{
    return m_sortKeys.empty() ? false : m_sortKeys.back().second;
}

int32_t ItemCacheListBase::setSortKey(int32_t column, bool descending)
{
    const auto same = std::find_if(m_sortKeys.begin(), m_sortKeys.end(),
        [column](const std::pair<int32_t, bool>& entry) { return entry.first == column; });
    // Removing the old entry keeps each column once: with a limit of 3 and the history 1, 2, 3,
    // choosing 2 leaves 1, 3, 2.
    if (same != m_sortKeys.end())
        m_sortKeys.erase(same);
    const int32_t limit = sortKeyCount();
    // A limit of 0 empties the history, yet the new column is still added below, so one key
    // remains.
    while (!m_sortKeys.empty() && static_cast<int32_t>(m_sortKeys.size()) >= limit)
        m_sortKeys.pop_front();
    m_sortKeys.emplace_back(column, descending);
    return 0;
}

std::string ItemCacheListBase::formatDate(const ItemTimeStamp& stamp) const
{
    char text[kTextSize];
    if (m_dateFormat == kDateDayMonthYear)
        formatText(text, kTextSize, nullptr, "%02d/%02d/%4d", stamp.day, stamp.month, stamp.year);
    else if (m_dateFormat == kDateYearMonthDay)
        formatText(text, kTextSize, nullptr, "%4d/%02d/%02d", stamp.year, stamp.month, stamp.day);
    else
        formatText(text, kTextSize, nullptr, "%02d/%02d/%4d", stamp.month, stamp.day, stamp.year);
    return text;
}

std::string ItemCacheListBase::formatTime(const ItemTimeStamp& stamp) const
{
    int32_t hour = stamp.hour;
    const char* suffix = "";
    if (m_twelveHour == 0) {
        hour %= 24;
    } else if (hour < 12) {
        suffix = " AM";
    } else {
        hour %= 12;
        suffix = " PM";
    }
    // Midnight (0) and noon (12 % 12) both arrive as 0 and print as 12; 13:05:09 becomes 1:05:09
    // PM.
    if (m_twelveHour != 0 && hour == 0)
        hour = 12;
    char text[kTextSize];
    formatText(text, kTextSize, nullptr, "%d:%02d:%02d%s", hour, stamp.minute % 60, stamp.second % 60, suffix);
    return text;
}

KVariant ItemCacheListBase::formatTimeStamp(const ItemTimeStamp& stamp) const
{
    const std::string text = formatDate(stamp) + "\n" + formatTime(stamp);
    return KVariant(text.c_str(), static_cast<uint32_t>(text.size()));
}

int32_t ItemCacheListBase::compareText(const char* a, const char* b)
{
    // Null counts as empty text, which goes before any other.
    const int order = std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
    return order < 0 ? 1 : (order > 0 ? -1 : 0);
}

int32_t ItemCacheListBase::compareText(const KVariant& a, const KVariant& b)
{
    return compareText(a.getString(), b.getString());
}

int32_t ItemCacheListBase::compareNumber(int64_t a, int64_t b)
{
    return a < b ? 1 : (a > b ? -1 : 0);
}

int32_t ItemCacheListBase::compareTimeStamp(const ItemTimeStamp& a, const ItemTimeStamp& b)
{
    const auto key = [](const ItemTimeStamp& s) {
        // Each multiplier exceeds its field's largest value (month 12 under 16, minute 59 under
        // 64), so no field spills into the next and the year weighs most.
        return ((((static_cast<int64_t>(s.year) * 16 + s.month) * 32 + s.day) * 32 + s.hour) * 64 + s.minute) * 64
            + s.second;
    };
    return compareNumber(key(a), key(b));
}

} // namespace ZEPHRA
