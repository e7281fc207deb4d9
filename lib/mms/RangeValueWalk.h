#pragma once

#include <cstdint>

#include "mms/NodeAddress.h"

class KVariantArray;

namespace MMS {

class CollectionNode;
struct ChangeMap;
struct ValueImages;
struct WriteSetup;

// An address over index ranges: per level a first and a last index (inclusive).
struct RangeAddress {
    const uint32_t* ids;
    const uint32_t* firstIndexes;
    const uint32_t* lastIndexes;
    uint32_t depth;
};

// Where a range walk starts: a collection, the positions of the element enclosing it, its
// plug-in slot and its element. For a root: the root collection, zeros, slot 0, element 0.
struct RangeStart {
    const CollectionNode* collection;
    ElementPositions enclosing;
    uint32_t pluginSlot;
    uint32_t element;
};

// The walks of range reads and writes. Collection elements beyond an array's end are skipped
// and counted (the rest of the level's range times the span of every deeper level); the
// parameter's own range goes to the parameter whole.
class RangeValueWalk {
public:
    // Stores the values in order (the first for all with fillFromFirst), collecting previous
    // values when an array is given; calls no plug-in but reports whether one lies on the path.
    static int32_t set(const RangeStart& start, const RangeAddress& address, const KVariantArray& values,
        bool fillFromFirst, const WriteSetup& setup, KVariantArray* previous, bool* pluginOnPath, uint64_t* skipped);
    // Appends every element's value to the array (status bytes to statusOut at the same
    // positions); with a clear map each element's change bit is cleared and summaries that no
    // longer cover a set bit are cleared too.
    static int32_t get(const RangeStart& start, const RangeAddress& address, const ValueImages& images,
        KVariantArray* values, uint8_t* statusOut, const ChangeMap* clearMap, uint64_t* skipped);

    // Elements the ranges name: the product of (last - first + 1) over the levels from `from` on,
    // in 64 bits (saturated).
    static uint64_t span(const RangeAddress& address, uint32_t from);
};

} // namespace MMS
