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
    if (kind > kDebugLog || format == nullptr)
        return kFailure;
    std::lock_guard<std::mutex> guard(m_storeMutex);
    if (m_store == nullptr)
        return kFailure;
    char message[kMessageSize];
    const int32_t result = formatTextV(message, sizeof(message), nullptr, format, args);
    if (result != 0)
        return result;
    m_store->append(kind, level, file, line, message);
    return 0;
}

int32_t DataLogger::log(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t result = vlog(kind, level, file, line, format, args);
    va_end(args);
    return result;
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
