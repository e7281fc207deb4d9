#pragma once

#include <cstdint>

namespace MMS {

// Structures that may live in caller-given memory link by offsets from a base. The offsets
// are pointer-wide: blocks of one list can lie further apart than 2 GiB on 64-bit hosts.
inline intptr_t offsetFrom(const void* base, const void* target)
{
    return static_cast<intptr_t>(reinterpret_cast<uintptr_t>(target) - reinterpret_cast<uintptr_t>(base));
}

template <typename T>
T* linkedAt(const void* base, intptr_t offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>(offset));
}

} // namespace MMS
