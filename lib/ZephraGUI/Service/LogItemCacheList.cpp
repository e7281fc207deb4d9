/*
 * Copies one ring of the data logger into rows that can be sorted by time or message. A refresh
 * rebuilds the whole table through setRecord, which also packs the date and time into the single
 * number that compare uses for the time column. The rows are copies, so later log entries appear
 * only after another refresh.
 */
#include "ZephraGUI/Service/LogItemCacheList.h"

#include "klib/DataLogger.h"

namespace ZEPHRA {

namespace {

uint32_t bufferOf(int32_t debugBuffer)
{
    return debugBuffer != 0 ? DBGC::DataLogger::kDebugLog : DBGC::DataLogger::kEventLog;
}

} // namespace

LogItemCacheList::LogItemCacheList(uint32_t count, int32_t dateFormat, int32_t twelveHour)
    : ItemCacheListT<LogItemCache>(count, dateFormat, twelveHour)
{
}

int32_t LogItemCacheList::refresh(int32_t debugBuffer)
{
    DBGC::DataLogger& store = DBGC::DataLogger::getInstance();
    const uint32_t buffer = bufferOf(debugBuffer);
    std::vector<LogItemCache>& table = mutableRows();
    // Old rows go first, and their selection with them, since setRecord starts each row
    // unselected.
    table.clear();
    // The count is read once, so records added during the loop wait for the next refresh.
    const uint32_t count = store.getCount(buffer);
    table.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        DBGC::LogRecord record;
        // An unreadable record leaves the default values.
        if (store.getRecord(buffer, i, record) != 0)
            record = DBGC::LogRecord();
        LogItemCache row;
        setRecord(row, record, static_cast<int32_t>(i));
        table.push_back(row);
    }
    return 0;
}

uint32_t LogItemCacheList::loggedCount(int32_t debugBuffer) const
{
    return DBGC::DataLogger::getInstance().getTotalCount(bufferOf(debugBuffer));
}

int32_t LogItemCacheList::setRecord(LogItemCache& row, const DBGC::LogRecord& record, int32_t index) const
{
    row.setOwner(this);
    row.setSelected(false);
    row.kind = static_cast<int32_t>(record.kind);
    row.level = record.level;
    row.message = record.message;
    row.year = record.year;
    row.month = record.month;
    row.day = record.day;
    row.hour = record.hour;
    row.minute = record.minute;
    row.second = record.second;
    // Reads the row's own fields, so it must follow the six assignments above.
    row.timeKey = timeKeyOf(row.year, row.month, row.day, row.hour, row.minute, row.second);
    row.source = record.sourceFile;
    row.line = record.line;
    row.index = index;
    return 0;
}

uint32_t LogItemCacheList::timeKeyOf(
    int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    // Unsigned arithmetic throughout: out-of-range fields wrap instead of overflowing.
    uint32_t key = static_cast<uint32_t>(year) - 2000u;
    // Months and days count from 1 without breaking the order: December of one year gives 12y +
    // 12, the next January 12y + 13. One second past midnight on 1 January 2000 runs 0, 1, 32,
    // 768, 46080 and ends at 2856961.
    key = key * 12u + static_cast<uint32_t>(month);
    key = key * 31u + static_cast<uint32_t>(day);
    key = key * 24u + static_cast<uint32_t>(hour);
    key = key * 60u + static_cast<uint32_t>(minute);
    return key * 62u + static_cast<uint32_t>(second);
}

int32_t LogItemCacheList::compare(
    int32_t column, bool descending, const LogItemCache& a, const LogItemCache& b, bool /*primary*/) const
{
    // Swapping the operands reverses the order while equal rows still compare as 0.
    const LogItemCache& first = descending ? b : a;
    const LogItemCache& second = descending ? a : b;
    if (column == kColumnTime)
        return compareNumber(first.timeKey, second.timeKey);
    if (column == kColumnMessage)
        return compareText(first.message.c_str(), second.message.c_str());
    return 0;
}

int32_t LogItemCacheList::sortColumn() const
{
    const int32_t column = sortKey();
    return column == kColumnMessage ? kColumnMessage : kColumnTime;
}

} // namespace ZEPHRA
