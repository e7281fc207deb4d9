// The field's states, subscriptions and wake-ups, and the operations the base does more than
// forward: counts, defaults, units, value slots and the reset.
#include <gtest/gtest.h>

#include <vector>

#include "FieldFixture.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/Base.h"
#include "mms/Field.h"
#include "mms/MmsResult.h"

namespace {

using MMS::Field;
using namespace mmstest;

// Without roots the field starts in state 2, where prepareRoots is refused but endConfigure
// succeeds and changes nothing. beginConfigure moves it to state 1, the state in which
// prepareRoots is accepted, and endConfigure brings it back to 2. No key is subscribed, so the
// trigger stays silent throughout.
TEST(FieldStateTest, NewFieldRunsWithoutRoots)
{
    RecordingTrigger trigger;
    Field field(&trigger, nullptr);
    uint8_t state = 0;
    ASSERT_EQ(field.getState(&state), 0);
    EXPECT_EQ(state, 2);
    // The preset 9 makes sure that the 0 checked below was written by getRootCount and not left
    // over.
    uint32_t roots = 9;
    ASSERT_EQ(field.getRootCount(&roots), 0);
    EXPECT_EQ(roots, 0u);
    EXPECT_EQ(field.prepareRoots(1), MMS::kResultWrongState);
    EXPECT_EQ(field.endConfigure(1), 0);  // running: nothing to do

    EXPECT_EQ(field.beginConfigure(), 0);
    // Repeating the call in state 1 succeeds too, and the calls are not counted: one endConfigure
    // below is enough to return to state 2.
    EXPECT_EQ(field.beginConfigure(), 0);
    ASSERT_EQ(field.getState(&state), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(field.prepareRoots(1), 0);
    EXPECT_EQ(field.endConfigure(1), 0);
    ASSERT_EQ(field.getState(&state), 0);
    EXPECT_EQ(state, 2);
    EXPECT_TRUE(trigger.calls.empty());
    EXPECT_EQ(field.getState(nullptr), MMS::kResultBadArgument);
}

// A key subscribed while the field is still empty covers roots added later. Adding the root wakes
// it once, with origin key 0 because no writer stands behind that wake-up.
TEST(FieldStateTest, SubscribersJoinRootsAtEndConfigure)
{
    RecordingTrigger trigger;
    Field field(&trigger, nullptr);
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(addRoot(field, "Main"), 0);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].notifyOrigin, 1u);
    EXPECT_EQ(trigger.calls[0].originKey, 0u);
    EXPECT_EQ(trigger.calls[0].keys, std::vector<uint32_t>{kKey});

    // A write that changes the value returns kStatusChanged rather than 0, so callers cannot treat
    // every nonzero result as a failure.
    EXPECT_EQ(setA(field, 50), MMS::kStatusChanged);
    EXPECT_EQ(changedA(field, kKey), 1);
    ASSERT_EQ(trigger.calls.size(), 2u);
    EXPECT_EQ(trigger.calls[1].originKey, kWriterKey);
    EXPECT_EQ(trigger.calls[1].keys, std::vector<uint32_t>{kKey});

    // The same value again changes nothing and wakes nobody.
    EXPECT_EQ(setA(field, 50), 0);
    EXPECT_EQ(trigger.calls.size(), 2u);
}

// Outside configuring, removeRoot is refused. Inside it, both a failed and a successful removal
// leave the field in state 2, but only the one that took a root away wakes the subscriber.
TEST_F(FieldFixture, RemoveRootAlwaysEndsConfiguring)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    EXPECT_EQ(field.removeRoot("Main"), MMS::kResultWrongState);

    ASSERT_EQ(field.beginConfigure(), 0);
    EXPECT_EQ(field.removeRoot("None"), MMS::kResultNoPath);
    uint8_t state = 0;
    ASSERT_EQ(field.getState(&state), 0);
    EXPECT_EQ(state, 2);
    EXPECT_TRUE(trigger.calls.empty());

    // The failed removal already ended configuring, so it has to begin again; otherwise the next
    // removeRoot would return kResultWrongState.
    ASSERT_EQ(field.beginConfigure(), 0);
    EXPECT_EQ(field.removeRoot(nullptr), 0);  // the first root
    ASSERT_EQ(field.getState(&state), 0);
    EXPECT_EQ(state, 2);
    uint32_t roots = 9;
    ASSERT_EQ(field.getRootCount(&roots), 0);
    EXPECT_EQ(roots, 0u);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].keys, std::vector<uint32_t>{kKey});
}

