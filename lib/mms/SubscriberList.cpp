/*
 * Keeps subscriber records in a doubly linked list with a pointer to each end, so appending needs
 * no walk while lookup scans from the front. The list allocates its records and frees them in
 * remove or on destruction.
 */
#include "mms/SubscriberList.h"

#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"

namespace MMS {

SubscriberList::~SubscriberList()
{
    SubscriberEntry* entry = m_first;
    while (entry != nullptr) {
        // The link is read before the record holding it is freed.
        SubscriberEntry* next = entry->next;
        mmsFree(entry);
        entry = next;
    }
}

bool SubscriberList::contains(uint32_t key) const
{
    return find(key) != nullptr;
}

// Does not look for the key itself, so callers must ask contains first to keep keys unique.
int32_t SubscriberList::append(uint32_t ignoreMask, uint32_t key, uint32_t mapCount)
{
    auto* entry = static_cast<SubscriberEntry*>(mmsAllocate(sizeof(SubscriberEntry), 0));
    if (entry == nullptr)
        return kResultNoMemory;
    *entry = SubscriberEntry{m_last, nullptr, key, mapCount, ignoreMask};
    if (m_last != nullptr)
        m_last->next = entry;
    else
        m_first = entry;
    m_last = entry;
    return kResultOk;
}

void SubscriberList::remove(uint32_t key)
{
    SubscriberEntry* entry = find(key);
    if (entry == nullptr)
        return;
    // A record without a neighbour on one side is that end of the list, so m_first or m_last moves
    // instead.
    if (entry->previous != nullptr)
        entry->previous->next = entry->next;
    else
        m_first = entry->next;
    if (entry->next != nullptr)
        entry->next->previous = entry->previous;
    else
        m_last = entry->previous;
    mmsFree(entry);
}

SubscriberEntry* SubscriberList::find(uint32_t key) const
{
    for (SubscriberEntry* entry = m_first; entry != nullptr; entry = entry->next) {
        if (entry->key == key)
            return entry;
    }
    return nullptr;
}

} // namespace MMS
