/*
 * Hands out a wake-up chain entry by entry, moving the list's own offset and leaving the entries
 * unchanged.
 */
#include "mms/WakeupList.h"

#include "mms/OffsetLink.h"

MMS::WakeupItem* mmsNextWakeupItem(MMS::WakeupList* list)
{
    if (list == nullptr || list->base == nullptr || list->next == 0)
        return nullptr;
    auto* item = MMS::linkedAt<MMS::WakeupItem>(list->base, list->next);
    list->next = item->next;
    return item;
}
