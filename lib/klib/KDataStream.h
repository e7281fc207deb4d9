#pragma once

#include "klib/HeapBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace KLIB {

// A ring of plain elements in one array block of a tagged heap ("KLIB::KDataStream"). Writing takes
// as many elements as the free room allows, reading gives at most what is held; both wrap at the
// capacity. A capacity of 0, above 0xFFFFFF or a failed allocation leaves the ring with capacity 0.
// No lock: the owner serialises access.
template <typename T> class KDataStream {
    static_assert(std::is_trivially_copyable_v<T>, "the ring copies elements as bytes");

public:
    static constexpr const char* kOwnerTag = "KLIB::KDataStream";
    static constexpr int32_t kNullBuffer = static_cast<int32_t>(0x80000002);

    KDataStream(uint32_t heapId, uint32_t capacity)
        : m_data(allocateArray<T>(heapId, kOwnerTag, capacity))
        , m_capacity(m_data != nullptr ? capacity : 0)
        , m_heapId(static_cast<uint8_t>(heapId))
    {
    }
    KDataStream(const KDataStream&) = delete;
    KDataStream& operator=(const KDataStream&) = delete;
    ~KDataStream() { releaseArray(m_data); }

    // Copies min(wanted, count) elements from the read position on. 0x80000002 for a null destination.
    int32_t read(T* destination, uint32_t wanted, uint32_t* countRead)
    {
        if (countRead != nullptr)
            *countRead = 0;
        if (destination == nullptr)
            return kNullBuffer;
        const uint32_t total = std::min(wanted, m_count);
        const uint32_t first = std::min(total, m_capacity - m_readPosition);
        copyElements(destination, m_data + m_readPosition, first);
        copyElements(destination + first, m_data, total - first);
        m_readPosition = wrap(m_readPosition + total);
        m_count -= total;
        if (countRead != nullptr)
            *countRead = total;
        return 0;
    }

    // Copies min(offered, free room) elements to the write position. 0x80000002 for a null source.
    int32_t write(const T* source, uint32_t offered, uint32_t* countWritten)
    {
        if (countWritten != nullptr)
            *countWritten = 0;
        if (source == nullptr)
            return kNullBuffer;
        const uint32_t total = std::min(offered, freeSpace());
        const uint32_t first = std::min(total, m_capacity - m_writePosition);
        copyElements(m_data + m_writePosition, source, first);
        copyElements(m_data, source + first, total - first);
        m_writePosition = wrap(m_writePosition + total);
        m_count += total;
        if (countWritten != nullptr)
            *countWritten = total;
        return 0;
    }

    // Drops every element; the block stays.
    void makeEmpty()
    {
        m_count = 0;
        m_readPosition = 0;
        m_writePosition = 0;
    }

    uint32_t capacity() const { return m_capacity; }
    uint32_t count() const { return m_count; }
    uint32_t freeSpace() const { return m_capacity - m_count; }
    uint32_t readPosition() const { return m_readPosition; }
    uint32_t writePosition() const { return m_writePosition; }
    uint8_t heapId() const { return m_heapId; }

private:
    static void copyElements(T* to, const T* from, uint32_t count)
    {
        if (count > 0)
            std::memcpy(to, from, count * sizeof(T));
    }
    uint32_t wrap(uint32_t position) const { return position >= m_capacity ? position - m_capacity : position; }

    T* m_data;
    uint32_t m_capacity;
    uint32_t m_count = 0;
    uint32_t m_writePosition = 0;
    uint32_t m_readPosition = 0;
    uint8_t m_heapId;
};

} // namespace KLIB
