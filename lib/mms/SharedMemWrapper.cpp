/*
 * Allocates and frees through the given allocator or, without one, through the mms memory
 * functions. Both sides choose by the same pointer, so a block must be freed by a wrapper with the
 * same allocator.
 */
#include "mms/SharedMemWrapper.h"

#include <cstring>

#include "mms/IMemoryAllocator.h"
#include "mms/MmsMemory.h"

namespace MMS {

SharedMemWrapper::SharedMemWrapper(IMemoryAllocator* allocator) : m_allocator(allocator) {}

void* SharedMemWrapper::allocate(uint32_t size) const
{
    if (size == 0)
        return nullptr;
    if (m_allocator != nullptr)
        return m_allocator->allocate(size);
    return mmsAllocate(size, 0);
}

void* SharedMemWrapper::allocateZeroed(uint32_t size) const
{
    void* block = allocate(size);
    if (block != nullptr)
        std::memset(block, 0, size);
    return block;
}

int32_t SharedMemWrapper::free(void* block) const
{
    if (block == nullptr)
        return 0;
    if (m_allocator != nullptr)
        m_allocator->free(block);
    else
        mmsFree(block);
    return 0;
}

void* SharedMemWrapper::reallocate(void* oldBlock, uint32_t oldSize, uint32_t newSize) const
{
    if (newSize == 0) {
        free(oldBlock);
        return nullptr;
    }
    // On failure the old block is neither freed nor changed and stays with the caller.
    void* block = allocateZeroed(newSize);
    if (block == nullptr)
        return nullptr;
    // Growing from 8 to 16 bytes copies 8 and leaves the other 8 zero; shrinking copies only
    // newSize bytes.
    if (oldBlock != nullptr)
        std::memcpy(block, oldBlock, oldSize < newSize ? oldSize : newSize);
    free(oldBlock);
    return block;
}

} // namespace MMS
