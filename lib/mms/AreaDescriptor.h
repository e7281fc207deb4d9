#pragma once

#include <cstdint>

namespace MMS {

// Where the elements of a node lie in one of the root's areas: element i at base + i x stride,
// the base relative to the enclosing collection element.
struct AreaDescriptor
{
    uint32_t base;
    uint32_t stride;

    uint64_t at(uint32_t index) const { return uint64_t{base} + uint64_t{index} * stride; }
};

// Running counters of the layout pass inside one collection element.
struct LayoutCounters
{
    uint32_t value;          // value bytes
    uint32_t bit;            // bits used of the byte at value (0 to 7)
    uint32_t slot;           // slots
    uint32_t importBit;      // import bits
    uint32_t elementNumber;  // parameter elements
    uint32_t record;         // record bytes
    uint32_t node;           // node numbers
};

} // namespace MMS
