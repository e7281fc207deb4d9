#pragma once

#include "klib/ContainerResult.h"
#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"

#include <algorithm>
#include <cstdint>

namespace KLIB {

// A ring of capacity records in one array block of a tagged heap ("KLIB::KRingBuffer").
// push keeps the newest records (a full ring drops its oldest); append never overwrites.
// Invariant: writeIndex = (oldestIndex + count) modulo capacity.
template <typename T>
class KRingBuffer
{
public:
    static constexpr const char* kOwnerTag = "KLIB::KRingBuffer";
    static constexpr int32_t kBadCapacity = static_cast<int32_t>(0x80000001);
    static constexpr int32_t kNoStorage = static_cast<int32_t>(0x80000002);
    static constexpr uint8_t kStateAllocated = 2;

    KRingBuffer() = default;
    KRingBuffer(const KRingBuffer&) = delete;
    KRingBuffer& operator=(const KRingBuffer&) = delete;
    ~KRingBuffer() { clear(); }

    // Clears first. 0x80000001 for capacity 0; 0x80000002 when the heap is unknown, the capacity
    // exceeds 0xFFFFFF or the heap has no room (the ring stays unallocated). Records start
    // value-initialised.
    int32_t allocate(uint32_t heapId, uint32_t capacity)
    {
        clear();
        if (capacity == 0)
            return kBadCapacity;
        if (heapManagerById(heapId) == nullptr || capacity > HeapBlockHeader::kMaxCount)
            return kNoStorage;
        m_records = allocateArray<T>(heapId, kOwnerTag, capacity);
        if (m_records == nullptr)
            return kNoStorage;
        m_capacity = capacity;
        m_state = kStateAllocated;
        m_heapId = static_cast<uint8_t>(heapId);
        return 0;
    }

    // Stores a copy; a full ring first drops its oldest record. 0x80000003 when not allocated.
    int32_t push(const T& record)
    {
        if (!isAllocated())
            return kContainerNotAllocated;
        if (m_count == m_capacity) {
            m_oldestIndex = advance(m_oldestIndex);
            --m_count;
        }
        store(record);
        return 0;
    }

    // Stores a copy only while the ring is not full: 0x80000002 when full (nothing is
    // overwritten), 0x80000003 when not allocated.
    int32_t append(const T& record)
    {
        if (!isAllocated())
            return kContainerNotAllocated;
        if (m_count == m_capacity)
            return kContainerFull;
        store(record);
        return 0;
    }

    // Stores copies of count records only when all of them fit: 0x80000002 when they do not
    // (nothing is stored), 0x80000003 when not allocated.
    int32_t appendAll(const T* records, uint32_t count)
    {
        if (!isAllocated())
            return kContainerNotAllocated;
        if (count > m_capacity - m_count)
            return kContainerFull;
        const uint32_t untilEnd = m_capacity - m_writeIndex;
        const uint32_t first = count < untilEnd ? count : untilEnd;
        std::copy_n(records, first, m_records + m_writeIndex);
        std::copy_n(records + first, count - first, m_records);
        m_writeIndex = count < untilEnd ? m_writeIndex + count : count - untilEnd;
        m_count += count;
        return 0;
    }

    // Drops every record (count and both positions 0) and keeps the storage.
    void makeEmpty()
    {
        m_count = 0;
        m_writeIndex = 0;
        m_oldestIndex = 0;
    }

    // Takes back the newest records until count remain (a writer undoing what it appended); the
    // slots keep what they held. Nothing happens for a count at or above the present one.
    void keepOldest(uint32_t count)
    {
        if (count >= m_count)
            return;
        m_count = count;
        m_writeIndex = slotOf(count);
    }

    // Destroys the records, returns the block to its heap and zeroes every field; 0.
    int32_t clear()
    {
        releaseArray(m_records);
        m_records = nullptr;
        m_capacity = 0;
        m_heapId = 0;
        m_state = 0;
        makeEmpty();
        return 0;
    }

    // Record i counted from the oldest, for i below the capacity (slots past the count hold
    // what they held before); null otherwise.
    const T* at(uint32_t i) const { return i < m_capacity ? &m_records[slotOf(i)] : nullptr; }
    T* at(uint32_t i) { return i < m_capacity ? &m_records[slotOf(i)] : nullptr; }

    bool isAllocated() const { return m_state == kStateAllocated; }
    uint32_t capacity() const { return m_capacity; }
    uint32_t count() const { return m_count; }
    uint32_t writeIndex() const { return m_writeIndex; }
    uint32_t oldestIndex() const { return m_oldestIndex; }
    uint8_t heapId() const { return m_heapId; }

private:
    uint32_t advance(uint32_t index) const { return index + 1 == m_capacity ? 0 : index + 1; }
    uint32_t slotOf(uint32_t i) const
    {
        const uint32_t slot = m_oldestIndex + i;
        return slot >= m_capacity ? slot - m_capacity : slot;
    }
    void store(const T& record)
    {
        m_records[m_writeIndex] = record;
        m_writeIndex = advance(m_writeIndex);
        ++m_count;
    }

    T* m_records = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_writeIndex = 0;
    uint32_t m_oldestIndex = 0;
    uint8_t m_state = 0;
    uint8_t m_heapId = 0;
};

} // namespace KLIB
