#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
struct ChangeMap;
struct NodeAddress;

// The walks that test, and on request clear, one element's bit in a subscriber's maps.
class ChangeBitWalk {
public:
    // A parameter element answers its own bit; a collection element its summary bit, and clearing
    // clears every slot of that element. Summaries above that no longer cover a set bit are
    // cleared as well.
    static int32_t isChanged(
        const CollectionNode& root, const NodeAddress& address, const ChangeMap& map, bool clear, uint8_t* changed);
    // A collection element's bit in the import flag map (a parameter address: 0x80000006);
    // clearing clears only that bit, and an ancestor's import search bit goes when nothing under
    // it remains set in either map.
    static int32_t isImportFlagged(const CollectionNode& root, const NodeAddress& address, const ChangeMap& flagMap,
        const ChangeMap& searchMap, bool clear, uint8_t* flagged);
};

} // namespace MMS
