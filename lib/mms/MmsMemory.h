#pragma once

#include <cstdint>

// Global-heap blocks tagged "MMS Wrap" for the model's objects made outside any arena.
constexpr const char* kMmsHeapTag = "MMS Wrap";

// Null for 0 bytes or when the heap has no room; the second word is not used.
void* mmsAllocate(uint32_t size, uint32_t unused);
// 0 (also for null).
int32_t mmsFree(void* block);
