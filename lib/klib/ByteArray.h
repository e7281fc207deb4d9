#pragma once

#include <cstdint>

namespace KLIB {

// A zero-filled array block of count bytes from the heap of that id, under the owner name, with the
// block header in front. Null for an empty heap id, a count of 0 or above 0xFFFFFF, or a heap without
// room. Released with releaseArray.
uint8_t* allocateByteArray(uint32_t heapId, const char* owner, uint32_t count);

} // namespace KLIB
