#pragma once

#include <cstdint>

namespace MMS {

// One entry of a wake-up chain: the offset of the next entry from the list base (0 = last)
// and the subscriber key to wake. Offsets are pointer-wide so that entries may lie anywhere.
struct WakeupItem
{
    intptr_t next;
    uint32_t key;
};

// A chain of wake-up items: the buffer base their offsets count from and the offset of the
// entry to hand out next (0 = none).
struct WakeupList
{
    uint8_t* base;
    intptr_t next;
};

} // namespace MMS

// The entry at the list's next offset; the list moves on to the entry after it.
// Null when the list, its base or the offset is null.
MMS::WakeupItem* mmsNextWakeupItem(MMS::WakeupList* list);
