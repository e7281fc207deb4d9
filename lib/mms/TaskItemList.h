#pragma once

#include <cstdint>

#include "mms/WakeupList.h"

namespace MMS {

class SharedMemWrapper;
struct SubscriptionRecord;

// The subscriptions of one root: per subscriber key a ring of change maps (one bit per slot),
// two import maps, an ignore mask and a wake-up item, all in the subscription memory and linked
// by offsets from the list base.
class TaskItemList
{
public:
    // Chooses which of a subscription's maps an operation works on.
    class IFlagSelector;
    class ImportFlagSelector;
    class ImportSearcherSelector;

    TaskItemList() = default;
    // Frees the pending map only: the root removes the subscriptions first unless it shares them.
    virtual ~TaskItemList();
    TaskItemList(const TaskItemList&) = delete;
    TaskItemList& operator=(const TaskItemList&) = delete;

    // Removes any subscriptions, frees an owned head and takes a new empty one.
    // 0x80000001 without memory, 0x80000003 without room.
    int32_t createList(const SharedMemWrapper* memory);
    // Uses someone else's list head; only while the list has none (0x80000002).
    int32_t shareList(uint8_t* base);
    // Once each (0x80000002 afterwards); the change map size also makes the root's cleared
    // pending map (0x80000003 without room; size 0 is refused).
    int32_t setChangeMapSize(uint32_t size);
    int32_t setImportMapSize(uint32_t size);

    // A known key gets one more reference (0). Otherwise a new subscription with mapCount
    // cleared maps: 0x80000001 without memory, 0x80000002 without list or for mapCount 0,
    // 0x80000003 without room or change map size (every block taken is given back).
    int32_t addSubscription(const SharedMemWrapper* memory, uint32_t ignoreMask, uint32_t key, uint32_t mapCount);
    // One reference less; at 0 the subscription is removed (its blocks freed when memory is
    // given). An unknown key answers 0.
    int32_t releaseSubscription(const SharedMemWrapper* memory, uint32_t key);
    // Removes every subscription of an owned list and frees its head; a shared list is only
    // forgotten.
    int32_t removeAll(const SharedMemWrapper* memory);

    // The position moves to the next map of the ring, after the last back to the first.
    // 0x80000007 for an unknown key.
    int32_t advanceWritePosition(uint32_t key);
    int32_t advanceReadPosition(uint32_t key);

    // The map at the read position; null for an unknown key.
    uint8_t* getTaskDirtyMem(uint32_t key) const;
    uint8_t* getImportFlagMap(uint32_t key) const;
    uint8_t* getImportSearchMap(uint32_t key) const;
    // Every byte of the first map of the ring to 0 or 0xFF. 0x80000002 for an unknown key.
    int32_t clearChanges(uint32_t key);
    int32_t markAllChanges(uint32_t key);
    // The first bit of the import search map, else of the import flag map. 0x80000002 when the
    // key or a map is missing.
    int32_t getImportSummary(uint32_t key, bool* flagged) const;

    // Sets the slot's bit at the write position of every subscription but the writer's own
    // (unless notifyOrigin) and those whose ignore mask meets the change kinds; with pending,
    // also in the pending map. 0x80000002 for a slot beyond the maps.
    int32_t setDirtyFlag(uint32_t changeKinds, uint32_t slot, uint32_t originKey, uint8_t notifyOrigin, bool pending);
    // The same for several slots in one pass over the subscriptions; a slot beyond the maps is
    // left out and answers 0x80000002, the others are still set.
    int32_t setDirtyFlags(const uint32_t* slots, uint32_t count, uint32_t changeKinds, uint32_t originKey,
                          uint8_t notifyOrigin, bool pending);
    int32_t setImportFlag(uint32_t changeKinds, uint32_t importBit, uint32_t originKey, uint8_t notifyOrigin);
    int32_t setImportSearchFlag(uint32_t changeKinds, uint32_t importBit, uint32_t originKey, uint8_t notifyOrigin);

    // The base and the first subscription's wake-up item (0 when the list is empty).
    WakeupList getWakeupList() const;

    uint8_t* getBase() const { return reinterpret_cast<uint8_t*>(m_head); }
    uint32_t getChangeMapSize() const { return m_changeMapSize; }
    uint32_t getImportMapSize() const { return m_importMapSize; }
    uint8_t* getPendingMap() const { return m_pendingMap; }

private:
    SubscriptionRecord* first() const;
    SubscriptionRecord* next(const SubscriptionRecord& record) const;
    SubscriptionRecord* find(uint32_t key) const;
    uint32_t keyOf(const SubscriptionRecord& record) const;
    uint8_t* mapAt(intptr_t offset) const;
    // Over the selector's own type, so that marking calls no virtual select per subscription.
    template <typename Selector>
    int32_t flag(const Selector& selector, uint32_t changeKinds, const uint32_t* bits, uint32_t count,
                 uint32_t mapSize, uint32_t originKey, uint8_t notifyOrigin);
    void remove(const SharedMemWrapper* memory, SubscriptionRecord* record);
    void freeBlocks(const SharedMemWrapper* memory, const SubscriptionRecord& record);
    int32_t advance(uint32_t key, bool write);
    int32_t fillFirstMap(uint32_t key, uint8_t value);

    uint8_t m_owned = 0;
    intptr_t* m_head = nullptr;  // offset of the first record from the head itself
    uint32_t m_changeMapSize = 0;
    uint32_t m_importMapSize = 0;
    uint8_t m_importMapSizeSet = 0;
    uint8_t* m_pendingMap = nullptr;
};

} // namespace MMS
