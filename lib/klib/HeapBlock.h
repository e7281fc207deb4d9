#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace KLIB {

// The 8 bytes in front of every array or one-object block: the heap id the block came from,
// the element count as 24-bit big-endian, four zero bytes. They let any thread release a
// block without knowing its owner.
struct HeapBlockHeader
{
    static constexpr uint32_t kMaxCount = 0xFFFFFF;

    uint8_t heapId;
    uint8_t count[3];
    uint8_t reserved[4];

    void write(uint8_t id, uint32_t elementCount);
    uint32_t elementCount() const;

    // The header in front of the first element of a block.
    static HeapBlockHeader* of(void* elements);
    static const HeapBlockHeader* of(const void* elements);
};
static_assert(sizeof(HeapBlockHeader) == 8, "the block header is 8 bytes");

// Elements start 8 bytes behind the block's start; stricter alignments cannot be served.
constexpr size_t kHeapBlockAlignment = 8;

// Zero-filled room for count elements of elementSize bytes behind a written header, taken from
// the heap of that id with its trace flag. Null when the heap id is empty, the count is 0 or
// above 0xFFFFFF, or the heap has no room.
void* allocateBlock(uint32_t heapId, const char* owner, uint32_t count, size_t elementSize);
// Returns the block to the heap named in its header, with that heap's trace flag; nothing for a
// null pointer or a header naming no heap. Elements are not destroyed.
void releaseBlock(void* elements);
// The element count stored in the block's header (0 for a null pointer).
uint32_t blockElementCount(const void* elements);

// An array block of count elements: plain data is zero-filled, records are value-constructed.
template <typename T>
T* allocateArray(uint32_t heapId, const char* owner, uint32_t count)
{
    static_assert(alignof(T) <= kHeapBlockAlignment, "element alignment above the block header's");
    void* raw = allocateBlock(heapId, owner, count, sizeof(T));
    if (raw == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(raw);
    if constexpr (!std::is_trivially_default_constructible_v<T>) {
        uint32_t built = 0;
        try {
            for (; built < count; ++built)
                new (elements + built) T();
        } catch (...) {
            while (built > 0)
                elements[--built].~T();
            releaseBlock(raw);
            throw;
        }
    }
    return elements;
}

// Destroys the elements (count from the header) and returns the block; nothing for null.
template <typename T>
void releaseArray(T* elements)
{
    if (elements == nullptr)
        return;
    if constexpr (!std::is_trivially_destructible_v<T>) {
        const uint32_t count = blockElementCount(elements);
        for (uint32_t i = count; i > 0; --i)
            elements[i - 1].~T();
    }
    releaseBlock(const_cast<std::remove_cv_t<T>*>(elements));
}

// One object in a block with the header (count 1), built with the given arguments.
template <typename T, typename... Args>
T* newObject(uint32_t heapId, const char* owner, Args&&... args)
{
    static_assert(alignof(T) <= kHeapBlockAlignment, "object alignment above the block header's");
    void* raw = allocateBlock(heapId, owner, 1, sizeof(T));
    if (raw == nullptr)
        return nullptr;
    try {
        return new (raw) T(std::forward<Args>(args)...);
    } catch (...) {
        releaseBlock(raw);
        throw;
    }
}

// Destroys an object made by newObject (also through a base with a virtual destructor) and
// returns its block; nothing for null.
template <typename T>
void deleteObject(T* object)
{
    if (object == nullptr)
        return;
    void* block;
    if constexpr (std::is_polymorphic_v<T>)
        block = const_cast<void*>(dynamic_cast<const volatile void*>(object));
    else
        block = const_cast<std::remove_cv_t<T>*>(object);
    object->~T();
    releaseBlock(block);
}

} // namespace KLIB
