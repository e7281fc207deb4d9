/*
 * Hands out zeroed blocks behind a small header and later reads that header to find the heap they
 * go back to. allocateBlock returns the address just past the header, and the release and count
 * functions step back by the same distance, so they need exactly that address or null.
 */
#include "klib/HeapBlock.h"

#include "klib/HeapTable.h"
#include "klib/IHeapManager.h"
#include "klib/Report.h"

#include <cstdint>
#include <cstring>

namespace KLIB {

void HeapBlockHeader::write(uint8_t id, uint32_t elementCount)
{
    heapId = id;
    // High byte first: a count of 0x012345 is stored as 01 23 45.
    count[0] = static_cast<uint8_t>(elementCount >> 16);
    count[1] = static_cast<uint8_t>(elementCount >> 8);
    count[2] = static_cast<uint8_t>(elementCount);
    std::memset(reserved, 0, sizeof(reserved));
}

uint32_t HeapBlockHeader::elementCount() const
{
    return (uint32_t{count[0]} << 16) | (uint32_t{count[1]} << 8) | uint32_t{count[2]};
}

HeapBlockHeader* HeapBlockHeader::of(void* elements)
{
    return reinterpret_cast<HeapBlockHeader*>(static_cast<uint8_t*>(elements) - sizeof(HeapBlockHeader));
}

const HeapBlockHeader* HeapBlockHeader::of(const void* elements)
{
    return reinterpret_cast<const HeapBlockHeader*>(static_cast<const uint8_t*>(elements) - sizeof(HeapBlockHeader));
}

void* allocateBlock(uint32_t heapId, const char* owner, uint32_t count, size_t elementSize)
{
    IHeapManager* heap = heapManagerById(heapId);
    if (heap == nullptr || count == 0 || count > HeapBlockHeader::kMaxCount)
        return nullptr;
    // Dividing avoids a wrapped product: with a 32-bit size_t, 0xFFFFFF elements of 257 bytes
    // would wrap to 0xFFFEFF bytes. An element size of 0 must skip the division.
    if (elementSize != 0 && count > (SIZE_MAX - sizeof(HeapBlockHeader)) / elementSize)
        return nullptr;
    const size_t blockSize = count * elementSize + sizeof(HeapBlockHeader);
    void* block = heap->allocate(blockSize, heapFlagsById(heapId), owner);
    if (block == nullptr)
        return nullptr;
    // Has to come before the header is written, or it would erase the heap id and count.
    std::memset(block, 0, blockSize);
    auto* header = static_cast<HeapBlockHeader*>(block);
    // The cast loses nothing, since a heap was found only for an id below 32.
    header->write(static_cast<uint8_t>(heapId), count);
    return header + 1;
}

void releaseBlock(void* elements)
{
    if (elements == nullptr)
        return;
    HeapBlockHeader* header = HeapBlockHeader::of(elements);
    IHeapManager* heap = heapManagerById(header->heapId);
    if (heap == nullptr) {
        // A header naming no heap: the block is not ours to release.
        K_DBGBRK();
        return;
    }
    if (heap->free(header, heapFlagsById(header->heapId)) != 0)
        K_DBGBRK();
}

uint32_t blockElementCount(const void* elements)
{
    return elements == nullptr ? 0 : HeapBlockHeader::of(elements)->elementCount();
}

} // namespace KLIB
