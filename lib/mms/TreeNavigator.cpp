/*
 * Turns an address into a location by walking down from the root collection, one id per level. The
 * public searches share descend: one ignores the element indexes, one has each entered collection
 * check its index, and one also demands a parameter at the end. The location is the cursor of the
 * walk as well as its result, so after a failure it can hold a path walked only in part.
 */
#include "mms/TreeNavigator.h"

#include "mms/CollectionNode.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocation.h"
#include "mms/TreeChild.h"

namespace MMS {

int32_t TreeNavigator::find(const CollectionNode& root, const NodeAddress& address, NodeLocation* out)
{
    return descend(root, address, false, out);
}

int32_t TreeNavigator::findElement(const CollectionNode& root, const NodeAddress& address, NodeLocation* out)
{
    if (address.depth > 0 && address.indexes == nullptr)
        return kResultBadArgument;
    return descend(root, address, true, out);
}

int32_t TreeNavigator::findParameter(const CollectionNode& root, const NodeAddress& address, NodeLocation* out)
{
    const int32_t result = findElement(root, address, out);
    if (isFailure(result))
        return result;
    return out->isParameter() ? kResultOk : kResultNoPath;
}

int32_t TreeNavigator::descend(const CollectionNode& root, const NodeAddress& address, bool withIndexes,
                               NodeLocation* out)
{
    if (out == nullptr)
        return kResultBadArgument;
    *out = NodeLocation{const_cast<CollectionNode*>(&root), nullptr, 0, {0, 0, 0, 0}, 0, 0, 0};
    if (address.depth > kMaxAddressDepth)
        return kResultNoPath;
    if (address.depth > 0 && address.ids == nullptr)
        return kResultInternal;
    for (uint32_t level = 0; level < address.depth; ++level) {
        TreeChild child;
        const int32_t result = out->collection->childById(address.ids[level], &child);
        if (isFailure(result))
            return result;
        if (child.isParameter()) {
            if (level + 1 != address.depth)
                return kResultNoPath;
            // The location's collection stays the one that owns the parameter, and none of the
            // sums below change for it.
            out->parameter = child.parameter;
            break;
        }
        const CollectionNode& next = *child.collection;
        if (withIndexes) {
            const int32_t entered = next.enterElement(address.indexes[level], &out->positions);
            if (isFailure(entered))
                return entered;
        }
        // Each base is relative to the parent, so adding them level by level gives positions
        // counted from the root.
        out->recordOffset += next.area(CollectionNode::kRecordArea).base;
        out->pluginSlot += next.area(CollectionNode::kPluginArea).base;
        out->nodeNumber += next.area(CollectionNode::kNodeNumberArea).base;
        out->collection = child.collection;
    }
    // Set only when the whole address was walked; after a failed walk the depth is still 0.
    out->depth = address.depth;
    return kResultOk;
}

} // namespace MMS
