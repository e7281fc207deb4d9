#pragma once

#include <cstddef>
#include <cstdint>

namespace KLIB {

// A heap that hands out blocks and names each block's owner in its trace lines.
// The trace flag of the heap's table entry is passed in: 0 keeps the heap silent.
class IHeapManager
{
public:
    static constexpr int32_t kNullBlock = static_cast<int32_t>(0x80000000);

    virtual const char* getName() const = 0;
    // A size figure of the heap, or -1 when the heap keeps none.
    virtual int32_t getSize() const = 0;
    // The block, or null.
    virtual void* allocate(size_t size, uint8_t traceFlag, const char* owner) = 0;
    // 0, or 0x80000000 for a null block.
    virtual int32_t free(void* block, uint8_t traceFlag) = 0;
    virtual ~IHeapManager() = default;
};

} // namespace KLIB
