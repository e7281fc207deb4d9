#pragma once

#include <cstdarg>
#include <cstdint>
#include <mutex>

namespace DBGC {

// Where the debug console keeps its log records (two rings: event and debug). The debug
// console attaches its store when it initialises; the store stamps date and time.
class ILogStore
{
public:
    virtual ~ILogStore() = default;
    // kind 0 event log (both rings), 1 debug log (debug ring only); file may be null.
    virtual void append(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* message) = 0;
};

// The process-wide log store front. Until a store is attached every log call answers 0x80000000.
class DataLogger
{
public:
    static constexpr uint32_t kEventLog = 0;
    static constexpr uint32_t kDebugLog = 1;
    static constexpr uint32_t kMessageSize = 256;

    static DataLogger& getInstance();

    // Formats into 256 bytes and appends one record; 0x80000000 when not initialised, the kind is
    // above 1 or the format is missing, else 0.
    int32_t vlog(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* format, va_list args)
        __attribute__((format(printf, 6, 0)));
    int32_t log(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* format, ...)
        __attribute__((format(printf, 6, 7)));

    // The store stays attached until detached; detaching waits for a running append.
    void attachStore(ILogStore* store);
    void detachStore();
    bool isInitialized() const;

private:
    DataLogger() = default;

    mutable std::mutex m_storeMutex;  // held while appending, so detaching waits
    ILogStore* m_store = nullptr;
};

} // namespace DBGC
