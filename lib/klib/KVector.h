#pragma once

#include "klib/ContainerResult.h"
#include "klib/HeapBlock.h"

#include <cassert>
#include <cstdint>
#include <new>
#include <utility>

namespace KLIB {

// A vector over the tagged heaps whose room (maximum element count) is fixed when it is
// built: the whole room is reserved at once, so appending never allocates. The allocator tag
// names the storage in the heap's trace lines.
template <typename T>
class KVector
{
public:
    // A room that cannot be reserved (no memory, above 0xFFFFFF) leaves a room of 0.
    KVector(uint32_t room, const char* tag, uint32_t heapId = 0)
        : m_tag(tag), m_heapId(heapId)
    {
        reserve(room);
    }

    // The source's elements, tag, heap id and room.
    KVector(const KVector& other)
        : m_tag(other.m_tag), m_heapId(other.m_heapId)
    {
        if (reserve(other.m_room) != 0)
            return;
        for (const T& element : other)
            new (m_elements + m_size++) T(element);
    }

    KVector(KVector&& other) noexcept
        : m_elements(std::exchange(other.m_elements, nullptr)),
          m_size(std::exchange(other.m_size, 0)),
          m_room(std::exchange(other.m_room, 0)),
          m_tag(other.m_tag),
          m_heapId(other.m_heapId)
    {
    }

    KVector& operator=(const KVector&) = delete;

    KVector& operator=(KVector&& other) noexcept
    {
        if (this != &other) {
            releaseStorage();
            m_elements = std::exchange(other.m_elements, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_room = std::exchange(other.m_room, 0);
            m_tag = other.m_tag;
            m_heapId = other.m_heapId;
        }
        return *this;
    }

    ~KVector() { releaseStorage(); }

    // 0, or 0x80000002 past the room (the vector is left unchanged).
    int32_t append(const T& element)
    {
        if (m_size >= m_room)
            return kContainerFull;
        new (m_elements + m_size) T(element);
        ++m_size;
        return 0;
    }

    // Appends an element made from each item while there is room: 0, or 0x80000002 when some
    // did not fit (those are dropped).
    template <typename Item>
    int32_t appendEach(const Item* items, uint32_t count)
    {
        const uint32_t fitting = count < m_room - m_size ? count : m_room - m_size;
        for (uint32_t i = 0; i < fitting; ++i)
            new (m_elements + m_size + i) T(items[i]);
        m_size += fitting;
        return fitting == count ? 0 : kContainerFull;
    }

    // Destroys the elements and reserves the full room again: 0, or 0x80000001 with a room of 0.
    int32_t clear()
    {
        const uint32_t room = m_room;
        releaseStorage();
        return reserve(room);
    }

    // Destroys the elements from size on and keeps the storage (nothing is allocated).
    void truncate(uint32_t size)
    {
        while (m_size > size)
            m_elements[--m_size].~T();
    }

    uint32_t size() const { return m_size; }
    uint32_t room() const { return m_room; }
    bool isEmpty() const { return m_size == 0; }
    bool isFull() const { return m_size >= m_room; }
    const char* tag() const { return m_tag; }
    uint32_t heapId() const { return m_heapId; }

    // index below size().
    T& operator[](uint32_t index)
    {
        assert(index < m_size);
        return m_elements[index];
    }
    const T& operator[](uint32_t index) const
    {
        assert(index < m_size);
        return m_elements[index];
    }

    T* begin() { return m_elements; }
    T* end() { return m_elements + m_size; }
    const T* begin() const { return m_elements; }
    const T* end() const { return m_elements + m_size; }

private:
    int32_t reserve(uint32_t room)
    {
        m_room = 0;
        if (room == 0)
            return 0;
        static_assert(alignof(T) <= kHeapBlockAlignment, "element alignment above the block header's");
        m_elements = static_cast<T*>(allocateBlock(m_heapId, m_tag, room, sizeof(T)));
        if (m_elements == nullptr)
            return kContainerNoStorage;
        m_room = room;
        return 0;
    }

    void releaseStorage()
    {
        truncate(0);
        releaseBlock(m_elements);
        m_elements = nullptr;
        m_room = 0;
    }

    T* m_elements = nullptr;
    uint32_t m_size = 0;
    uint32_t m_room = 0;
    const char* m_tag;
    uint32_t m_heapId;
};

} // namespace KLIB
