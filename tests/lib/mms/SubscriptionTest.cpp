// Change subscriptions: per-key rings of change maps, ignore masks, notifyOrigin and the
// wake-up chain, driven through a recording event trigger.
#include <gtest/gtest.h>

#include <vector>

#include "MmsTestTree.h"
#include "klib/KVariant.h"
#include "mms/DirtyFlagHolder.h"
#include "mms/IEventFlagTrigger.h"
#include "mms/MmsBits.h"
#include "mms/MmsResult.h"
#include "mms/ParameterType.h"
#include "mms/SharedMemWrapper.h"
#include "mms/TaskItemList.h"
#include "mms/WakeupList.h"

using namespace MMS;
using MmsTest::TestTree;

namespace {

// The keys serve in two roles: as subscribers, and as the origin of a write. notifyOrigin matters
// only where the two are the same.
constexpr uint32_t kGui = 0x80000000u;
constexpr uint32_t kSync = 0x10005u;
constexpr uint32_t kDevice = 0x10002u;

// Walks the wake-up chain as the program's trigger does and notes whom it would wake.
class RecordingTrigger : public IEventFlagTrigger
{
public:
    // The list is passed by value, so walking it to the end moves only the local copy. woken is
    // cleared and holds the last call alone, while calls keeps growing.
    int32_t trigger(uint32_t notifyOrigin, uint32_t originKey, WakeupList wakeList) override
    {
        calls.push_back({notifyOrigin, originKey});
        woken.clear();
        while (WakeupItem* item = mmsNextWakeupItem(&wakeList))
            woken.push_back(item->key);
        return 0;
    }
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    std::vector<uint32_t> woken;
};

class Subscriptions : public testing::Test
{
protected:
    // The maps are sized in bytes with one bit per slot: 2 bytes give change slots 0 to 15, and 1
    // byte gives import flags 0 to 7. The limits tested below follow from these numbers.
    void SetUp() override
    {
        ASSERT_EQ(list.createList(&memory), kResultOk);
        ASSERT_EQ(list.setChangeMapSize(2), kResultOk);
        ASSERT_EQ(list.setImportMapSize(1), kResultOk);
    }
    void TearDown() override { list.removeAll(&memory); }

    // Looks at the map at the key's read position. The key must be subscribed, because
    // getTaskDirtyMem returns null for an unknown one.
    bool flagged(uint32_t key, uint32_t slot) { return mmsBitTest(list.getTaskDirtyMem(key), slot); }

    // Returns the subscribed keys in chain order; the two arguments are merely recorded by the
    // trigger and do not filter the result.
    std::vector<uint32_t> woken()
    {
        RecordingTrigger trigger;
        trigger.trigger(1, 0, list.getWakeupList());
        return trigger.woken;
    }

