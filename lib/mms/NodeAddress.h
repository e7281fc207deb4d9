#pragma once

#include <cstdint>

namespace MMS {

// Levels of node ids below the root collection that an address can have.
constexpr uint32_t kMaxAddressDepth = 5;

// An address in a root: one node id and one element index per level below the root
// collection (the index at level k selects the element of the node named by ids[k]).
struct NodeAddress
{
    const uint32_t* ids;
    const uint32_t* indexes;  // may be null for walks without element indexes
    uint32_t depth;
};

// Running positions of one collection element in the root's images, handed down a walk.
struct ElementPositions
{
    uint32_t value;          // byte in the data image
    uint32_t slot;           // slot: status byte and change-map bit
    uint32_t elementNumber;  // parameter-element number
    uint32_t importBit;      // bit in the import maps
};

} // namespace MMS
