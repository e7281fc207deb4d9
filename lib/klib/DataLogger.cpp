/*
 * Forwards log calls and reads to whichever store is attached, holding one mutex for the whole
 * store call. Detaching takes the same mutex, so once it returns no call made through here still
 * uses the old store. A store must not call back into the logger, because the mutex is not
 * recursive.
 */
#include "klib/DataLogger.h"

#include "klib/Format.h"

namespace {
constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
}

namespace DBGC {

DataLogger& DataLogger::getInstance()
{
    static DataLogger instance;
    return instance;
}

int32_t DataLogger::vlog(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* format,
                         va_list args)
{
    // The kind is unsigned, so this one comparison leaves just 0 and 1.
    if (kind > kDebugLog || format == nullptr)
        return kFailure;
    std::lock_guard<std::mutex> guard(m_storeMutex);
    if (m_store == nullptr)
        return kFailure;
    char message[kMessageSize];
    const int32_t formatted = formatTextV(message, sizeof(message), nullptr, format, args);
    if (formatted != 0)
        return formatted;
    // The message lives on this stack frame, so a store has to copy the text it keeps.
    return m_store->append(kind, level, file, line, message);
}

int32_t DataLogger::log(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t result = vlog(kind, level, file, line, format, args);
    va_end(args);
    return result;
}

uint32_t DataLogger::getCount(uint32_t buffer)
{
    std::lock_guard<std::mutex> guard(m_storeMutex);
    return m_store != nullptr ? m_store->getCount(buffer) : 0;
}

uint32_t DataLogger::getTotalCount(uint32_t buffer)
{
    std::lock_guard<std::mutex> guard(m_storeMutex);
    return m_store != nullptr ? m_store->getTotalCount(buffer) : 0;
}

int32_t DataLogger::getRecord(uint32_t buffer, uint32_t index, LogRecord& record)
{
    std::lock_guard<std::mutex> guard(m_storeMutex);
    if (m_store == nullptr) {
        // The record is reset so that the caller does not see values left from an earlier read.
        record = LogRecord();
        return kFailure;
    }
    return m_store->getRecord(buffer, index, record);
}

void DataLogger::attachStore(ILogStore* store)
{
    std::lock_guard<std::mutex> guard(m_storeMutex);
    m_store = store;
}

void DataLogger::detachStore()
{
    attachStore(nullptr);
}

bool DataLogger::isInitialized() const
{
    std::lock_guard<std::mutex> guard(m_storeMutex);
    return m_store != nullptr;
}

} // namespace DBGC
