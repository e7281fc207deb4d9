/*
 * Runs channel link groups through whole update passes on a simulated console. A test sets groups,
 * switches and levels, calls start() for the initial pass, changes something, and calls pass() so
 * that the manager notices it. Relative values such as levels work from a reference captured per
 * channel: a linked write moves the other members by its distance from the writer's own reference.
 * The references are also mirrored in the volatile field, and most checks here compare level,
 * reference and mirror. The last tests merge whole blocks from a second console.
 */
#include "LinkedConsole.h"

#include "MMSFunc/ChannelLink/mmsf_MmsRootChannelLinker.h"
#include "mms/IField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using LinkTest::kMixing;
using LinkTest::kVolatile;
using LinkTest::LinkedConsole;
using MMSFUNC::ChannelLinkManager;

constexpr const char* kLevel = "InputChannel/Fader/Level";
constexpr const char* kOn = "InputChannel/Fader/On";
constexpr const char* kSendLevel = "InputChannel/ToMix/Level";

int32_t word(int32_t kind, int32_t channel)
{
    return ChannelLinkManager::memberWord(kind, channel);
}

// Channels 0 and 1 in group 1 with the fader switch on, their levels given.
void groupTwoFaders(LinkedConsole& console, int32_t first, int32_t second)
{
    // The levels are written before the channels are grouped, so the second write can't move the
    // first channel and both keep the values given.
    ASSERT_GE(console.write(kMixing, kLevel, { 0 }, first), 0);
    ASSERT_GE(console.write(kMixing, kLevel, { 1 }, second), 0);
    console.setGroup(0, 0, 1);
    console.setGroup(0, 1, 1);
    console.setSwitch(1, "ChannelLink/Input/Fader", 0, 1);
}

TEST(UpdateCycleTest, InitialPassCapturesEveryReferenceAndMirrorsIt)
{
    LinkedConsole console;
    groupTwoFaders(console, -1000, 200);
    console.start();
    EXPECT_EQ(console.reference(kLevel, { 0 }), -1000);
    EXPECT_EQ(console.reference(kLevel, { 1 }), 200);
    EXPECT_EQ(console.mirror(kLevel, { 0 }), -1000);
    EXPECT_EQ(console.mirror(kLevel, { 1 }), 200);
    EXPECT_EQ(console.members(1), (std::vector<int32_t> { word(0, 0), word(0, 1) }));
}

TEST(UpdateCycleTest, ChannelMovingToAnotherGroupTakesItsLeadersValues)
{
    LinkedConsole console;
    for (int32_t channel : { 0, 1 })
        console.setGroup(0, channel, 2);
    for (int32_t channel : { 4, 5 }) {
        console.setGroup(0, channel, 3);
        ASSERT_GE(console.write(kMixing, kOn, { static_cast<uint32_t>(channel) }, 1), 0);
    }
    // Only group 3 gets switches, so channel 1 follows nothing while it is in group 2.
    console.setSwitch(3, "ChannelLink/Input/ChannelOn", 0, 1);
    console.setSwitch(3, "ChannelLink/Input/Fader", 0, 1);
    ASSERT_GE(console.write(kMixing, kLevel, { 1 }, -700), 0);
    console.start();

    // Channel 1 joins a group whose members 4 and 5 are already on. It becomes the first in the
    // member list, yet it takes their value and doesn't impose its own.
    console.setGroup(0, 1, 3);
    console.pass();
    EXPECT_EQ(console.members(2), (std::vector<int32_t> { word(0, 0) }));
    EXPECT_EQ(console.members(3), (std::vector<int32_t> { word(0, 1), word(0, 4), word(0, 5) }));
    EXPECT_EQ(console.read(kMixing, kOn, { 1 }), 1) << "the leader's absolute value";
    EXPECT_EQ(console.read(kMixing, kLevel, { 1 }), -700) << "relative values are not copied";
    EXPECT_EQ(console.reference(kLevel, { 1 }), -700) << "group 3 re-captured";
    // Starts as true so that the false expected below proves groupOf wrote to it.
    bool off = true;
    EXPECT_EQ(console.manager->groupOf(&off, 0, 1), 3);
    EXPECT_FALSE(off);
}