TEST_F(FieldFixture, ConfiguringFieldRefusesWritesAndWakesNobody)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(field.beginConfigure(), 0);
    // Empties the lock record, so that the next take shows the tokens of the refused write alone.
    mutex.take();
    EXPECT_EQ(setA(field, 9), MMS::kResultWrongState);
    // The refusal still takes the exclusive lock, and the early return gives it back.
    EXPECT_EQ(mutex.take(), "X+ X-");
    EXPECT_TRUE(trigger.calls.empty());
    ASSERT_EQ(field.endConfigure(1), 0);
    // A still holds the 5 it had before, so the refused 9 was not kept for later.
    EXPECT_EQ(getA(field), 5u);
}

// Keys 0 and 0xFFFFFFFF are refused and a second subscription of the same key reports
// kResultExists, while unsubscribing an unknown key counts as success.
TEST_F(FieldFixture, SubscriptionKeys)
{
    EXPECT_EQ(field.subscribe(0, 0, 1, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.subscribe(0, 0xFFFFFFFFu, 1, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    EXPECT_EQ(field.subscribe(0, kKey, 1, 0), MMS::kResultExists);
    EXPECT_EQ(field.unsubscribe(kOtherKey), 0);

    ASSERT_EQ(setA(field, 60), MMS::kStatusChanged);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].keys, std::vector<uint32_t>{kKey});  // 0xFFFFFFFF was never registered

    EXPECT_EQ(field.unsubscribe(kKey), 0);
    uint8_t changed = 0;
    // Once its key is gone, asking for changes is an argument error, not an answer of "unchanged".
    EXPECT_EQ(field.isChanged(&changed, "Main", kIdsA, kZero, 1, 0, kKey), MMS::kResultBadArgument);

    // The bare base takes the key the locked field refuses.
    MMS::Base base(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(base.subscribe(0, 0xFFFFFFFFu, 1, 0), 0);
}

// The last argument of subscribe, when 1, flags the existing values as changed for the new key and
// wakes it at once. The earlier key, subscribed with 0, is neither flagged nor woken by this.
TEST_F(FieldFixture, MarkAllWakesOnlyTheNewKey)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(field.subscribe(0, kOtherKey, 1, 1), 0);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].notifyOrigin, 1u);
    EXPECT_EQ(trigger.calls[0].originKey, 0u);
    EXPECT_EQ(trigger.calls[0].keys, std::vector<uint32_t>{kOtherKey});
    EXPECT_EQ(changedA(field, kOtherKey), 1);
    EXPECT_EQ(changedA(field, kKey), 0);
}

// With notifyOrigin 0 the write flags the other subscriber but not the writer's own key, although
// both subscribed alike. The origin key still reaches the trigger.
TEST_F(FieldFixture, WritersOwnSubscriptionFollowsNotifyOrigin)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(field.subscribe(0, kWriterKey, 1, 0), 0);
    ASSERT_EQ(field.setValue(KVariant(uint32_t(11)), "Main", kIdsA, kZero, 1, 0, 0, 0, 0, kWriterKey, nullptr),
              MMS::kStatusChanged);
    EXPECT_EQ(changedA(field, kKey), 1);
    EXPECT_EQ(changedA(field, kWriterKey), 0);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].notifyOrigin, 0u);
    EXPECT_EQ(trigger.calls[0].originKey, kWriterKey);
}

// One case: the flags given to the write, the mask given to subscribe, and the changed state
// expected for that key afterwards.
struct FlagRow
{
    uint8_t flags;
    uint32_t ignoreMask;
    uint8_t flagged;
};

class WriteFlagsTest : public testing::TestWithParam<FlagRow>
{
};

// Flags 0x04 and 0x80 make change kind 1, flag 0x01 kind 2, flag 0x20 kind 4.
TEST_P(WriteFlagsTest, IgnoreMaskMeetsTheChangeKinds)
{
    // No trigger is needed here, since the result is read from the change flags through changedA.
    Field field(nullptr, nullptr);
    ASSERT_EQ(addRoot(field, "Main"), 0);
    ASSERT_EQ(field.subscribe(GetParam().ignoreMask, kKey, 1, 0), 0);
    ASSERT_EQ(setA(field, 33, "Main", GetParam().flags), MMS::kStatusChanged);
    EXPECT_EQ(changedA(field, kKey), GetParam().flagged);
}

// In the last row 0x25 contains 0x20, so kind 4 meets mask 0x4 and the change is hidden, even
// though 0x04 and 0x01 are set as well. Flags 0x04 with mask 0x6 make kind 1, which the mask
// lacks, so the change is flagged. Flags 0x00 and 0x02 make none of the kinds, so even mask 0x7
// hides nothing.
INSTANTIATE_TEST_SUITE_P(Rows, WriteFlagsTest,
                         testing::Values(FlagRow{0x00, 0x7, 1}, FlagRow{0x04, 0x1, 0}, FlagRow{0x80, 0x1, 0},
                                         FlagRow{0x01, 0x2, 0}, FlagRow{0x20, 0x4, 0}, FlagRow{0x01, 0x1, 1},
                                         FlagRow{0x02, 0x7, 1}, FlagRow{0x04, 0x6, 1}, FlagRow{0x25, 0x4, 0}));

