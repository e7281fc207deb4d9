#pragma once

#include <cstdint>

namespace MMS {

// Memory given by a field's creator; the model's memory wrappers route every allocation here.
class IMemoryAllocator
{
public:
    // A block of at least size bytes, or null.
    virtual void* allocate(uint32_t size) = 0;
    virtual void free(void* block) = 0;

protected:
    ~IMemoryAllocator() = default;
};

} // namespace MMS
