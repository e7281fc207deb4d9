/*
 * Answers questions about a located node by choosing between its two pointers: a non-null
 * parameter wins, otherwise the collection's names and area strides supply the answer.
 */
#include "mms/NodeLocation.h"

#include <cstring>

#include "mms/CollectionNode.h"
#include "mms/MmsResult.h"
#include "mms/ParameterNode.h"
#include "mms/TreeChild.h"

namespace MMS {

uint32_t NodeLocation::arraySize() const
{
    if (parameter != nullptr)
        return parameter->arraySize();
    // Depth 0 addresses the root without an index, so it counts as one element whatever the
    // collection itself says.
    return depth == 0 ? 1 : collection->arraySize();
}

uint32_t NodeLocation::elementSize() const
{
    return parameter != nullptr ? parameter->elementSize() : collection->area(CollectionNode::kValueArea).stride;
}

uint32_t NodeLocation::changeBitStride() const
{
    // Each parameter element takes one change bit; a collection element spans as many as its slot
    // area's stride.
    return parameter != nullptr ? 1 : collection->area(CollectionNode::kSlotArea).stride;
}

uint32_t NodeLocation::elementNumberStride() const
{
    return parameter != nullptr ? 1 : collection->area(CollectionNode::kElementNumberArea).stride;
}

uint32_t NodeLocation::childCount() const
{
    return parameter != nullptr ? 0 : collection->childCount();
}

void NodeLocation::name(char out[Image::kNameSize]) const
{
    std::memcpy(out, parameter != nullptr ? parameter->name() : collection->name(), Image::kNameSize);
}

int32_t NodeLocation::childName(uint32_t childId, char out[Image::kNameSize]) const
{
    if (parameter != nullptr || out == nullptr)
        return kResultBadArgument;
    TreeChild child;
    const int32_t result = collection->childById(childId, &child);
    // A failed lookup passes its own code on and leaves out untouched.
    if (isFailure(result))
        return result;
    std::memcpy(out, child.isParameter() ? child.parameter->name() : child.collection->name(), Image::kNameSize);
    return kResultOk;
}

uint32_t NodeLocation::number() const
{
    // A parameter's number is derived from its collection's, which nodeNumber holds in both cases.
    return parameter != nullptr ? parameter->nodeNumber(nodeNumber) : nodeNumber;
}

} // namespace MMS
