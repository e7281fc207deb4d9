#pragma once

#include "ZephraGUI/Service/ItemCacheList.h"

#include <cstdint>
#include <string>

namespace DBGC {
struct LogRecord;
}

namespace ZEPHRA {

// One record of the event or debug log; its date and time live in the fields below, the base
// time stamp stays at its initial value.
class LogItemCache : public ItemCache {
public:
    int32_t kind = 0; // 0 event, 1 debug
    int32_t level = 0;
    std::string message;
    int32_t year = 2000;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    uint32_t timeKey = 0; // orders the years 2000 to 2128 only, it wraps later
    std::string source;
    int32_t line = 0;
    int32_t index = 0; // position in the ring, 0 the oldest
};

// A snapshot of one ring of the log store, sortable by time or by message.
class LogItemCacheList : public ItemCacheListT<LogItemCache> {
public:
    static constexpr int32_t kColumnTime = 0;
    static constexpr int32_t kColumnMessage = 1;

    LogItemCacheList(uint32_t count, int32_t dateFormat, int32_t twelveHour);

    // Rows of the debug ring (debugBuffer non-zero) or of the event ring, oldest first.
    int32_t refresh(int32_t debugBuffer);
    // Records ever added to that ring: a new value means new records.
    uint32_t loggedCount(int32_t debugBuffer) const;
    // Fills a row from a record as the refresh does.
    int32_t setRecord(LogItemCache& row, const DBGC::LogRecord& record, int32_t index) const;

    int32_t sortKeyCount() const override { return 2; }
    int32_t compare(int32_t column, bool descending, const LogItemCache& a, const LogItemCache& b,
        bool primary) const override;
    // The primary column when it is 0 or 1, else 0.
    int32_t sortColumn() const;

    static uint32_t timeKeyOf(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
};

} // namespace ZEPHRA
