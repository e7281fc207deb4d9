/*
 * Translates between addresses and the flat numbers the areas give to nodes and parameter
 * elements. An address becomes a number through TreeNavigator. The other way starts at the root
 * and decides at each level whether the number lies among the parameters or the child collections,
 * bisects there, writes one path entry and goes on with the remainder. This relies on the stored
 * bases and strides, so the tree must be laid out first. After a failure the outputs can hold part
 * of a path.
 */
#include "mms/TreeNumbers.h"

#include "mms/CollectionNode.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocation.h"
#include "mms/ParameterNode.h"
#include "mms/TreeNavigator.h"

namespace MMS {

namespace {

using Area = CollectionNode::Area;

// The last child collection whose range [base, base + span) starts at or before value, or -1.
int64_t lastChildStartingBefore(const CollectionNode& collection, Area area, uint32_t value)
{
    int64_t low = 0;
    // Signed 64-bit bounds let this become -1 for a collection without children, so the loop is
    // skipped and -1 is returned.
    int64_t high = static_cast<int64_t>(collection.collectionCount()) - 1;
    int64_t found = -1;
    while (low <= high) {
        const int64_t middle = (low + high) / 2;
        const CollectionNode* child = collection.collectionAt(static_cast<uint32_t>(middle));
        if (child == nullptr)
            return -1;
        // A hit is only a candidate, and the search goes on to the right. With bases 5, 9 and 14
        // and value 10, the child at 9 is noted, 14 is too high, and index 1 is returned. Of equal
        // bases the last one wins, so an empty range does not hide the filled one after it.
        if (child->area(area).base <= value) {
            found = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return found;
}

// The parameter whose range holds value, by its classification; -1 when none.
template <typename Classify>
int64_t parameterHolding(const CollectionNode& collection, Classify classify)
{
    int64_t low = 0;
    int64_t high = static_cast<int64_t>(collection.parameterCount()) - 1;
    while (low <= high) {
        const int64_t middle = (low + high) / 2;
        const ParameterNode* parameter = collection.parameterAt(static_cast<uint32_t>(middle));
        if (parameter == nullptr)
            return -1;
        const int side = classify(*parameter);
        if (side == 0)
            return middle;
        // A side of 1 means the value lies before this parameter; any other nonzero side sends the
        // search to the parameters after it.
        if (side == 1)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

bool startsChildRange(const CollectionNode& collection, Area area, uint32_t value)
{
    // In each area the children come after all parameters, so the first child's base is the border
    // between them. Without a child, every value is left to the parameter search.
    const CollectionNode* first = collection.collectionCount() > 0 ? collection.collectionAt(0) : nullptr;
    return first != nullptr && value >= first->area(area).base;
}

} // namespace

int32_t TreeNumbers::nodeNumber(const CollectionNode& root, const NodeAddress& address, uint32_t* number)
{
    if (number == nullptr)
        return kResultBadArgument;
    NodeLocation location;
    const int32_t result = TreeNavigator::find(root, address, &location);
    if (isFailure(result))
        return result;
    *number = location.number();
    return kResultOk;
}

int32_t TreeNumbers::idsFromNodeNumber(const CollectionNode& root, uint32_t number, uint32_t* ids, uint32_t capacity,
                                       uint32_t* depth)
{
    if (depth == nullptr)
        return kResultBadArgument;
    *depth = 0;
    const CollectionNode* collection = &root;
    uint32_t relative = number;  // relative to the current collection's node number
    for (;;) {
        // Within its own range a collection is number 0, so the path written so far already names
        // it; for the root that is an empty path.
        if (relative == 0)
            return kResultOk;
        if (relative >= collection->area(Area::kNodeNumberArea).stride)
            return kResultNotFound;
        // Tested only after the check for 0, so the root's number can be looked up without an id
        // array.
        if (ids == nullptr || *depth >= capacity)
            return kResultBadArgument;
        if (!startsChildRange(*collection, Area::kNodeNumberArea, relative)) {
            const int64_t found = parameterHolding(
                *collection, [relative](const ParameterNode& parameter) { return parameter.classifyNodeNumber(relative); });
            if (found < 0)
                return kResultNotFound;
            ids[(*depth)++] = static_cast<uint32_t>(found);
            return kResultOk;
        }
        const int64_t child = lastChildStartingBefore(*collection, Area::kNodeNumberArea, relative);
        const CollectionNode* next = child < 0 ? nullptr : collection->collectionAt(static_cast<uint32_t>(child));
        if (next == nullptr)
            return kResultNotFound;
        const AreaDescriptor& range = next->area(Area::kNodeNumberArea);
        // The child found starts at or before the number, so the subtraction cannot wrap; this
        // test catches a number behind the end of its range.
        if (relative - range.base >= range.stride)
            return kResultNotFound;
        // Ids count the parameters first and then the children. With 2 parameters and a first
        // child at base 3 with stride 3, number 4 gives id 2 and goes on inside the child with 1.
        ids[(*depth)++] = collection->parameterCount() + static_cast<uint32_t>(child);
        relative -= range.base;
        collection = next;
    }
}

int32_t TreeNumbers::addressFromElementNumber(const CollectionNode& root, uint32_t number, uint32_t* ids,
                                              uint32_t* indexes, uint32_t capacity, uint32_t* depth)
{
    if (depth == nullptr)
        return kResultBadArgument;
    *depth = 0;
    // A tree without parameter elements has stride 0 here and so refuses every number.
    if (number >= root.area(Area::kElementNumberArea).stride)
        return kResultNotFound;  // the root collection is one element
    const CollectionNode* collection = &root;
    uint32_t relative = number;  // relative to the current collection element
    for (;;) {
        // A collection has no element number of its own, so even number 0 must lead to a
        // parameter, and each pass needs room for one more entry.
        if (ids == nullptr || indexes == nullptr || *depth >= capacity)
            return kResultBadArgument;
        if (!startsChildRange(*collection, Area::kElementNumberArea, relative)) {
            const int64_t found = parameterHolding(*collection, [relative](const ParameterNode& parameter) {
                return parameter.classifyElementNumber(relative);
            });
            if (found < 0)
                return kResultNotFound;
            const ParameterNode* parameter = collection->parameterAt(static_cast<uint32_t>(found));
            ids[*depth] = static_cast<uint32_t>(found);
            // The parameter works out its own index from the number, and the depth is raised only
            // once that has succeeded.
            const int32_t result = parameter->elementIndexFromNumber(relative, *depth, capacity, indexes);
            if (isFailure(result))
                return result;
            ++*depth;
            return kResultOk;
        }
        const int64_t child = lastChildStartingBefore(*collection, Area::kElementNumberArea, relative);
        const CollectionNode* next = child < 0 ? nullptr : collection->collectionAt(static_cast<uint32_t>(child));
        if (next == nullptr)
            return kResultNotFound;
        const AreaDescriptor& range = next->area(Area::kElementNumberArea);
        const uint32_t inside = relative - range.base;
        // The stride is tested first because it is the divisor. The quotient is the element index
        // and the remainder the position inside that element: base 10, stride 4 and number 19 give
        // 9 inside, index 2 and remainder 1, which needs an array size of at least 3.
        if (range.stride == 0 || inside / range.stride >= next->arraySize())
            return kResultNotFound;
        ids[*depth] = collection->parameterCount() + static_cast<uint32_t>(child);
        indexes[*depth] = inside / range.stride;
        ++*depth;
        relative = inside % range.stride;
        collection = next;
    }
}

} // namespace MMS