    SharedMemWrapper memory;
    TaskItemList list;
};

TEST_F(Subscriptions, NotifyOriginDecidesWhetherTheWriterIsTold)
{
    for (const uint32_t key : {kGui, kSync, kDevice})
        ASSERT_EQ(list.addSubscription(&memory, 0, key, 1), kResultOk);

    // The GUI's own writes come back to it (notifyOrigin 1).
    ASSERT_EQ(list.setDirtyFlag(0, 3, kGui, 1, false), kResultOk);
    // With notifyOrigin 1 the writer is treated like the other subscribers; with 0, further down,
    // only the writer's own map is skipped.
    EXPECT_TRUE(flagged(kGui, 3));
    EXPECT_TRUE(flagged(kSync, 3));
    EXPECT_TRUE(flagged(kDevice, 3));

    // The synchroniser's write skips its own subscription.
    ASSERT_EQ(list.setDirtyFlag(0, 9, kSync, 0, false), kResultOk);
    EXPECT_TRUE(flagged(kGui, 9));
    EXPECT_FALSE(flagged(kSync, 9));
    EXPECT_TRUE(flagged(kDevice, 9));
    EXPECT_EQ(list.setDirtyFlag(0, 16, kSync, 0, false), kResultBadArgument);  // beyond the maps
}

TEST_F(Subscriptions, BatchMarksEverySlotInsideTheMapsForEverySubscriber)
{
    for (const uint32_t key : {kGui, kSync})
        ASSERT_EQ(list.addSubscription(&memory, 0, key, 1), kResultOk);
    const uint32_t inside[] = {0, 15, 7};
    // kDevice has no subscription here, so notifyOrigin 0 leaves nobody out and both subscribers
    // get the flags.
    ASSERT_EQ(list.setDirtyFlags(inside, 3, 0, kDevice, 0, false), kResultOk);
    // A slot beyond the maps among others: it is left out, the others are still set.
    const uint32_t mixed[] = {3, 16, 9};
    // The failure code does not mean that nothing happened: slots 3 and 9 are set on both sides of
    // the refused 16.
    EXPECT_EQ(list.setDirtyFlags(mixed, 3, 0, kDevice, 0, false), kResultBadArgument);
    for (const uint32_t key : {kGui, kSync}) {
        for (const uint32_t slot : {0u, 15u, 7u, 3u, 9u})
            EXPECT_TRUE(flagged(key, slot)) << key << " " << slot;
        // A slot named in neither batch stays clear.
        EXPECT_FALSE(flagged(key, 1));
    }
}

TEST_F(Subscriptions, IgnoreMaskHidesMatchingChangeKinds)
{
    // The second argument is the ignore mask. A change is hidden from a subscriber when its kinds
    // share a bit with that mask, so mask 0 hides nothing.
    ASSERT_EQ(list.addSubscription(&memory, 1, kSync, 1), kResultOk);
    ASSERT_EQ(list.addSubscription(&memory, 0, kGui, 1), kResultOk);
    ASSERT_EQ(list.setDirtyFlag(1, 2, kDevice, 0, false), kResultOk);  // a link partner's change
    EXPECT_FALSE(flagged(kSync, 2));
    EXPECT_TRUE(flagged(kGui, 2));
    ASSERT_EQ(list.setDirtyFlag(0, 4, kDevice, 0, false), kResultOk);  // the addressed parameter itself
    EXPECT_TRUE(flagged(kSync, 4));
    // Kinds 6 are the bits 2 and 4. They share nothing with mask 1, so the change gets through.
    ASSERT_EQ(list.setDirtyFlag(6, 5, kDevice, 0, false), kResultOk);
    EXPECT_TRUE(flagged(kSync, 5));
}

TEST_F(Subscriptions, RingOfTwoMapsSeparatesWritingFromReading)
{
    // The last argument asks for a ring of two maps. Reading and writing both begin at the first
    // one and move on independently.
    ASSERT_EQ(list.addSubscription(&memory, 0, kGui, 2), kResultOk);
    uint8_t* first = list.getTaskDirtyMem(kGui);
    ASSERT_EQ(list.advanceWritePosition(kGui), kResultOk);
    // The write position is now at the second map, so the flag lands there while the reader still
    // sees the first.
    ASSERT_EQ(list.setDirtyFlag(0, 1, 0, 0, false), kResultOk);
    EXPECT_EQ(list.getTaskDirtyMem(kGui), first);  // still draining the first map
    EXPECT_FALSE(mmsBitTest(first, 1));
    ASSERT_EQ(list.advanceReadPosition(kGui), kResultOk);
    uint8_t* second = list.getTaskDirtyMem(kGui);
    // The maps of a ring lie one behind the other, so the second begins 2 bytes on, the change map
    // size.
    EXPECT_EQ(second, first + 2);
    EXPECT_TRUE(mmsBitTest(second, 1));
    ASSERT_EQ(list.advanceReadPosition(kGui), kResultOk);  // after the last map back to the first
    EXPECT_EQ(list.getTaskDirtyMem(kGui), first);
    // An unknown key gives kResultNotFound here, but kResultBadArgument from clearChanges further
    // down.
    EXPECT_EQ(list.advanceWritePosition(kDevice), kResultNotFound);

    // Marking and clearing act on the first map whatever the positions.
    ASSERT_EQ(list.markAllChanges(kGui), kResultOk);
    EXPECT_EQ(first[0], 0xFF);
    EXPECT_EQ(first[1], 0xFF);
    // Slots count from the highest bit of a byte: slot 1 is 0x80 >> 1 = 0x40. The second map still
    // holds just that flag, so markAllChanges has not touched it.
    EXPECT_EQ(second[0], 0x40);
    // Moves reading to the second map, so that clearing the first shows that the position plays no
    // part.
    ASSERT_EQ(list.advanceReadPosition(kGui), kResultOk);
    ASSERT_EQ(list.clearChanges(kGui), kResultOk);
    EXPECT_EQ(first[0], 0x00);
    EXPECT_EQ(second[0], 0x40);
    EXPECT_EQ(list.clearChanges(kDevice), kResultBadArgument);
}

TEST_F(Subscriptions, DoubleSubscriptionCountsReferences)
{
    ASSERT_EQ(list.addSubscription(&memory, 0, kSync, 1), kResultOk);
    // Subscribing a key again adds a reference. The first release leaves the map in place, and the
    // second takes it away.
    ASSERT_EQ(list.addSubscription(&memory, 0, kSync, 1), kResultOk);
    ASSERT_EQ(list.releaseSubscription(&memory, kSync), kResultOk);
    EXPECT_NE(list.getTaskDirtyMem(kSync), nullptr);
    ASSERT_EQ(list.releaseSubscription(&memory, kSync), kResultOk);
    EXPECT_EQ(list.getTaskDirtyMem(kSync), nullptr);
    EXPECT_EQ(list.releaseSubscription(&memory, kSync), kResultOk);  // unknown: nothing to do
}

TEST_F(Subscriptions, WakeupChainFollowsTheListThroughRemovals)
{
    EXPECT_TRUE(woken().empty());
    for (const uint32_t key : {kGui, kSync, kDevice})
        ASSERT_EQ(list.addSubscription(&memory, 0, key, 1), kResultOk);
    EXPECT_EQ(woken(), (std::vector<uint32_t>{kGui, kSync, kDevice}));
    ASSERT_EQ(list.releaseSubscription(&memory, kSync), kResultOk);
    // Taking out an item from the middle must join its neighbours. Removing kGui next tests the
    // other case, where the chain gets a new first item.
    EXPECT_EQ(woken(), (std::vector<uint32_t>{kGui, kDevice}));
    ASSERT_EQ(list.releaseSubscription(&memory, kGui), kResultOk);
    EXPECT_EQ(woken(), (std::vector<uint32_t>{kDevice}));
    ASSERT_EQ(list.addSubscription(&memory, 0, kGui, 1), kResultOk);
    // A key that subscribes again goes to the end of the chain, not back to its former place.
    EXPECT_EQ(woken(), (std::vector<uint32_t>{kDevice, kGui}));
}

TEST_F(Subscriptions, ImportMapsAndPendingMapTakeTheirFlags)
{
    ASSERT_EQ(list.addSubscription(&memory, 0, kGui, 1), kResultOk);
    // Starts as true so that the false checked below must have been written by the call.
    bool summary = true;
    ASSERT_EQ(list.getImportSummary(kGui, &summary), kResultOk);
    EXPECT_FALSE(summary);
    // The holder keeps the change kinds, notifyOrigin and origin key, so its set calls need only a
    // slot. The import maps belong to the subscription of that key.
    DirtyFlagHolder holder(&list, 0, 1, kGui);
    ASSERT_EQ(holder.setImportFlag(0), kResultOk);
    ASSERT_EQ(list.getImportSummary(kGui, &summary), kResultOk);
    // A single set import flag is enough to turn the summary true.
    EXPECT_TRUE(summary);
    ASSERT_EQ(holder.setImportSearchFlag(5), kResultOk);
    EXPECT_TRUE(mmsBitTest(list.getImportSearchMap(kGui), 5));
    // The import map is 1 byte long, so flag 8 is the first one outside it.
    EXPECT_EQ(holder.setImportFlag(8), kResultBadArgument);

    // While pending is on, a dirty flag is also recorded in the list's pending map; slot 6, set
    // after it is switched off, does not appear there.
    holder.setPending(true);
    ASSERT_EQ(holder.setDirtyFlag(7), kResultOk);
    EXPECT_TRUE(mmsBitTest(list.getPendingMap(), 7));
    holder.setPending(false);
    ASSERT_EQ(holder.setDirtyFlag(6), kResultOk);
    EXPECT_FALSE(mmsBitTest(list.getPendingMap(), 6));
    EXPECT_EQ(list.getImportSummary(kSync, &summary), kResultBadArgument);
}

TEST_F(Subscriptions, RefusalsNameTheirReason)
{
    EXPECT_EQ(list.addSubscription(nullptr, 0, kGui, 1), kResultInternal);
    // A ring needs at least one map.
    EXPECT_EQ(list.addSubscription(&memory, 0, kGui, 0), kResultBadArgument);
    EXPECT_EQ(list.setChangeMapSize(4), kResultBadArgument);
    EXPECT_EQ(list.setImportMapSize(4), kResultBadArgument);
    EXPECT_EQ(list.shareList(list.getBase()), kResultBadArgument);

    TaskItemList unsized;
    ASSERT_EQ(unsized.createList(&memory), kResultOk);
    EXPECT_EQ(unsized.addSubscription(&memory, 0, kGui, 1), kResultNoMemory);  // no change map size yet
    unsized.removeAll(&memory);
    TaskItemList empty;
    // This list has neither a head nor a map size. The result differs from the one for unsized, so
    // the missing head is what gets reported first.
    EXPECT_EQ(empty.addSubscription(&memory, 0, kGui, 1), kResultBadArgument);  // no list head
    DirtyFlagHolder orphan(nullptr, 0, 0, 0);
    EXPECT_EQ(orphan.setDirtyFlag(0), kResultBadArgument);
}

TEST_F(Subscriptions, SharedListIsSeenByBothRoots)
{
    ASSERT_EQ(list.addSubscription(&memory, 0, kGui, 1), kResultOk);
    TaskItemList other;
    ASSERT_EQ(other.shareList(list.getBase()), kResultOk);
    // The map size is set on the second list too, to the same 2 bytes, before flags are written
    // through it.
    ASSERT_EQ(other.setChangeMapSize(2), kResultOk);
    ASSERT_EQ(other.setDirtyFlag(0, 2, 0, 0, false), kResultOk);
    // The flag set through other appears in list, because both work on the same subscriptions.
    EXPECT_TRUE(flagged(kGui, 2));
    other.removeAll(nullptr);  // a shared head is not freed, and nothing is freed without memory
    EXPECT_NE(list.getTaskDirtyMem(kGui), nullptr);
}

TEST(SubscriptionWrites, AParameterWriteFlagsEverySubscriberButTheWriterAndWakesThem)
{
    TestTree tree("Mixing");
    ASSERT_EQ(tree.addParameter({}, "Pad", 1, kTypeUInt8), kResultOk);
    ASSERT_EQ(tree.addCollection({}, "Ch", 8), kResultOk);
    ASSERT_EQ(tree.addParameter({1}, "Fader", 1, kTypeInt16), kResultOk);
    tree.prepare();

    SharedMemWrapper memory;
    TaskItemList list;
    ASSERT_EQ(list.createList(&memory), kResultOk);
    // The number of slots is rounded up to whole bytes. Root, Pad and eight channels of two slots
    // make 18, so (18 + 7) / 8 = 3 bytes. The total is read after prepare.
    ASSERT_EQ(list.setChangeMapSize((tree.totals().slots + 7) / 8), kResultOk);
    for (const uint32_t key : {kGui, kSync})
        ASSERT_EQ(list.addSubscription(&memory, 0, key, 1), kResultOk);

    // The write is made in the name of kSync with notifyOrigin 0, so its own map must stay clear
    // while kGui is flagged.
    DirtyFlagHolder holder(&list, 0, 0, kSync);
    ASSERT_EQ(tree.set({1, 0}, {3, 0}, KVariant(int32_t{-20}), 0, &holder), kStatusChanged);
    // Slot of Ch[3].Fader: root slot, Pad, then 2 slots per channel; the channel's own slot first.
    const uint32_t faderSlot = 2 + 3 * 2 + 1;
    EXPECT_TRUE(mmsBitTest(list.getTaskDirtyMem(kGui), faderSlot));
    EXPECT_FALSE(mmsBitTest(list.getTaskDirtyMem(kSync), faderSlot));

    RecordingTrigger trigger;
    trigger.trigger(0, kSync, list.getWakeupList());
    // The chain still contains the writer. Leaving it asleep is up to the trigger, which is handed
    // notifyOrigin and the origin key for that purpose.
    EXPECT_EQ(trigger.woken, (std::vector<uint32_t>{kGui, kSync}));
    EXPECT_EQ(trigger.calls, (std::vector<std::pair<uint32_t, uint32_t>>{{0, kSync}}));
    list.removeAll(&memory);
}

} // namespace
