#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
class ParameterNode;
class SharedMemWrapper;
struct NodeAddress;

// The add walks of a root in the Defining state: attach a node that is already built below
// the collection an address (ids only) names.
class TreeBuilder
{
public:
    // Deepest parent: more than 4 levels below the root collection is refused.
    static constexpr uint32_t kMaxParentDepth = 4;

    // The new id (P + C - 1) goes to newId. 0x80000008 for a parent too deep, 0x80000006 when
    // the address names a parameter or nothing, 0x80000009 for a name in use.
    static int32_t addCollection(CollectionNode& root, const SharedMemWrapper* memory, const NodeAddress& parent,
                                 CollectionNode* node, uint32_t* newId);
    // The new id (P - 1) goes to newId; the child collections' ids move up by one.
    static int32_t addParameter(CollectionNode& root, const SharedMemWrapper* memory, const NodeAddress& parent,
                                ParameterNode* node, uint32_t* newId);

private:
    static int32_t findParent(CollectionNode& root, const NodeAddress& parent, CollectionNode** out);
};

} // namespace MMS
