#include "klib/MemoryUtils.h"

#include <cstring>

namespace {
constexpr int32_t kNullArgument = static_cast<int32_t>(0x80000003);
}

int32_t compareMemory(const void* first, const void* second, uint32_t count)
{
    if (first == nullptr || second == nullptr)
        return kNullArgument;
    const auto* a = static_cast<const uint8_t*>(first);
    const auto* b = static_cast<const uint8_t*>(second);
    for (uint32_t i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : 2;
    }
    return 0;
}

int32_t copyMemory(void* destination, const void* source, uint32_t count)
{
    if (destination == nullptr || source == nullptr)
        return kNullArgument;
    std::memmove(destination, source, count);
    return 0;
}

int32_t fillMemory(void* buffer, uint8_t byte, uint32_t count)
{
    if (buffer == nullptr || count == 0)
        return kNullArgument;
    std::memset(buffer, byte, count);
    return 0;
}
