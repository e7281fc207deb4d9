/*
 * Works out how much of each area one element of a collection takes and where each child starts
 * inside its parent, then writes the definition records and numbers the collections. All bases are
 * relative to the parent, so a position in the whole tree is the sum along a path. The layout must
 * be done before writeRecords, which takes its offsets and sizes from the record areas. The
 * plug-in bases come from number instead, and a later layout keeps them.
 */
#include "mms/TreeLayout.h"

#include "mms/CollectionNode.h"
#include "mms/ImageRecords.h"
#include "mms/MmsResult.h"
#include "mms/ParameterNode.h"

namespace MMS {

namespace {

constexpr uint64_t kLimit = 0xFFFFFFFFull;

// Adds to a counter; false (counter unchanged) when it would pass 32 bits.
bool add(uint32_t* counter, uint64_t amount)
{
    // The sum is formed in 64 bits so that a carry shows instead of wrapping: 0xFFFFFFFF plus 1
    // gives 0x100000000, which is refused.
    if (uint64_t{*counter} + amount > kLimit)
        return false;
    *counter += static_cast<uint32_t>(amount);
    return true;
}

// The total of one area for all elements; false when it does not fit 32 bits.
bool total(uint32_t arraySize, uint32_t stride, uint32_t* out)
{
    // The output gets the low 32 bits even when the product is too large, so only the return value
    // tells whether it can be used.
    const uint64_t product = uint64_t{arraySize} * stride;
    *out = static_cast<uint32_t>(product);
    return product <= kLimit;
}

} // namespace

int32_t TreeLayout::layout(CollectionNode& root, Totals* totals)
{
    if (totals == nullptr)
        return kResultBadArgument;
    for (uint32_t area = 0; area < CollectionNode::kAreaCount; ++area)
        root.setArea(static_cast<CollectionNode::Area>(area), AreaDescriptor{0, 0});
    return layoutCollection(root, totals);
}

int32_t TreeLayout::layoutCollection(CollectionNode& collection, Totals* totals)
{
    // The counters start behind what the collection takes for itself, such as its own record, so
    // the first parameter is placed after that.
    LayoutCounters counters{0, 0, 1, 1, 0, Image::kCollectionRecordSize, 1};
    bool fits = true;
    for (uint32_t i = 0; i < collection.parameterCount(); ++i) {
        ParameterNode* parameter = collection.parameterAt(i);
        if (parameter == nullptr)
            return kResultInternal;
        // A failure is only remembered here. The walk goes on so that the remaining nodes still
        // get their places, and the result comes out at the end.
        fits &= !isFailure(parameter->place(&counters));
    }
    // Bits in a byte that is only partly used take the whole byte before the child collections
    // start: with value 5 and bit 3, the first child begins at byte 6.
    if (counters.bit != 0) {
        fits &= add(&counters.value, 1);
        counters.bit = 0;
    }
    for (uint32_t i = 0; i < collection.collectionCount(); ++i) {
        CollectionNode* child = collection.collectionAt(i);
        if (child == nullptr)
            return kResultInternal;
        using Area = CollectionNode;
        // The plug-in base is not derived from these counters, so it is read first and written
        // back with the other areas.
        const uint32_t keepPlugin = child->area(Area::kPluginArea).base;
        // A child starts where the parameters or the previous sibling ended. The bases must be set
        // before the recursive call, which keeps them and replaces the stride 0 with the size of
        // one element.
        child->setArea(Area::kValueArea, {counters.value, 0});
        child->setArea(Area::kElementNumberArea, {counters.elementNumber, 0});
        child->setArea(Area::kSlotArea, {counters.slot, 0});
        child->setArea(Area::kImportArea, {counters.importBit, 0});
        child->setArea(Area::kRecordArea, {counters.record, 0});
        child->setArea(Area::kPluginArea, {keepPlugin, 1});
        child->setArea(Area::kNodeNumberArea, {counters.node, 0});
        Totals childTotals{};
        fits &= !isFailure(layoutCollection(*child, &childTotals));
        fits &= add(&counters.value, childTotals.valueBytes);
        fits &= add(&counters.elementNumber, childTotals.elementNumbers);
        fits &= add(&counters.slot, childTotals.slots);
        fits &= add(&counters.importBit, childTotals.importBits);
        fits &= add(&counters.record, childTotals.recordBytes);
        fits &= add(&counters.node, childTotals.nodes);
    }
    using Area = CollectionNode;
    const uint32_t arraySize = collection.arraySize();
    const auto store = [&](CollectionNode::Area which, uint32_t stride) {
        collection.setArea(which, {collection.area(which).base, stride});
    };
    // The counters now hold the size of one element, which becomes the stride, while the totals
    // cover the whole array: value 10 with array size 3 stores stride 10 and reports 30 bytes to
    // the parent.
    store(Area::kValueArea, counters.value);
    store(Area::kElementNumberArea, counters.elementNumber);
    store(Area::kSlotArea, counters.slot);
    store(Area::kImportArea, counters.importBit);
    store(Area::kRecordArea, counters.record);
    store(Area::kPluginArea, 1);
    store(Area::kNodeNumberArea, counters.node);
    fits &= total(arraySize, counters.value, &totals->valueBytes);
    fits &= total(arraySize, counters.elementNumber, &totals->elementNumbers);
    fits &= total(arraySize, counters.slot, &totals->slots);
    fits &= total(arraySize, counters.importBit, &totals->importBits);
    // Records and nodes describe the definition and exist once for the whole array, so the array
    // size does not multiply them.
    totals->recordBytes = counters.record;
    totals->nodes = counters.node;
    return fits ? kResultOk : kResultBadArgument;
}

int32_t TreeLayout::writeRecords(const CollectionNode& root, uint8_t* block, uint32_t size)
{
    if (block == nullptr)
        return kResultBadArgument;
    return writeCollection(root, block, size, 0);
}

int32_t TreeLayout::writeCollection(const CollectionNode& collection, uint8_t* block, uint32_t size, uint32_t offset)
{
    using Area = CollectionNode;
    const uint32_t subtree = collection.area(Area::kRecordArea).stride;
    const uint32_t parameterArea = collection.parameterCount() * Image::kParameterRecordSize;
    // The offset is tested first so that size - offset cannot wrap, and the last test keeps the
    // subtraction in the record call below from going under zero.
    if (offset > size || subtree > size - offset || subtree < Image::kCollectionRecordSize + parameterArea)
        return kResultBadArgument;
    Image::buildCollectionRecord(block + offset, collection.name(), parameterArea,
                                 subtree - Image::kCollectionRecordSize - parameterArea,
                                 collection.area(Area::kValueArea).base, collection.area(Area::kValueArea).stride,
                                 collection.arraySize());
    for (uint32_t i = 0; i < collection.parameterCount(); ++i) {
        const ParameterNode* parameter = collection.parameterAt(i);
        if (parameter == nullptr)
            return kResultInternal;
        const int32_t result = parameter->writeRecord(block + offset, size - offset);
        if (isFailure(result))
            return result;
    }
    for (uint32_t i = 0; i < collection.collectionCount(); ++i) {
        const CollectionNode* child = collection.collectionAt(i);
        if (child == nullptr)
            return kResultInternal;
        // The child's record base counts from the start of this collection's record, so the
        // offsets add up on the way down.
        const int32_t result = writeCollection(*child, block, size, offset + child->area(Area::kRecordArea).base);
        if (isFailure(result))
            return result;
    }
    return kResultOk;
}

int32_t TreeLayout::number(CollectionNode& root, uint32_t* collections, uint32_t* parameters)
{
    if (collections == nullptr || parameters == nullptr)
        return kResultBadArgument;
    numberCollection(root, 0, collections, parameters);
    return kResultOk;
}

void TreeLayout::numberCollection(CollectionNode& collection, uint32_t relative, uint32_t* collections,
                                  uint32_t* parameters)
{
    collection.setArea(CollectionNode::kPluginArea, {relative, 1});
    uint32_t subtreeCollections = 1;
    uint32_t subtreeParameters = collection.parameterCount();
    for (uint32_t i = 0; i < collection.collectionCount(); ++i) {
        CollectionNode* child = collection.collectionAt(i);
        if (child == nullptr)
            continue;
        uint32_t childCollections = 0;
        uint32_t childParameters = 0;
        // The base is the number of collections counted so far in this subtree, this one included.
        // If the root has children A and B and A has one child, A gets 1, its child 1 and B 3,
        // which makes the sums along the paths 1, 2 and 3.
        numberCollection(*child, subtreeCollections, &childCollections, &childParameters);
        subtreeCollections += childCollections;
        subtreeParameters += childParameters;
    }
    *collections = subtreeCollections;
    *parameters = subtreeParameters;
}

uint32_t TreeLayout::depth(const CollectionNode& root)
{
    uint32_t deepest = 0;
    for (uint32_t i = 0; i < root.collectionCount(); ++i) {
        const CollectionNode* child = root.collectionAt(i);
        if (child != nullptr) {
            const uint32_t childDepth = depth(*child);
            deepest = childDepth > deepest ? childDepth : deepest;
        }
    }
    return 1 + deepest;
}

} // namespace MMS
