/*
 * Attaches a node that is already built below the collection an address names. Both add methods
 * run the same steps: check the pointers, refuse a parent that lies too deep, resolve the address
 * through TreeNavigator::find, then let the collection found append the node and report its id. A
 * failure before the append leaves the tree as it was and the node unattached.
 */
#include "mms/TreeBuilder.h"

#include "mms/CollectionNode.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocation.h"
#include "mms/TreeNavigator.h"

namespace MMS {

int32_t TreeBuilder::findParent(CollectionNode& root, const NodeAddress& parent, CollectionNode** out)
{
    NodeLocation location;
    const int32_t result = TreeNavigator::find(root, parent, &location);
    if (isFailure(result))
        return result;
    if (location.isParameter())
        return kResultNoPath;
    *out = location.collection;
    return kResultOk;
}

int32_t TreeBuilder::addCollection(CollectionNode& root, const SharedMemWrapper* memory, const NodeAddress& parent,
                                   CollectionNode* node, uint32_t* newId)
{
    if (node == nullptr || newId == nullptr)
        return kResultBadArgument;
    // Depth counts the ids below the root, so 0 adds to the root itself and 4 still passes, which
    // puts the new node on the fifth level below the root.
    if (parent.depth > kMaxParentDepth)
        return kResultRefused;
    CollectionNode* collection = nullptr;
    const int32_t result = findParent(root, parent, &collection);
    if (isFailure(result))
        return result;
    return collection->appendCollection(memory, node, newId);
}

int32_t TreeBuilder::addParameter(CollectionNode& root, const SharedMemWrapper* memory, const NodeAddress& parent,
                                  ParameterNode* node, uint32_t* newId)
{
    if (node == nullptr || newId == nullptr)
        return kResultBadArgument;
    if (parent.depth > kMaxParentDepth)
        return kResultRefused;
    CollectionNode* collection = nullptr;
    const int32_t result = findParent(root, parent, &collection);
    if (isFailure(result))
        return result;
    return collection->appendParameter(memory, node, newId);
}

} // namespace MMS
