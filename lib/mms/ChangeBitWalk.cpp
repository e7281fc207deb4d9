/*
 * Tests one addressed element's bit in a change map or import map and can clear it. ElementPath
 * turns the address into bit positions level by level; after a clear, SummaryBits goes back up
 * that path and drops summary bits that have nothing left to cover.
 */
#include "mms/ChangeBitWalk.h"

#include "mms/CollectionNode.h"
#include "mms/ElementPath.h"
#include "mms/MmsBits.h"
#include "mms/MmsResult.h"
#include "mms/ParameterChangeScan.h"
#include "mms/SummaryBits.h"
#include "mms/ValueImages.h"

namespace MMS {

int32_t ChangeBitWalk::isChanged(
    const CollectionNode& root, const NodeAddress& address, const ChangeMap& map, bool clear, uint8_t* changed)
{
    if (changed == nullptr)
        return kResultBadArgument;
    ElementPath path;
    int32_t result = path.descend(root, address);
    if (isFailure(result))
        return result;
    const ElementPath::Level& last = path.last();
    if (!path.endsAtCollection()) {
        result = ParameterChangeScan::isChanged(
            *path.parameter(), address, address.depth - 1, last.positions, map, clear, changed);
    } else {
        const uint32_t slots = last.collection->area(CollectionNode::kSlotArea).stride;
        // Rounds the end of the slot range up to whole bytes, in 64 bits so the sum cannot wrap:
        // slot 10 with 7 slots needs (17 + 7) / 8 = 3 bytes.
        if (map.bits == nullptr || (uint64_t { last.positions.slot } + slots + 7) / 8 > map.size)
            return kResultBadArgument;
        // Read before the clear below, so the caller learns the former state.
        const bool set = mmsBitTest(map.bits, last.positions.slot);
        *changed = set ? 1 : 0;
        result = kResultOk;
        if (clear && SummaryBits::anySet(map, last.positions.slot, slots)) {
            mmsBitRangeSet(map.bits, last.positions.slot, slots, false);
            result = kStatusChanged;
        }
    }
    // The addressed collection element was cleared whole, so settling starts one level above it;
    // for a parameter it starts at the element holding it.
    if (!isFailure(result) && clear && path.levels() > 1)
        SummaryBits::settleChanges(map, path, path.endsAtCollection() ? path.levels() - 2 : path.levels() - 1);
    return result;
}

int32_t ChangeBitWalk::isImportFlagged(const CollectionNode& root, const NodeAddress& address, const ChangeMap& flagMap,
    const ChangeMap& searchMap, bool clear, uint8_t* flagged)
{
    if (flagged == nullptr)
        return kResultBadArgument;
    ElementPath path;
    const int32_t result = path.descend(root, address);
    if (isFailure(result))
        return result;
    if (!path.endsAtCollection())
        return kResultNoPath;
    const uint32_t bit = path.last().positions.importBit;
    if (flagMap.bits == nullptr || bit / 8 >= flagMap.size)
        return kResultBadArgument;
    const bool set = mmsBitTest(flagMap.bits, bit);
    *flagged = set ? 1 : 0;
    if (!clear || !set)
        return kResultOk;
    mmsBitSet(flagMap.bits, bit, false);
    if (path.levels() > 1)
        SummaryBits::settleImports(searchMap, flagMap, path, path.levels() - 2);
    return kStatusChanged;
}

} // namespace MMS