TEST_F(FieldFixture, QueriesOfTheField)
{
    EXPECT_EQ(field.getMutex(), &mutex);
    MMS::Base base(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(base.getMutex(), nullptr);
    EXPECT_EQ(field.getEventTrigger(), &trigger);

    KVariant byDefault;
    KVariant byElement;
    // The default belongs to the parameter as a whole: asking for it through one element gives the
    // same 7.
    const uint32_t indexes[] = {3, 1};
    ASSERT_EQ(field.getDefault(&byDefault, "Main", kIdsLevel, 2), 0);
    ASSERT_EQ(field.getElementDefault(&byElement, "Main", kIdsLevel, indexes, 2), 0);
    EXPECT_EQ(byDefault.getInteger(), 7);
    EXPECT_EQ(byElement.getInteger(), 7);

    // For A the call returns 0 and leaves the buffer untouched, so the return code alone does not
    // tell a caller that a unit was written.
    char unit[8] = "keep";
    EXPECT_EQ(field.getUnit(unit, "Main", kIdsA, 1), 0);
    EXPECT_STREQ(unit, "keep");
    const uint32_t idsB[] = {1};
    EXPECT_EQ(field.getUnit(unit, "Main", idsB, 1), 0);
    EXPECT_STREQ(unit, "dB");

    uint32_t count = 0;
    ASSERT_EQ(field.getCollectionCount(&count, nullptr), 0);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(field.getParameterCount(&count, nullptr), 0);
    EXPECT_EQ(count, 3u);
    char name[24];
    // The field has one root, so index 1 is just past the end. In the next check index 0 is valid,
    // which leaves the null buffer as the reason for the refusal.
    EXPECT_EQ(field.getRootName(name, 1), MMS::kResultNoPath);
    EXPECT_EQ(field.getRootName(nullptr, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.getType(&count, "Other", kIdsA, 1), MMS::kResultNoPath);

    uint8_t present = 9;
    EXPECT_EQ(field.hasPlugin(&present, "Main", nullptr, 0), 0);
    EXPECT_EQ(present, 0);
    EXPECT_EQ(field.hasPlugin(nullptr, "Main", nullptr, 0), MMS::kResultBadArgument);
    // Nothing subscribed kOtherKey here; advancing the maps of an unknown key still returns 0.
    EXPECT_EQ(field.advanceChangeWriteMap(kOtherKey), 0);
    EXPECT_EQ(field.advanceChangeReadMap(kOtherKey), 0);
}

TEST_F(FieldFixture, ValueArraysHoldOneSlotPerElement)
{
    // Both corners are included: indexes 1 to 2 by 0 to 1 make 2 * 2 = 4 elements, so four value
    // slots are needed.
    const uint32_t first[] = {1, 0};
    const uint32_t last[] = {2, 1};
    KVariantArray four(KVariant::TypeUInt32, 2, 4);
    EXPECT_EQ(field.getValues(&four, nullptr, 4, "Main", kIdsLevel, first, last, 2, 0, 0), 0);
    KVariant value;
    ASSERT_EQ(four.getAt(&value, 3), KVariant::kStored);
    EXPECT_EQ(value.getInteger(), 7);
    // The array has room for four, but the stated count of 3 is too small and is refused.
    EXPECT_EQ(field.getValues(&four, nullptr, 3, "Main", kIdsLevel, first, last, 2, 0, 0), MMS::kResultBadArgument);
    KVariantArray three(KVariant::TypeUInt32, 2, 3);
    // A count of 0 states no limit of its own, yet the array's three slots are still checked
    // against the four elements.
    EXPECT_EQ(field.getValues(&three, nullptr, 0, "Main", kIdsLevel, first, last, 2, 0, 0), MMS::kResultBadArgument);
    // The 8 is the length of "Ch/Level". The lookup by path keeps the same slot rule as the one by
    // ids.
    EXPECT_EQ(field.getValuesByPath(&four, nullptr, 0, "Main", "Ch/Level", 8, first, last, 2, 0, 0), 0);
    EXPECT_EQ(field.getValuesByPath(&three, nullptr, 0, "Main", "Ch/Level", 8, first, last, 2, 0, 0),
              MMS::kResultBadArgument);
}

TEST_F(FieldFixture, ResetToDefaultsWakesAndIgnoresMissingDefaults)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(setA(field, 90), MMS::kStatusChanged);
    // Drops the wake-up of the write above, so the single call counted below comes from the reset.
    trigger.calls.clear();
    EXPECT_EQ(field.resetToDefaults("Main", 0, 1, kWriterKey), 0);  // B has no default
    // The reset took A from 90 back to its default 5, and the parameter without a default did not
    // stop it.
    EXPECT_EQ(getA(field), 5u);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].originKey, kWriterKey);
}

} // namespace
