#pragma once

#include <cstdint>

namespace MMS {

// Bits of the write flags byte that the field looks at.
constexpr uint8_t kWriteFlagQuiet = 0x02;        // root-image merges: mark the changes, wake nobody
constexpr uint8_t kWriteFlagRunPlugins = 0x10;   // image merges: run the link plug-ins for the changes
constexpr uint8_t kWriteFlagUnlinked = 0x04; // a change of this side's own: the link does not send it

// The change kinds a write hands its root: bit 0 for flags 0x04 or 0x80, bit 1 for flags 0x01,
// bit 2 for flags 0x20. A subscription whose ignore mask meets them is not flagged.
constexpr uint32_t changeKindsOf(uint8_t flags)
{
    return ((flags & 0x84u) != 0 ? 0x1u : 0u) | ((flags & 0x01u) != 0 ? 0x2u : 0u) | ((flags & 0x20u) != 0 ? 0x4u : 0u);
}

} // namespace MMS
