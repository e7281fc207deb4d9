/*
 * Keeps a root's subscriptions as a doubly linked list of records and marks changes into the
 * subscribers' maps. Records, rings, import maps and wake-up items are reached by offsets from
 * m_head, with 0 for none. The setDirty and setImport calls go through flag, which walks the list
 * and sets bits in the map a selector picks; the subscriber reads at its own ring position and
 * then advances it. The head and the change map size must be set before addSubscription, and an
 * import map size set later does not reach subscriptions already made.
 */
#include "mms/TaskItemList.h"

#include <cstring>

#include "mms/MmsBits.h"
#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"
#include "mms/OffsetLink.h"
#include "mms/SharedMemWrapper.h"
#include "mms/SubscriptionRecord.h"
#include "mms/TaskItemListSelectors.h"

namespace MMS {

namespace {

// The largest value referenceCount can hold; one more would wrap it to 0.
constexpr uint16_t kMaxReferences = 0xFFFF;

// The map changes are flagged into.
class SetFlagSelector final : public TaskItemList::IFlagSelector
{
public:
    intptr_t select(const SubscriptionRecord& record) const override { return record.writePosition; }
};

// The map the subscriber reads.
class GetFlagSelector : public TaskItemList::IFlagSelector
{
public:
    intptr_t select(const SubscriptionRecord& record) const override { return record.readPosition; }
};

} // namespace

TaskItemList::~TaskItemList()
{
    mmsFree(m_pendingMap);
}

SubscriptionRecord* TaskItemList::first() const
{
    if (m_head == nullptr || *m_head == 0)
        return nullptr;
    return linkedAt<SubscriptionRecord>(m_head, *m_head);
}

SubscriptionRecord* TaskItemList::next(const SubscriptionRecord& record) const
{
    return record.next == 0 ? nullptr : linkedAt<SubscriptionRecord>(m_head, record.next);
}

uint32_t TaskItemList::keyOf(const SubscriptionRecord& record) const
{
    return linkedAt<WakeupItem>(m_head, record.wakeupItem)->key;
}

SubscriptionRecord* TaskItemList::find(uint32_t key) const
{
    for (SubscriptionRecord* record = first(); record != nullptr; record = next(*record)) {
        if (record->wakeupItem != 0 && keyOf(*record) == key)
            return record;
    }
    return nullptr;
}

uint8_t* TaskItemList::mapAt(intptr_t offset) const
{
    return offset == 0 ? nullptr : linkedAt<uint8_t>(m_head, offset);
}

int32_t TaskItemList::createList(const SharedMemWrapper* memory)
{
    if (memory == nullptr)
        return kResultInternal;
    // The old list goes before the new head is requested, so when memory runs out the object is
    // left with no list at all.
    removeAll(memory);
    auto* head = static_cast<intptr_t*>(memory->allocateZeroed(sizeof(intptr_t)));
    if (head == nullptr)
        return kResultNoMemory;
    m_head = head;
    m_owned = 1;
    return kResultOk;
}

int32_t TaskItemList::shareList(uint8_t* base)
{
    if (m_head != nullptr || base == nullptr)
        return kResultBadArgument;
    // Only the head is shared. The map sizes are not stored in it, so this object works on the
    // records with its own sizes.
    m_head = reinterpret_cast<intptr_t*>(base);
    m_owned = 0;
    return kResultOk;
}

int32_t TaskItemList::setChangeMapSize(uint32_t size)
{
    if (m_changeMapSize != 0 || size == 0)
        return kResultBadArgument;
    auto* pending = static_cast<uint8_t*>(mmsAllocate(size, 0));
    if (pending == nullptr)
        return kResultNoMemory;
    std::memset(pending, 0, size);
    m_pendingMap = pending;
    m_changeMapSize = size;
    return kResultOk;
}

int32_t TaskItemList::setImportMapSize(uint32_t size)
{
    // A separate flag is needed because size 0 is accepted and means no import maps.
    if (m_importMapSizeSet != 0)
        return kResultBadArgument;
    m_importMapSize = size;
    m_importMapSizeSet = 1;
    return kResultOk;
}

// Parts the record lacks have offset 0, which mapAt turns into null and free ignores.
void TaskItemList::freeBlocks(const SharedMemWrapper* memory, const SubscriptionRecord& record)
{
    memory->free(mapAt(record.ring));
    memory->free(mapAt(record.importFlagMap));
    memory->free(mapAt(record.importSearchMap));
    memory->free(mapAt(record.wakeupItem));
}

int32_t TaskItemList::addSubscription(const SharedMemWrapper* memory, uint32_t ignoreMask, uint32_t key,
                                      uint32_t mapCount)
{
    if (memory == nullptr)
        return kResultInternal;
    if (m_head == nullptr || mapCount == 0)
        return kResultBadArgument;
    if (SubscriptionRecord* existing = find(key)) {
        if (existing->referenceCount >= kMaxReferences)
            return kResultBadArgument;
        // The existing ignore mask and ring stay; ignoreMask and mapCount of this call have no
        // effect.
        ++existing->referenceCount;
        return kResultOk;
    }
    // The last record's wake-up item takes the new one behind it.
    SubscriptionRecord* last = first();
    while (last != nullptr && last->next != 0)
        last = next(*last);
    if (last != nullptr && last->wakeupItem == 0)
        return kResultInternal;
    // Multiplied in 64 bits because allocate takes a 32-bit size: 0x10000 maps of 0x10000 bytes
    // would otherwise wrap to 0.
    const uint64_t ringSize = uint64_t{mapCount} * m_changeMapSize;
    if (m_changeMapSize == 0 || ringSize > 0xFFFFFFFFull)
        return kResultNoMemory;

    // The blocks are all taken before anything is linked, so a failure leaves the list unchanged.
    // Being cleared, they also start with their links at 0.
    auto* record = static_cast<SubscriptionRecord*>(memory->allocateZeroed(sizeof(SubscriptionRecord)));
    auto* item = static_cast<WakeupItem*>(memory->allocateZeroed(sizeof(WakeupItem)));
    auto* ring = static_cast<uint8_t*>(memory->allocateZeroed(static_cast<uint32_t>(ringSize)));
    uint8_t* importFlags = m_importMapSize != 0 ? static_cast<uint8_t*>(memory->allocateZeroed(m_importMapSize)) : nullptr;
    uint8_t* importSearch = m_importMapSize != 0 ? static_cast<uint8_t*>(memory->allocateZeroed(m_importMapSize)) : nullptr;
    if (record == nullptr || item == nullptr || ring == nullptr ||
        (m_importMapSize != 0 && (importFlags == nullptr || importSearch == nullptr))) {
        memory->free(record);
        memory->free(item);
        memory->free(ring);
        memory->free(importFlags);
        memory->free(importSearch);
        return kResultNoMemory;
    }
    item->key = key;
    record->ring = offsetFrom(m_head, ring);
    record->mapCount = mapCount;
    // Writer and reader start on the same map and part when one position is advanced.
    record->writePosition = record->ring;
    record->readPosition = record->ring;
    record->wakeupItem = offsetFrom(m_head, item);
    record->ignoreMask = ignoreMask;
    record->referenceCount = 1;
    record->importFlagMap = importFlags != nullptr ? offsetFrom(m_head, importFlags) : 0;
    record->importSearchMap = importSearch != nullptr ? offsetFrom(m_head, importSearch) : 0;
    // An offset leads to the record only once its fields are filled. The wake-up items form a
    // second chain in the same order, which has to grow along with the records.
    const intptr_t at = offsetFrom(m_head, record);
    if (last == nullptr) {
        *m_head = at;
    } else {
        record->previous = offsetFrom(m_head, last);
        last->next = at;
        linkedAt<WakeupItem>(m_head, last->wakeupItem)->next = record->wakeupItem;
    }
    return kResultOk;
}

void TaskItemList::remove(const SharedMemWrapper* memory, SubscriptionRecord* record)
{
    SubscriptionRecord* before = record->previous == 0 ? nullptr : linkedAt<SubscriptionRecord>(m_head, record->previous);
    SubscriptionRecord* after = next(*record);
    const intptr_t itemAfter = record->wakeupItem != 0 ? linkedAt<WakeupItem>(m_head, record->wakeupItem)->next : 0;
    if (before == nullptr)
        *m_head = record->next;
    else
        before->next = record->next;
    if (after != nullptr)
        after->previous = record->previous;
    // With no record in front, nothing needs relinking here: getWakeupList starts from the new
    // first record's item.
    if (before != nullptr && before->wakeupItem != 0)
        linkedAt<WakeupItem>(m_head, before->wakeupItem)->next = itemAfter;
    if (memory == nullptr)
        return;
    // The offsets are read out of the record, so it is freed last.
    freeBlocks(memory, *record);
    memory->free(record);
}

int32_t TaskItemList::releaseSubscription(const SharedMemWrapper* memory, uint32_t key)
{
    SubscriptionRecord* record = find(key);
    if (record == nullptr)
        return kResultOk;
    if (record->referenceCount > 1) {
        --record->referenceCount;
        return kResultOk;
    }
    remove(memory, record);
    return kResultOk;
}

int32_t TaskItemList::removeAll(const SharedMemWrapper* memory)
{
    // A shared list stays as it is: its subscriptions belong to the root that owns it.
    if (m_head != nullptr && m_owned != 0) {
        // remove moves the head on to the following record, so asking for the first one again ends
        // when the list is empty.
        while (SubscriptionRecord* record = first())
            remove(memory, record);
        if (memory != nullptr)
            memory->free(m_head);
    }
    m_head = nullptr;
    m_owned = 0;
    return kResultOk;
}

int32_t TaskItemList::advance(uint32_t key, bool write)
{
    SubscriptionRecord* record = find(key);
    if (record == nullptr)
        return kResultNotFound;
    intptr_t& position = write ? record->writePosition : record->readPosition;
    // mapCount is at least 1, since addSubscription refuses 0. With a ring at offset 1000 and 3
    // maps of 16 bytes, last is 1032 and the position runs 1000, 1016, 1032, 1000.
    const intptr_t last = record->ring + static_cast<intptr_t>(record->mapCount - 1) * m_changeMapSize;
    position = position >= last ? record->ring : position + m_changeMapSize;
    return kResultOk;
}

int32_t TaskItemList::advanceWritePosition(uint32_t key)
{
    return advance(key, true);
}

int32_t TaskItemList::advanceReadPosition(uint32_t key)
{
    return advance(key, false);
}

// Points into the ring itself, not at a copy: the pointer stays on the old map after
// advanceReadPosition and must not be used once the subscription's blocks are freed.
uint8_t* TaskItemList::getTaskDirtyMem(uint32_t key) const
{
    const SubscriptionRecord* record = find(key);
    return record == nullptr ? nullptr : mapAt(GetFlagSelector().select(*record));
}

uint8_t* TaskItemList::getImportFlagMap(uint32_t key) const
{
    const SubscriptionRecord* record = find(key);
    return record == nullptr ? nullptr : mapAt(ImportFlagSelector().select(*record));
}

uint8_t* TaskItemList::getImportSearchMap(uint32_t key) const
{
    const SubscriptionRecord* record = find(key);
    return record == nullptr ? nullptr : mapAt(ImportSearcherSelector().select(*record));
}

// Works on the ring's first map wherever the two positions stand; with one map per ring that is
// also the map read and written. Further maps keep their bits.
int32_t TaskItemList::fillFirstMap(uint32_t key, uint8_t value)
{
    const SubscriptionRecord* record = find(key);
    if (record == nullptr)
        return kResultBadArgument;
    std::memset(mapAt(record->ring), value, m_changeMapSize);
    return kResultOk;
}

int32_t TaskItemList::clearChanges(uint32_t key)
{
    return fillFirstMap(key, 0x00);
}

int32_t TaskItemList::markAllChanges(uint32_t key)
{
    return fillFirstMap(key, 0xFF);
}

// Bit 0 of either map is enough. A subscription without import maps answers an error rather than
// false.
int32_t TaskItemList::getImportSummary(uint32_t key, bool* flagged) const
{
    const uint8_t* search = getImportSearchMap(key);
    const uint8_t* flags = getImportFlagMap(key);
    if (flagged == nullptr || search == nullptr || flags == nullptr)
        return kResultBadArgument;
    *flagged = mmsBitTest(search, 0) || mmsBitTest(flags, 0);
    return kResultOk;
}

// The marking pass behind the public setters. Bits are checked first, so a bad one is reported
// even when no subscription takes the change. With mapSize 2, bits 0 to 15 fit, while bit 16 gives
// 16 / 8 = 2 and is left out; with mapSize 0, as for a root without import maps, none fits.
template <typename Selector>
int32_t TaskItemList::flag(const Selector& selector, uint32_t changeKinds, const uint32_t* bits, uint32_t count,
                           uint32_t mapSize, uint32_t originKey, uint8_t notifyOrigin)
{
    int32_t result = kResultOk;
    for (uint32_t k = 0; k < count; ++k) {
        if (bits[k] / 8 >= mapSize)
            result = kResultBadArgument;
    }
    const bool allInside = result == kResultOk;
    for (SubscriptionRecord* record = first(); record != nullptr; record = next(*record)) {
        if (notifyOrigin == 0 && record->wakeupItem != 0 && keyOf(*record) == originKey)
            continue;
        // One common bit is enough: mask 0x6 and kinds 0x3 share 0x2, so the subscription is
        // passed over although 0x1 is not masked.
        if ((record->ignoreMask & changeKinds) != 0)
            continue;
        uint8_t* map = mapAt(selector.select(*record));
        if (map == nullptr)
            continue;
        for (uint32_t k = 0; k < count; ++k) {
            if (allInside || bits[k] / 8 < mapSize)
                mmsBitMark(map, bits[k]);
        }
    }
    return result;
}

int32_t TaskItemList::setDirtyFlag(uint32_t changeKinds, uint32_t slot, uint32_t originKey, uint8_t notifyOrigin,
                                   bool pending)
{
    return setDirtyFlags(&slot, 1, changeKinds, originKey, notifyOrigin, pending);
}

int32_t TaskItemList::setDirtyFlags(const uint32_t* slots, uint32_t count, uint32_t changeKinds, uint32_t originKey,
                                    uint8_t notifyOrigin, bool pending)
{
    // The pending map belongs to this object and takes the slots whatever the ignore masks or the
    // origin key say.
    if (pending && m_pendingMap != nullptr) {
        for (uint32_t k = 0; k < count; ++k) {
            if (slots[k] / 8 < m_changeMapSize)
                mmsBitMark(m_pendingMap, slots[k]);
        }
    }
    return flag(SetFlagSelector(), changeKinds, slots, count, m_changeMapSize, originKey, notifyOrigin);
}

int32_t TaskItemList::setImportFlag(uint32_t changeKinds, uint32_t importBit, uint32_t originKey,
                                    uint8_t notifyOrigin)
{
    return flag(ImportFlagSelector(), changeKinds, &importBit, 1, m_importMapSize, originKey, notifyOrigin);
}

int32_t TaskItemList::setImportSearchFlag(uint32_t changeKinds, uint32_t importBit, uint32_t originKey,
                                          uint8_t notifyOrigin)
{
    return flag(ImportSearcherSelector(), changeKinds, &importBit, 1, m_importMapSize, originKey, notifyOrigin);
}

// The item is given as an offset from the base beside it, so both are needed to reach it; later
// items follow through the items' own links.
WakeupList TaskItemList::getWakeupList() const
{
    const SubscriptionRecord* head = first();
    return WakeupList{getBase(), head != nullptr ? head->wakeupItem : 0};
}

} // namespace MMS
