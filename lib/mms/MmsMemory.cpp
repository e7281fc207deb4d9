/*
 * Takes blocks from the process heap and returns them there; both functions use the same heap id
 * and flags, so a block from mmsAllocate has to go back through mmsFree.
 */
#include "mms/MmsMemory.h"

#include "klib/Heap.h"

void* mmsAllocate(uint32_t size, uint32_t /*unused*/)
{
    if (size == 0)
        return nullptr;
    KLIB::IHeapManager* heap = KLIB::heapManagerById(KLIB::kProcessHeapId);
    if (heap == nullptr)
        return nullptr;
    return heap->allocate(size, KLIB::heapFlagsById(KLIB::kProcessHeapId), kMmsHeapTag);
}

int32_t mmsFree(void* block)
{
    if (block == nullptr)
        return 0;
    KLIB::IHeapManager* heap = KLIB::heapManagerById(KLIB::kProcessHeapId);
    if (heap != nullptr)
        heap->free(block, KLIB::heapFlagsById(KLIB::kProcessHeapId));
    return 0;
}
