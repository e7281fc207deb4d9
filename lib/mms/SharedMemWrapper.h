#pragma once

#include <cstdint>

namespace MMS {

class IMemoryAllocator;

// The model's memory provider: the given allocator, or blocks of the global heap tagged
// "MMS Wrap" when there is none.
class SharedMemWrapper
{
public:
    explicit SharedMemWrapper(IMemoryAllocator* allocator = nullptr);
    virtual ~SharedMemWrapper() = default;
    SharedMemWrapper(const SharedMemWrapper&) = delete;
    SharedMemWrapper& operator=(const SharedMemWrapper&) = delete;

    // Null for size 0 or when no memory is left. The block is not cleared.
    void* allocate(uint32_t size) const;
    // As allocate, then cleared.
    void* allocateZeroed(uint32_t size) const;
    // A null block is ignored; answers 0.
    int32_t free(void* block) const;
    // New size 0 frees the old block and answers null. Otherwise a cleared block of the new size
    // receives min(old, new) bytes of the old one, which is then freed; null when no memory
    // (the old block is kept).
    void* reallocate(void* oldBlock, uint32_t oldSize, uint32_t newSize) const;

private:
    IMemoryAllocator* m_allocator;
};

} // namespace MMS
