#pragma once

#include <cstdint>

namespace KLIB {

// Result codes shared by the base library's containers.
// No storage: a reservation failed (the container's room is then 0).
constexpr int32_t kContainerNoStorage = static_cast<int32_t>(0x80000001);
// Full: appending past the room; the container is left unchanged.
constexpr int32_t kContainerFull = static_cast<int32_t>(0x80000002);
// Not allocated: a ring used before its storage was allocated.
constexpr int32_t kContainerNotAllocated = static_cast<int32_t>(0x80000003);

} // namespace KLIB
