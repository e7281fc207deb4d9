#pragma once

#include <cstdint>

namespace MMS {

class ParameterNode;
struct ChangeMap;
struct ElementPositions;
struct NodeAddress;

// A parameter node's share of the change scans: its elements' bits in a subscription's change
// map, one bit per slot.
class ParameterChangeScan
{
public:
    // Where a scan reports what it found: the element index at the parameter's level and the
    // depth of the address.
    struct Hit
    {
        uint32_t* indexes;
        uint32_t capacity;
        uint32_t depth;
    };

    // The addressed element's bit as 1 or 0 into changed; with clear a set bit is cleared
    // (0x100). 0x80000006 when the address does not end here, 0x80000002 for an index beyond.
    static int32_t isChanged(const ParameterNode& parameter, const NodeAddress& address, uint32_t level,
                             const ElementPositions& positions, const ChangeMap& map, bool clear, uint8_t* changed);
    // Whether the bit of any element is set.
    static bool anyChanged(const ParameterNode& parameter, const ElementPositions& positions, const ChangeMap& map);
    // The first element with its bit set after *after (from 0 without it): 0x8000 with its index
    // at indexes[level] and depth level + 1 (and 0x100 when its bit was cleared); 0 when none;
    // 0x80000002 when the capacity is smaller than the depth.
    static int32_t nextChanged(const ParameterNode& parameter, uint32_t level, const uint32_t* after,
                               const ElementPositions& positions, const ChangeMap& map, bool clear, Hit* hit);
};

} // namespace MMS
