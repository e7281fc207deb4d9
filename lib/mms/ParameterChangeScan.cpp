/*
 * Reads and clears the change bits of one parameter's elements. The element's slot position plus
 * the parameter's slot base gives the first bit, and covers() checks that the map holds the whole
 * array before any bit is touched. All changes can be walked by passing each found index back to
 * nextChanged() as after.
 */
#include "mms/ParameterChangeScan.h"

#include "mms/MmsBits.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/ParameterNode.h"
#include "mms/ValueImages.h"

namespace MMS {

namespace {

uint64_t firstSlot(const ParameterNode& parameter, const ElementPositions& positions)
{
    // Summed in 64 bits, so large positions cannot wrap and pass the size test in covers() by
    // mistake.
    return uint64_t{positions.slot} + parameter.slotArea().base;
}

// Whether the map holds the bits of every element.
bool covers(const ParameterNode& parameter, const ElementPositions& positions, const ChangeMap& map)
{
    // Bits round up to bytes: an end at bit 17 needs 3 bytes.
    const uint64_t end = firstSlot(parameter, positions) + parameter.arraySize();
    return map.bits != nullptr && (end + 7) / 8 <= map.size;
}

} // namespace

int32_t ParameterChangeScan::isChanged(const ParameterNode& parameter, const NodeAddress& address, uint32_t level,
                                       const ElementPositions& positions, const ChangeMap& map, bool clear,
                                       uint8_t* changed)
{
    // The address must end exactly at this parameter, with its last index naming the element.
    if (address.depth != level + 1 || address.indexes == nullptr)
        return kResultNoPath;
    const uint32_t index = address.indexes[level];
    if (index >= parameter.arraySize() || changed == nullptr || !covers(parameter, positions, map))
        return kResultBadArgument;
    const auto slot = static_cast<uint32_t>(firstSlot(parameter, positions) + index);
    const bool set = mmsBitTest(map.bits, slot);
    *changed = set ? 1 : 0;
    // changed keeps the state from before the clearing; a bit that is not set causes no write to
    // the map.
    return set && clear ? mmsBitSet(map.bits, slot, false) : kResultOk;
}

bool ParameterChangeScan::anyChanged(const ParameterNode& parameter, const ElementPositions& positions,
                                     const ChangeMap& map)
{
    return covers(parameter, positions, map) &&
           mmsBitRangeAny(map.bits, static_cast<uint32_t>(firstSlot(parameter, positions)), parameter.arraySize());
}

int32_t ParameterChangeScan::nextChanged(const ParameterNode& parameter, uint32_t level, const uint32_t* after,
                                         const ElementPositions& positions, const ChangeMap& map, bool clear, Hit* hit)
{
    if (hit == nullptr || !covers(parameter, positions, map))
        return kResultBadArgument;
    // Widened before adding 1, so an after of 0xFFFFFFFF gives a start past the array instead of
    // beginning again at 0.
    const uint64_t start = after != nullptr ? uint64_t{*after} + 1 : 0;
    const uint64_t base = firstSlot(parameter, positions);
    const uint64_t end = base + parameter.arraySize();
    // A start past the array finds nothing: the search range is then empty.
    const uint64_t found = mmsBitFindNext(map.bits, base + start, end);
    if (found >= end)
        return kResultOk;
    // Checked before the bit is cleared, so a caller with too little room does not lose the
    // change.
    if (hit->indexes == nullptr || hit->capacity < level + 1)
        return kResultBadArgument;
    // With base 12, four elements and after 0, the search covers bits 13 to 15; a hit at 14 is
    // index 2.
    hit->indexes[level] = static_cast<uint32_t>(found - base);
    hit->depth = level + 1;
    int32_t result = kStatusFound;
    if (clear)
        result |= mmsBitSet(map.bits, static_cast<uint32_t>(found), false);
    return result;
}

} // namespace MMS