TEST(UpdateCycleTest, IncompleteAddressMakesTheNextPassReadChangedReferences)
{
    LinkedConsole console;
    groupTwoFaders(console, 0, -1000);
    console.start();
    // Channel 0 goes from its reference 0 to -500, a move of -500, so channel 1 goes from its
    // reference -1000 to -1500.
    ASSERT_GE(console.write(kMixing, kLevel, { 0 }, -500), 0);
    console.pass();
    EXPECT_EQ(console.reference(kLevel, { 0 }), 0) << "an ordinary pass keeps the references";
    EXPECT_EQ(console.read(kMixing, kLevel, { 1 }), -1500);

    // The null address finds no channel, but the call has a lasting effect: the next pass reads
    // the references again and rebuilds the member tables.
    EXPECT_EQ(console.manager->rootLinker(kMixing)->firstLinkedChannel(nullptr, nullptr, 0, nullptr, nullptr), nullptr);
    console.pass();
    // Both references now equal the current levels. They are still 1000 apart, so the offset
    // between the channels survives the new capture.
    EXPECT_EQ(console.reference(kLevel, { 0 }), -500);
    EXPECT_EQ(console.reference(kLevel, { 1 }), -1500);
    EXPECT_EQ(console.mirror(kLevel, { 1 }), -1500);
    EXPECT_EQ(console.members(1), (std::vector<int32_t> { word(0, 0), word(0, 1) })) << "tables rebuilt";
}

TEST(UpdateCycleTest, SynchronisedPassTakesTheMirror)
{
    LinkedConsole console;
    groupTwoFaders(console, 0, -1000);
    console.start();
    // Changes only the mirror of channel 1; its real level stays at -1000.
    ASSERT_GE(console.write(kVolatile, std::string("ChannelLink/RelativeValue/") + kLevel, { 0, 0, 1 }, -2500), 0);
    // A synchronised pass loads the references from the mirror, where an ordinary capture would
    // take them from the levels.
    console.pass(ChannelLinkManager::kPassSynchronised);
    EXPECT_EQ(console.reference(kLevel, { 1 }), -2500);
    // Channel 0 moves by 100 from its reference 0, so channel 1 lands on -2500 + 100 = -2400.
    // Working from its real level would have given -900.
    ASSERT_GE(console.write(kMixing, kLevel, { 0 }, 100), 0);
    EXPECT_EQ(console.read(kMixing, kLevel, { 1 }), -2400) << "the mirrored offset is used";
}

TEST(UpdateCycleTest, BusTypeOfAMixRecapturesItsSendReferences)
{
    LinkedConsole console;
    for (int32_t channel : { 0, 1 })
        console.setGroup(0, channel, 1);
    console.setSwitch(1, "ChannelLink/Input/MixSend", 0, 1);
    for (uint32_t bus : { 1u, 2u })
        console.setSwitch(1, "ChannelLink/Input/ToMix/On", bus, 1);
    console.start();
    // Unlinked writes leave the references as they were, so both sends of channel 1 now differ
    // from their references.
    for (uint32_t bus : { 1u, 2u })
        ASSERT_GE(console.writeUnlinked(kMixing, kSendLevel, { 1, bus }, -300), 0);
    // The bus type of mix 2 changes, which makes the pass capture the references of that mix again
    // and no others.
    ASSERT_GE(console.writeText(kMixing, "Mix/BusType", { 2 }, "FIXED"), 0);
    console.pass();
    EXPECT_EQ(console.reference(kSendLevel, { 1, 2 }), -300);
    // The level of this send is -300 as well, so the old reference shows that the pass did not
    // read it.
    EXPECT_EQ(console.reference(kSendLevel, { 1, 1 }), -32768) << "mix 1 untouched";
}

