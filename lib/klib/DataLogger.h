#pragma once

#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <string>

namespace DBGC {

// One log record, copied by value into and out of a store. A default record is the value of a
// slot never written.
struct LogRecord {
    uint32_t kind = 0;  // 0 event, 1 debug
    int32_t level = 0;
    std::string sourceFile;
    int32_t line = 0;
    int32_t year = 2000;
    uint8_t month = 1;
    uint8_t day = 1;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    std::string message;
};

// Where the debug console keeps its log records (two rings: event and debug). The debug
// console attaches its store when it initialises; the store stamps date and time.
class ILogStore
{
public:
    static constexpr int32_t kNothingHeld = static_cast<int32_t>(0x80000000);

    virtual ~ILogStore() = default;
    // kind 0 event log (both rings), 1 debug log (debug ring only); file may be null. The
    // result of storing (0, or the store's failure).
    virtual int32_t append(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* message) = 0;

    // The read side; a store that only records (tests) holds nothing to read.
    virtual uint32_t getCount(uint32_t /*buffer*/) { return 0; }
    virtual uint32_t getTotalCount(uint32_t /*buffer*/) { return 0; }
    virtual int32_t getRecord(uint32_t /*buffer*/, uint32_t /*index*/, LogRecord& record)
    {
        record = LogRecord();
        return kNothingHeld;
    }
};

// The process-wide log store front. Until a store is attached every log call answers 0x80000000
// and the read side finds nothing.
class DataLogger
{
public:
    static constexpr uint32_t kEventLog = 0;
    static constexpr uint32_t kDebugLog = 1;
    static constexpr uint32_t kMessageSize = 256;

    static DataLogger& getInstance();

    // Formats into 256 bytes (longer text is cut) and appends one record; 0x80000000 when not
    // initialised, the kind is above 1 or the format is missing, else the store's result.
    int32_t vlog(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* format, va_list args)
        __attribute__((format(printf, 6, 0)));
    int32_t log(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* format, ...)
        __attribute__((format(printf, 6, 7)));

    // Records held in a buffer (0 event, 1 debug); 0 for another buffer or without a store.
    uint32_t getCount(uint32_t buffer);
    // Records ever stored into a buffer; 0 for another buffer or without a store. A reader polls
    // it to notice new records without copying.
    uint32_t getTotalCount(uint32_t buffer);
    // Record index counted from the oldest. 0x80000000 (and a default record) without a store,
    // else the store's answer.
    int32_t getRecord(uint32_t buffer, uint32_t index, LogRecord& record);

    // The store stays attached until detached; detaching waits for a running call.
    void attachStore(ILogStore* store);
    void detachStore();
    bool isInitialized() const;

private:
    DataLogger() = default;

    mutable std::mutex m_storeMutex;  // held while the store is used, so detaching waits
    ILogStore* m_store = nullptr;
};

} // namespace DBGC
