/*
 * Builds the body of a node image: one record subtree followed by the value bytes of one element
 * or of a whole collection. Both public methods resolve the address through the same helper into a
 * path and a range, so the size reported by one is the size the other needs. Writing checks its
 * bounds first, copies records and then values, and clears the subscriber's bits last. A call that
 * fails therefore leaves those bits as they were, though the body may be partly written.
 */
#include "mms/NodeImageExport.h"

#include <cstring>

#include "mms/CollectionNode.h"
#include "mms/ElementPath.h"
#include "mms/ImageRecords.h"
#include "mms/MmsBits.h"
#include "mms/MmsResult.h"
#include "mms/SummaryBits.h"
#include "mms/ValueImages.h"

namespace MMS {

namespace {

    // The exported range: the first element's positions and how many elements.
    struct Range {
        ElementPositions first;
        uint32_t count;
    };

    // Descends to the addressed collection and fixes where the range starts. For all elements it
    // goes back to the enclosing element's positions and enters element 0, so the last index of
    // the address no longer matters. A path of one level, the root collection, stays a single
    // element even when all are asked for.
    int32_t locate(
        const CollectionNode& root, const NodeAddress& address, bool allElements, ElementPath* path, Range* range)
    {
        const int32_t result = path->descend(root, address);
        if (isFailure(result))
            return result;
        if (!path->endsAtCollection())
            return kResultNoPath;
        const CollectionNode& collection = *path->last().collection;
        range->first = path->last().positions;
        range->count = 1;
        if (allElements && path->levels() > 1) {
            range->first = path->enclosing();
            collection.enterElement(0, &range->first);
            range->count = collection.arraySize();
        }
        return kResultOk;
    }

    uint64_t valueBytes(const CollectionNode& collection, const Range& range)
    {
        // Multiplied in 64 bits: a stride of 0x10000 with 0x10000 elements would wrap to 0 in 32
        // bits and pass the callers' size checks.
        return uint64_t { collection.area(CollectionNode::kValueArea).stride } * range.count;
    }

    // Clears count x stride bits from first; 0x100 when any was set.
    int32_t clearBits(const ChangeMap* map, uint32_t first, uint64_t count)
    {
        // The bits are looked at before they are cleared, since afterwards nothing would tell
        // whether the call changed anything.
        if (map == nullptr || count == 0 || !SummaryBits::anySet(*map, first, static_cast<uint32_t>(count)))
            return kResultOk;
        mmsBitRangeSet(map->bits, first, static_cast<uint32_t>(count), false);
        return kStatusChanged;
    }

} // namespace

int32_t NodeImageExport::size(const CollectionNode& root, const NodeAddress& address, bool allElements, uint32_t* out)
{
    if (out == nullptr)
        return kResultBadArgument;
    ElementPath path;
    Range range;
    const int32_t result = locate(root, address, allElements, &path, &range);
    if (isFailure(result))
        return result;
    const CollectionNode& collection = *path.last().collection;
    // One record subtree serves however many elements follow: 120 record bytes and 3 elements of
    // 16 value bytes give 120 + 48 = 168.
    const uint64_t total
        = uint64_t { collection.area(CollectionNode::kRecordArea).stride } + valueBytes(collection, range);
    if (total > 0xFFFFFFFFull)
        return kResultBadArgument;
    *out = static_cast<uint32_t>(total);
    return kResultOk;
}

int32_t NodeImageExport::write(const CollectionNode& root, const NodeAddress& address, bool allElements,
    const Definition& definition, const ValueImages& images, const Clearing& clearing, uint8_t* body, uint32_t bodySize,
    Written* written)
{
    if (body == nullptr || written == nullptr || images.data == nullptr)
        return kResultBadArgument;
    ElementPath path;
    Range range;
    int32_t result = locate(root, address, allElements, &path, &range);
    if (isFailure(result))
        return result;
    const ElementPath::Level& level = path.last();
    const CollectionNode& collection = *level.collection;
    const uint64_t values = valueBytes(collection, range);
    const uint32_t records = collection.area(CollectionNode::kRecordArea).stride;
    // Both ends are checked before anything is written: values that start at byte 1000 and take 48
    // bytes need a data image of at least 1048.
    if (uint64_t { records } + values > bodySize || uint64_t { range.first.value } + values > images.dataSize)
        return kResultBadArgument;
    uint32_t copied = 0;
    // The flag is true for a single element and for the root collection, the same cases in which
    // the range has a count of 1.
    result = Image::copySubtreeForExport(body, bodySize, definition.block, definition.size, level.recordOffset,
        !allElements || path.levels() == 1, &copied);
    // The values go directly behind the records, so a subtree of any other length would leave them
    // at the wrong offset.
    if (isFailure(result) || copied != records)
        return kResultBadArgument;
    std::memcpy(body + records, images.data + range.first.value, static_cast<size_t>(values));
    written->recordSize = records;
    written->valueSize = static_cast<uint32_t>(values);
    written->status
        = images.status != nullptr && range.first.slot < images.statusSize ? images.status[range.first.slot] : 0;
    const uint64_t slots = uint64_t { collection.area(CollectionNode::kSlotArea).stride } * range.count;
    const uint64_t importBits = uint64_t { collection.area(CollectionNode::kImportArea).stride } * range.count;
    int32_t status = clearBits(clearing.changes, range.first.slot, slots);
    // A nonzero status also proves that the change map is not null, as clearBits returns 0 for a
    // null one. The exported collection is level levels() - 1, so levels() - 2 is the one
    // enclosing it, which a one-level path does not have.
    if (status != 0 && path.levels() > 1)
        SummaryBits::settleChanges(*clearing.changes, path, path.levels() - 2);
    const int32_t flags = clearBits(clearing.importFlags, range.first.importBit, importBits);
    const int32_t searches = clearBits(clearing.importSearch, range.first.importBit, importBits);
    // Bits cleared in either import map are reported as 0x200; the 0x100 that clearBits returned
    // for them is not passed on.
    if ((flags | searches) != 0) {
        status |= kStatusAdjusted;
        if (path.levels() > 1 && clearing.importSearch != nullptr && clearing.importFlags != nullptr)
            SummaryBits::settleImports(*clearing.importSearch, *clearing.importFlags, path, path.levels() - 2);
    }
    return status;
}

} // namespace MMS