TEST(UpdateCycleTest, SwitchTurnedOnCopiesTheFirstMemberAndRecaptures)
{
    LinkedConsole console;
    for (int32_t channel : { 0, 1 })
        console.setGroup(0, channel, 1);
    // No switch is on yet, so the group exists but this write stays on channel 0.
    ASSERT_GE(console.write(kMixing, kOn, { 0 }, 1), 0);
    ASSERT_GE(console.write(kMixing, kLevel, { 1 }, -1000), 0);
    console.start();

    // When an absolute value's switch comes on, the pass copies the first member's value to the
    // others: channel 0 is on, so channel 1 turns on.
    console.setSwitch(1, "ChannelLink/Input/ChannelOn", 0, 1);
    console.pass();
    EXPECT_EQ(console.read(kMixing, kOn, { 1 }), 1);
    EXPECT_TRUE(console.manager->isSwitchOn(0, 1, "ChannelLink/Input/ChannelOn", 0));

    // Puts the level away from the -1000 it had at the start, so a reference of -600 can only come
    // from a capture made when the fader switch comes on.
    ASSERT_GE(console.writeUnlinked(kMixing, kLevel, { 1 }, -600), 0);
    console.setSwitch(1, "ChannelLink/Input/Fader", 0, 1);
    console.pass();
    EXPECT_EQ(console.reference(kLevel, { 1 }), -600);
    EXPECT_EQ(console.mirror(kLevel, { 1 }), -600);

    console.setSwitch(1, "ChannelLink/Input/ChannelOn", 0, 0);
    console.pass();
    EXPECT_FALSE(console.manager->isSwitchOn(0, 1, "ChannelLink/Input/ChannelOn", 0));
    EXPECT_EQ(console.read(kMixing, kOn, { 1 }), 1) << "turning off changes nothing but the snapshot";
}

TEST(UpdateCycleTest, TemporarilyOffMemberKeepsItsNewReference)
{
    LinkedConsole console;
    groupTwoFaders(console, 0, -1000);
    console.start();
    // Group 1 is suspended: its members stay assigned, but writes no longer reach each other.
    console.setTemporaryOff(1, true);
    console.pass();
    ASSERT_GE(console.write(kMixing, kLevel, { 1 }, -400), 0);
    EXPECT_EQ(console.read(kMixing, kLevel, { 0 }), 0);
    // With the group off, the pass still moves the reference to the channel's new level, while the
    // mirror waits.
    console.pass();
    EXPECT_EQ(console.reference(kLevel, { 1 }), -400);
    EXPECT_EQ(console.mirror(kLevel, { 1 }), -1000) << "mirrored once the group is back";

    console.setTemporaryOff(1, false);
    console.pass();
    EXPECT_EQ(console.mirror(kLevel, { 1 }), -400);
    // Channel 0 moves by 100 from reference 0, so channel 1 goes from -400 to -300. Had the
    // reference stayed at -1000, the channel would have jumped to -900.
    ASSERT_GE(console.write(kMixing, kLevel, { 0 }, 100), 0);
    EXPECT_EQ(console.read(kMixing, kLevel, { 1 }), -300);
}

TEST(UpdateCycleTest, DisabledRelativeValuesRefuseMirrorTransfers)
{
    LinkedConsole console;
    groupTwoFaders(console, 0, -1000);
    // With relative values disabled from the start, the initial pass leaves the mirror alone too,
    // so the level of -1000 never shows up there.
    console.start(0);
    MMSFUNC::MmsRootChannelLinker* linker = console.manager->rootLinker(kMixing);
    ASSERT_NE(linker, nullptr);
    // Both transfer modes are refused with code 4, and nothing is copied.
    EXPECT_EQ(linker->transferReferences(2, nullptr, LinkTest::kFirstId), 4);
    EXPECT_EQ(linker->transferReferences(3, nullptr, LinkTest::kFirstId), 4);
    EXPECT_EQ(console.mirror(kLevel, { 1 }), -32768) << "the mirror keeps its default";
}

