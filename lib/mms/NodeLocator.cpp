/*
 * Resolves an address through TreeNavigator and joins the positions summed on that descent with
 * the collection's per-element strides, giving one element's start and extent in records, values
 * and slots.
 */
#include "mms/NodeLocator.h"

#include "mms/CollectionNode.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocation.h"
#include "mms/TreeNavigator.h"

namespace MMS {

int32_t locateCollectionElement(const CollectionNode& root, const NodeAddress& address, NodeLocator* out)
{
    if (out == nullptr)
        return kResultBadArgument;
    NodeLocation location;
    const int32_t result = TreeNavigator::findElement(root, address, &location);
    if (isFailure(result))
        return result;
    // Parameters are refused because the extents below come from a collection's areas; out is
    // still unwritten here.
    if (location.isParameter())
        return kResultNoPath;
    const CollectionNode& collection = *location.collection;
    // Slot bits round up to whole bytes below: 9 slots need (9 + 7) / 8 = 2 bytes.
    const uint32_t slots = collection.area(CollectionNode::kSlotArea).stride;
    *out = NodeLocator{location.collection,
                       location.recordOffset,
                       location.pluginSlot,
                       location.positions.value,
                       location.positions.slot,
                       collection.area(CollectionNode::kRecordArea).stride,
                       collection.area(CollectionNode::kValueArea).stride,
                       slots,
                       (slots + 7) / 8};
    return kResultOk;
}

} // namespace MMS
