/*
 * Tests bit ranges in change maps and clears summary bits that have nothing left below them. An
 * element's range starts with its own bit, followed by the bits it summarises. The settle methods
 * walk a path upwards, passing over levels whose range does not fit the map.
 */
#include "mms/SummaryBits.h"

#include "mms/CollectionNode.h"
#include "mms/ElementPath.h"
#include "mms/MmsBits.h"
#include "mms/ValueImages.h"

namespace MMS {

namespace {

    // Computed in 64 bits so that large values cannot wrap: first 5 with count 4 ends at bit 8 and
    // needs (5 + 4 + 7) / 8 = 2 bytes.
    bool fits(const ChangeMap& map, uint64_t first, uint64_t count)
    {
        return map.bits != nullptr && (first + count + 7) / 8 <= map.size;
    }

} // namespace

bool SummaryBits::anySet(const ChangeMap& map, uint32_t first, uint32_t count)
{
    return count > 0 && fits(map, first, count) && mmsBitRangeAny(map.bits, first, count);
}

bool SummaryBits::anySetFrom(const ChangeMap& map, uint32_t first, uint32_t count, uint64_t hint)
{
    if (count == 0 || !fits(map, first, count))
        return false;
    const uint64_t end = uint64_t { first } + count;
    // A hint outside the range falls back to first, which leaves the second search an empty range.
    const uint64_t split = hint > first && hint < end ? hint : first;
    return mmsBitFindNext(map.bits, split, end) < end || mmsBitFindNext(map.bits, first, split) < split;
}

void SummaryBits::settleChanges(const ChangeMap& map, const ElementPath& path, uint32_t from)
{
    // Deepest level first: a child's bit cleared here may be the last one that kept its parent's
    // set.
    for (uint32_t k = from + 1; k-- > 0;) {
        const ElementPath::Level& level = path.level(k);
        const uint32_t slot = level.positions.slot;
        const uint32_t slots = level.collection->area(CollectionNode::kSlotArea).stride;
        if (!fits(map, slot, slots) || slots == 0)
            continue;
        if (!mmsBitRangeAny(map.bits, slot + 1, slots - 1))
            mmsBitSet(map.bits, slot, false);
    }
}

void SummaryBits::settleImports(
    const ChangeMap& searchMap, const ChangeMap& flagMap, const ElementPath& path, uint32_t from)
{
    for (uint32_t k = from + 1; k-- > 0;) {
        const ElementPath::Level& level = path.level(k);
        const uint32_t bit = level.positions.importBit;
        const uint32_t bits = level.collection->area(CollectionNode::kImportArea).stride;
        if (!fits(searchMap, bit, bits) || bits == 0)
            continue;
        // The flag map is read but left alone; the cleared bit is the search map's.
        if (!anySet(searchMap, bit + 1, bits - 1) && !anySet(flagMap, bit + 1, bits - 1))
            mmsBitSet(searchMap.bits, bit, false);
    }
}

} // namespace MMS
