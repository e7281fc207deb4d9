/*
 * Allocates byte arrays by forwarding to the allocateArray template for uint8_t.
 */
#include "klib/ByteArray.h"

#include "klib/HeapBlock.h"

namespace KLIB {

uint8_t* allocateByteArray(uint32_t heapId, const char* owner, uint32_t count)
{
    return allocateArray<uint8_t>(heapId, owner, count);
}

} // namespace KLIB
