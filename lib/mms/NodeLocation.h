#pragma once

#include <cstdint>

#include "mms/ImageLayout.h"
#include "mms/NodeAddress.h"

namespace MMS {

class CollectionNode;
class ParameterNode;

// The node an address ends at, with what the descent summed up on the way: the positions of
// the collection element it lies in (or, for a collection, of its addressed element), and the
// record offset, plug-in slot and node number of the last collection on the path.
struct NodeLocation
{
    CollectionNode* collection;  // the addressed collection, or the parameter's collection
    ParameterNode* parameter;    // null when a collection is addressed
    uint32_t depth;              // levels of the address
    ElementPositions positions;
    uint32_t recordOffset;       // of the collection's "COL" record in the record tree
    uint32_t pluginSlot;         // of the collection: its place in depth-first pre-order
    uint32_t nodeNumber;         // of the collection

    bool isParameter() const { return parameter != nullptr; }

    // Queries of the node (1 for the root collection's array size).
    uint32_t arraySize() const;
    uint32_t elementSize() const;
    uint32_t changeBitStride() const;
    uint32_t elementNumberStride() const;
    uint32_t childCount() const;
    void name(char out[Image::kNameSize]) const;
    // Name of child childId of a collection; 0x80000002 for a parameter, 0x80000006 beyond.
    int32_t childName(uint32_t childId, char out[Image::kNameSize]) const;
    // Node number of the node: the collection's, or the parameter's.
    uint32_t number() const;
};

} // namespace MMS
