/*
 * Keeps log records in two ring buffers guarded by one semaphore. append() builds and stamps a
 * record before taking the semaphore, then holds it only to push the record and raise the totals;
 * the readers hold it for one access and copy the value out. Without a semaphore lock() fails, so
 * a call before initialize() or after finalize() returns a failure or 0 and leaves the rings
 * alone.
 */
#include "dbgc/dbgc_DataLogger.h"

#include "klib/Report.h"
#include "os/os.h"
#include "ossupport/CalendarTime.h"

namespace DBGC {

namespace {

    constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
    constexpr int32_t kBadIndex = static_cast<int32_t>(0x80000001);
    constexpr int32_t kNotAllocated = static_cast<int32_t>(0x80000003);

    // A clock that cannot be read leaves the never-written date.
    void stampLocalTime(LogRecord& record)
    {
        // Read into 32-bit locals first, because the record keeps month to second in single bytes
        // and cannot receive them directly.
        int32_t year = 0;
        int32_t month = 0;
        int32_t day = 0;
        int32_t hour = 0;
        int32_t minute = 0;
        int32_t second = 0;
        if (OSSUPPORT::getLocalTime(&year, &month, &day, nullptr, &hour, &minute, &second) != 0)
            return;
        record.year = year;
        record.month = static_cast<uint8_t>(month);
        record.day = static_cast<uint8_t>(day);
        record.hour = static_cast<uint8_t>(hour);
        record.minute = static_cast<uint8_t>(minute);
        record.second = static_cast<uint8_t>(second);
    }

} // namespace

DataLoggerStore::~DataLoggerStore()
{
    if (m_semaphoreId != kNoSemaphore)
        finalize();
}

bool DataLoggerStore::lock()
{
    return m_semaphoreId != kNoSemaphore && osWaitSemaphore(m_semaphoreId) == OS_OK;
}

void DataLoggerStore::unlock()
{
    osSignalSemaphore(m_semaphoreId);
}

int32_t DataLoggerStore::initialize(uint32_t heapId, uint32_t eventCapacity, uint32_t debugCapacity)
{
    if (m_semaphoreId == kNoSemaphore) {
        const OSSemaphoreDescriptor descriptor = { 0, 0, 1, "Logger" };
        uint16_t id = kNoSemaphore;
        if (osCreateSemaphore(&id, &descriptor) != OS_OK) {
            K_DBGBRK();
            return kFailure;
        }
        m_semaphoreId = id;
    }
    // A repeated initialize() keeps the existing semaphore, so other threads wait here while the
    // rings are rebuilt.
    if (!lock())
        return kFailure;
    // The single | runs both allocations even if the first one fails; || would skip the second.
    const int32_t result = m_rings[0].allocate(heapId, eventCapacity) | m_rings[1].allocate(heapId, debugCapacity);
    m_totalCounts[0] = 0;
    m_totalCounts[1] = 0;
    unlock();
    return result;
}

int32_t DataLoggerStore::finalize()
{
    if (!lock())
        return kFailure;
    const int32_t result = m_rings[0].clear() | m_rings[1].clear();
    unlock();
    osDeleteSemaphore(m_semaphoreId);
    // Clearing the id makes later lock() calls fail and lets initialize() create a new semaphore.
    m_semaphoreId = kNoSemaphore;
    return result;
}

int32_t DataLoggerStore::append(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* message)
{
    if (kind > DataLogger::kDebugLog || m_semaphoreId == kNoSemaphore)
        return kFailure;
    LogRecord record;
    record.kind = kind;
    record.level = static_cast<int32_t>(level);
    record.sourceFile = file != nullptr ? file : "";
    record.line = line;
    record.message = message != nullptr ? message : "";
    stampLocalTime(record);
    if (!lock())
        return kFailure;
    int32_t result = 0;
    // Two events and three debug records give totals of 2 and 5, since an event counts in both
    // rings. The totals rise even when a push reports a failure.
    if (kind == DataLogger::kEventLog) {
        result |= m_rings[DataLogger::kEventLog].push(record);
        ++m_totalCounts[DataLogger::kEventLog];
    }
    result |= m_rings[DataLogger::kDebugLog].push(record);
    ++m_totalCounts[DataLogger::kDebugLog];
    unlock();
    return result;
}

uint32_t DataLoggerStore::getCount(uint32_t buffer)
{
    if (buffer >= kRingCount || !lock())
        return 0;
    const uint32_t count = m_rings[buffer].count();
    unlock();
    return count;
}

uint32_t DataLoggerStore::getTotalCount(uint32_t buffer)
{
    if (buffer >= kRingCount || !lock())
        return 0;
    const uint32_t total = m_totalCounts[buffer];
    unlock();
    return total;
}

int32_t DataLoggerStore::getRecord(uint32_t buffer, uint32_t index, LogRecord& record)
{
    record = LogRecord();
    if (buffer >= kRingCount || !lock())
        return kFailure;
    const KLIB::KRingBuffer<LogRecord>& ring = m_rings[buffer];
    int32_t result = 0;
    // at() is reached only for an allocated ring and an index below its capacity. The copy is made
    // under the semaphore, so a concurrent append() cannot change the slot halfway.
    if (!ring.isAllocated())
        result = kNotAllocated;
    else if (index >= ring.capacity())
        result = kBadIndex;
    else
        record = *ring.at(index);
    unlock();
    return result;
}

} // namespace DBGC
