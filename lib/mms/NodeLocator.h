#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
struct NodeAddress;

// Where one collection element lies in its root: what a root needs to describe that element
// alone (getNodeImageInfo).
struct NodeLocator
{
    CollectionNode* collection;
    uint32_t recordOffset;           // "COL" record in the record tree
    uint32_t pluginSlot;
    uint32_t valuePosition;          // the element's first value byte in the data image
    uint32_t slotPosition;           // the element's own slot
    uint32_t recordSubtreeSize;
    uint32_t valueBytesPerElement;
    uint32_t slotsPerElement;
    uint32_t slotBytes;              // the slots' bits in whole bytes
};

// The locate walk: checks the element indexes on the way; a parameter address is refused
// (0x80000006).
int32_t locateCollectionElement(const CollectionNode& root, const NodeAddress& address, NodeLocator* out);

} // namespace MMS
