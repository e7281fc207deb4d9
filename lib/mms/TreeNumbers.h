#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
struct NodeAddress;

// Lookups between node numbers or parameter-element numbers and addresses, by bisection over
// the sorted, contiguous ranges of a collection's children.
class TreeNumbers
{
public:
    // Sum of the node-number bases on the path, plus the parameter's own number.
    static int32_t nodeNumber(const CollectionNode& root, const NodeAddress& address, uint32_t* number);
    // The node ids of a node number (no indexes). 0x80000007 when no node has it, 0x80000002
    // when the ids do not fit the capacity.
    static int32_t idsFromNodeNumber(const CollectionNode& root, uint32_t number, uint32_t* ids, uint32_t capacity,
                                     uint32_t* depth);
    // The address (ids and indexes) of a parameter-element number. 0x80000007 when no element
    // has it, 0x80000002 when the address does not fit the capacity.
    static int32_t addressFromElementNumber(const CollectionNode& root, uint32_t number, uint32_t* ids,
                                            uint32_t* indexes, uint32_t capacity, uint32_t* depth);
};

} // namespace MMS
