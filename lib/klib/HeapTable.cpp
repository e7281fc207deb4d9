#include "klib/HeapTable.h"

#include "klib/GlobalHeapManager.h"

#include <atomic>

namespace KLIB {
namespace {

constexpr int32_t kNoSuchHeap = static_cast<int32_t>(0x80000000);

struct HeapTable
{
    HeapTable() { heaps[kProcessHeapId] = &GlobalHeapManager::getInstance(); }

    IHeapManager* heaps[kHeapIdCount] = {};
    // Flags are read by every allocating thread; start-up may still set them.
    std::atomic<uint8_t> flags[kHeapIdCount] = {};
};

// Set up on first use, never torn down (blocks may be released during static destruction).
HeapTable& table()
{
    static HeapTable* const instance = new HeapTable();
    return *instance;
}

} // namespace

IHeapManager* heapManagerById(uint32_t heapId)
{
    HeapTable& heaps = table();
    return heapId < kHeapIdCount ? heaps.heaps[heapId] : nullptr;
}

uint8_t heapFlagsById(uint32_t heapId)
{
    if (heapManagerById(heapId) == nullptr)
        return 0;
    return table().flags[heapId].load(std::memory_order_relaxed);
}

int32_t setHeapFlags(uint32_t heapId, uint8_t flag)
{
    if (heapManagerById(heapId) == nullptr)
        return kNoSuchHeap;
    table().flags[heapId].store(flag, std::memory_order_relaxed);
    return 0;
}

} // namespace KLIB
