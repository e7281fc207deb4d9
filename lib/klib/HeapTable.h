#pragma once

#include <cstdint>

namespace KLIB {

class IHeapManager;

// The process-wide table of heaps by one-byte id: id 0 is the process heap,
// ids 1 to 31 are free for other heaps and stay empty in this program.
constexpr uint32_t kHeapIdCount = 32;
constexpr uint32_t kProcessHeapId = 0;

// The heap of that id, or null for an id of 32 or more or an empty id.
IHeapManager* heapManagerById(uint32_t heapId);
// The trace flag of that heap; 0 for an id of 32 or more or an empty id.
uint8_t heapFlagsById(uint32_t heapId);
// 0, or 0x80000000 for an id of 32 or more or an empty id.
int32_t setHeapFlags(uint32_t heapId, uint8_t flag);

} // namespace KLIB
