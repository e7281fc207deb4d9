#pragma once

#include <cstdint>

namespace MMS {

// One subscription of a root, in the subscription memory. Every link is an offset from the
// subscription list's base (pointer-wide; 0 = none), so the list works at any address and can
// be shared by several roots. The subscriber key is held by the wake-up item.
struct SubscriptionRecord
{
    intptr_t previous;
    intptr_t next;
    intptr_t ring;           // mapCount change maps, one after the other
    uint32_t mapCount;
    intptr_t writePosition;  // the map changes are flagged into
    intptr_t readPosition;   // the map the subscriber reads and clears
    intptr_t wakeupItem;
    uint32_t ignoreMask;     // change kinds this subscription is not told of
    uint16_t referenceCount;
    intptr_t importFlagMap;    // 0 when the root has no import maps
    intptr_t importSearchMap;
};

} // namespace MMS