// A merged group id of 12 never makes a group: the model's merge holds it to the definition's
// range, and the manager would take it as no group.
TEST(UpdateCycleTest, GroupIdBeyondNineByAMergeIsNoGroup)
{
    LinkedConsole console;
    console.setGroup(0, 3, 7);
    console.start();
    EXPECT_EQ(console.members(7), (std::vector<int32_t> { word(0, 3) }));
    MMS::IField* mixing = console.field(kMixing);
    uint32_t ids[5] = {};
    uint32_t depth = 0;
    // The length counts the terminator: the path has 24 characters, hence 25.
    ASSERT_GE(mixing->resolvePath(ids, &depth, 5, nullptr, "InputChannel/ChannelLink", 25), 0);
    // The first index picks channel 3; the others are unused at this depth.
    const uint32_t indexes[5] = { 3, 0, 0, 0, 0 };
    std::vector<uint8_t> image(4096);
    uint32_t size = 0;
    ASSERT_GE(
        mixing->writeNodeImage(image.data(), &size, 4096, nullptr, ids, indexes, depth, 0, 0, 0, 0, 0, nullptr), 0);
    ASSERT_EQ(image[size - 1], 7) << "the group id, the block's only value, closes the image";
    // The group id is patched in the image because a merge takes its values from there, not
    // through a single-value write.
    image[size - 1] = 12;
    ASSERT_GE(mixing->mergeRootImage(image.data(), size, nullptr, 0, nullptr, ids, indexes, depth, 0, 1, 0, 0, 0), 0);
    // The pass drops channel 3 from group 7 as well, so the out-of-range id ends the old
    // membership and doesn't leave it standing.
    console.pass();
    EXPECT_EQ(console.manager->groupOf(nullptr, 0, 3), 0);
    EXPECT_TRUE(console.members(7).empty());
}

// ---- block writes that no entry covers -----------------------------------------------------

class BlockUpdateTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int32_t channel : { 0, 1 })
            console.setGroup(0, channel, 1);
        for (const char* key : { "ChannelLink/Input/ChannelOn", "ChannelLink/Input/EQ" })
            console.setSwitch(1, key, 0, 1);
        console.start();
        // A whole-channel image carries the channel's group id too. Without the same group on the
        // source, merging it would take the console's channel 0 out of group 1.
        source.setGroup(0, 0, 1);
        ASSERT_GE(source.write(kMixing, kOn, { 0 }, 1), 0);
        ASSERT_GE(source.write(kMixing, "InputChannel/PEQ/On", { 0 }, 1), 0);
    }

    // Copies the source's block at path (channel 0) onto the console's channel 0.
    void mergeFromSource(const char* path, uint32_t depthOfPath)
    {
        uint32_t ids[5] = {};
        uint32_t depth = 0;
        MMS::IField* from = source.field(kMixing);
        ASSERT_GE(from->resolvePath(ids, &depth, 5, nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1)), 0);
        ASSERT_EQ(depth, depthOfPath);
        // All-zero indexes address channel 0 on both consoles.
        const uint32_t indexes[5] = {};
        std::vector<uint8_t> image(64 * 1024);
        uint32_t size = 0;
        ASSERT_GE(from->writeNodeImage(image.data(), &size, static_cast<uint32_t>(image.size()), nullptr, ids, indexes,
                      depth, 0, 0, 0, 0, 0, nullptr),
            0);
        // The merge lands on channel 0 only. Any change on channel 1 must come from the link, and
        // the tests look for it without running a pass.
        ASSERT_GE(console.field(kMixing)->mergeRootImage(
                      image.data(), size, nullptr, 0, nullptr, ids, indexes, depth, 0, 1, 0, 0, 0),
            0);
    }

    LinkedConsole console;
    LinkedConsole source;
};

TEST_F(BlockUpdateTest, WholeChannelReissuesEveryFollowedValue)
{
    mergeFromSource("InputChannel", 1);
    EXPECT_EQ(console.read(kMixing, kOn, { 1 }), 1);
    EXPECT_EQ(console.read(kMixing, "InputChannel/PEQ/On", { 1 }), 1);
}

TEST_F(BlockUpdateTest, EqBlockReissuesOnlyTheEqRecords)
{
    // Channel 0 is on while channel 1 is still off. If the EQ merge also reissued the channel-on
    // record, channel 1 would turn on and the last check would fail.
    ASSERT_GE(console.writeUnlinked(kMixing, kOn, { 0 }, 1), 0);
    mergeFromSource("InputChannel/PEQ", 2);
    EXPECT_EQ(console.read(kMixing, "InputChannel/PEQ/On", { 1 }), 1);
    EXPECT_EQ(console.read(kMixing, kOn, { 1 }), 0) << "the channel-on record is not under the EQ keys";
}

} // namespace
