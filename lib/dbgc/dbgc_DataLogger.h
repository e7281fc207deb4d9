#pragma once

#include "klib/DataLogger.h"
#include "klib/KRingBuffer.h"

#include <cstdint>

namespace DBGC {

// The store behind the DataLogger front: the event log (ring 0) and the debug log (ring 1, every
// record, so it is the complete recent chronology), with a running total per ring. Filled and
// read from any thread under the operating-system semaphore "Logger" (not recursive: no
// operation calls another while holding it).
class DataLoggerStore : public ILogStore {
public:
    static constexpr uint32_t kRingCount = 2;

    DataLoggerStore() = default;
    ~DataLoggerStore() override;
    DataLoggerStore(const DataLoggerStore&) = delete;
    DataLoggerStore& operator=(const DataLoggerStore&) = delete;

    // Creates the semaphore when there is none, then (re)allocates both rings empty and zeroes
    // the totals; the OR of the two ring results; 0x80000000 when the semaphore cannot be made.
    int32_t initialize(uint32_t heapId, uint32_t eventCapacity, uint32_t debugCapacity);
    // Frees both rings and deletes the semaphore; 0x80000000 when there is no semaphore.
    int32_t finalize();

    // Stamps the local time (read before the semaphore, so racing records may be a second out
    // of order) and pushes: an event into both rings, a debug record into ring 1 only. The OR of
    // the push results; 0x80000000 without a semaphore or for a kind above 1.
    int32_t append(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* message) override;

    uint32_t getCount(uint32_t buffer) override;
    uint32_t getTotalCount(uint32_t buffer) override;
    // 0x80000000 without a semaphore or for a buffer above 1, 0x80000003 for an unallocated ring,
    // 0x80000001 for an index at or above the capacity; every failure leaves a default record.
    // Slots between the count and the capacity hold a default record or an overwritten one.
    int32_t getRecord(uint32_t buffer, uint32_t index, LogRecord& record) override;

private:
    static constexpr uint16_t kNoSemaphore = 0;

    // Takes the semaphore; false without one.
    bool lock();
    void unlock();

    KLIB::KRingBuffer<LogRecord> m_rings[kRingCount];
    uint32_t m_totalCounts[kRingCount] = {};
    uint16_t m_semaphoreId = kNoSemaphore;
};

} // namespace DBGC
