/*
 * Runs parameter writes through a model whose link nodes are active and checks what happens to the
 * paired channel's delay and graphic EQ settings. A test pairs channels where their kind needs it,
 * writes one side, then reads both sides back. The result code tells the two kinds of change
 * apart: 0x100 for the written value, with 0x800 added when a node wrote something as well. The
 * last test covers a rule within one channel, the number of bands that may leave flat.
 */
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

using namespace LinkTest;

namespace {

class DelayGeqLinkTest : public testing::Test {
protected:
    int32_t get(const char* path, Indexes indexes) { return model.readInt(kMixing, path, indexes); }
    int32_t set(const char* path, Indexes indexes, const KVariant& value)
    {
        return model.write(kMixing, path, indexes, value);
    }

    // The default construction brings the link nodes along. gtest builds a new fixture for each
    // test, so no pairing carries over.
    LinkedModel model;
};

// Delay times of a linked pair move by the same amount, held where one side meets a limit.
TEST_F(DelayGeqLinkTest, DelayTimesMoveTogetherWithinTheLimits)
{
    // 0x900 is 0x100 plus 0x800, so the partner was written too. The cases below need the pairs
    // (3,4) and (2,3), hence ASSERT.
    ASSERT_EQ(set("InputChannel/Signal/Relation", { 3 }, u(128)), 0x900);
    ASSERT_EQ(set("Mix/Signal/Relation", { 2 }, u(128)), 0x900);
    // Links go on after pairing, because a relation change switches them off. Inputs 2 and 5 get
    // theirs too, so they stay still for want of a pair and not of a switch.
    for (uint32_t c : { 2u, 3u, 4u, 5u })
        set("InputChannel/Delay/LRLink", { c }, u(1));
    set("Mix/Delay/LRLink", { 2 }, u(1));
    struct Case {
        const char* collection;
        uint32_t changed;
        uint32_t partner;
        uint32_t untouched;
        uint32_t before;
        uint32_t partnerBefore;
        uint32_t written;
        uint32_t expected;
        uint32_t partnerExpected;
    };
    // The partner moves by the changed channel's step: in the second case 1500 - 1000 = 500 takes
    // 3000 to 3500, in the third 0 - 300 takes 800 to 500.
    const Case cases[] = {
        // +10 with the partner higher and 5 below the maximum: both +5.
        { "Mix", 2, 3, 4, 900000, 999995, 900010, 900005, 1000000 },
        // Pair (3,4): input 4 moves, never the neighbour input 2.
        { "InputChannel", 3, 4, 2, 1000, 3000, 1500, 1500, 3500 },
        // Lowering below the minimum: both by the changed channel's distance to it.
        { "InputChannel", 4, 3, 5, 300, 800, 0, 0, 500 },
        // Input 5 is unpaired: nobody else moves.
        { "InputChannel", 5, 6, 4, 100, 200, 700, 700, 200 },
    };
    for (const Case& c : cases) {
        // The link is off while the start values are written, or the partner's start value would
        // move the changed channel away from its own. Switching it on again leaves the two times
        // apart.
        const std::string time = std::string(c.collection) + "/Delay/Time";
        set((std::string(c.collection) + "/Delay/LRLink").c_str(), { c.changed }, u(0));
        set(time.c_str(), { c.changed }, u(c.before));
        set(time.c_str(), { c.partner }, u(c.partnerBefore));
        set((std::string(c.collection) + "/Delay/LRLink").c_str(), { c.changed }, u(1));
        // Read after the setup, so that only the write under test can make a difference.
        const int32_t untouched = get(time.c_str(), { c.untouched });
        set(time.c_str(), { c.changed }, u(c.written));
        EXPECT_EQ(get(time.c_str(), { c.changed }), int32_t(c.expected)) << c.collection << c.changed;
        EXPECT_EQ(get(time.c_str(), { c.partner }), int32_t(c.partnerExpected)) << c.collection << c.changed;
        EXPECT_EQ(get(time.c_str(), { c.untouched }), untouched) << c.collection << c.changed;
    }
    // Link off: only the changed channel.
    set("InputChannel/Delay/LRLink", { 3 }, u(0));
    set("InputChannel/Delay/Time", { 3 }, u(4242));
    // Input 4 still has the 0 of the third case. A linked step from 500 to 4242 on input 3 would
    // have taken it to 3742.
    EXPECT_EQ(get("InputChannel/Delay/Time", { 4 }), 0);
}

TEST_F(DelayGeqLinkTest, DelaySwitchesFollowThePartnerAndPairingSwitchesTheLinkOff)
{
    set("StInChannel/Delay/On", { 1 }, u(1));
    // Stereo inputs need no relation first. The channel whose link is switched on is the source,
    // so channel 0 takes over its On value.
    EXPECT_EQ(set("StInChannel/Delay/LRLink", { 1 }, u(1)), 0x900);
    EXPECT_EQ(get("StInChannel/Delay/On", { 0 }), 1);
    EXPECT_EQ(get("StInChannel/Delay/LRLink", { 0 }), 1);
    set("StInChannel/Delay/On", { 0 }, u(0));
    EXPECT_EQ(get("StInChannel/Delay/On", { 1 }), 0) << "the switch follows while linked";

    // A relation change switches the link of the channel and its odd/even neighbour off, even
    // when the pair is the other way.
    for (uint32_t c : { 3u, 4u, 5u })
        set("InputChannel/Delay/LRLink", { c }, u(1));
    set("InputChannel/Signal/Relation", { 4 }, u(1));
    // The odd/even neighbour of 4 is 5, although relation 1 pairs input 4 with input 3. That is
    // why 3 keeps its link below.
    EXPECT_EQ(get("InputChannel/Delay/LRLink", { 4 }), 0);
    EXPECT_EQ(get("InputChannel/Delay/LRLink", { 5 }), 0);
    EXPECT_EQ(get("InputChannel/Delay/LRLink", { 3 }), 1);
}

TEST_F(DelayGeqLinkTest, GraphicEqLinkCopiesAndMirrorsTheBands)
{
    ASSERT_EQ(set("Mix/Signal/Relation", { 4 }, u(128)), 0x900);
    EXPECT_EQ(get("Mix/GEQ/LRLink", { 5 }), 1) << "pairing switches the link on";
    // Switched off again so that the two mixes can be given different settings before the copy.
    EXPECT_EQ(set("Mix/GEQ/LRLink", { 4 }, u(0)), 0x900);
    EXPECT_EQ(get("Mix/GEQ/LRLink", { 5 }), 0);
    set("Mix/GEQ/On", { 4 }, u(1));
    // First, last and one inner band, written with different gains (-300, -307, -330), so a copy
    // into the wrong band would show.
    for (uint32_t band : { 0u, 7u, 30u })
        set("Mix/GEQ/Band/Gain", { 4, 0, band }, s(-300 - int32_t(band)));
    set("Mix/GEQ/Band/Gain", { 5, 0, 12 }, s(450));
    EXPECT_EQ(set("Mix/GEQ/LRLink", { 4 }, u(1)), 0x900);
    EXPECT_EQ(get("Mix/GEQ/LRLink", { 5 }), 1);
    EXPECT_EQ(get("Mix/GEQ/On", { 5 }), 1);
    // Includes band 12, where the 450 of mix 5 has to give way to the value of mix 4.
    for (uint32_t band = 0; band < 31; ++band)
        ASSERT_EQ(get("Mix/GEQ/Band/Gain", { 5, 0, band }), get("Mix/GEQ/Band/Gain", { 4, 0, band })) << band;
    set("Mix/GEQ/Band/Gain", { 5, 0, 20 }, s(150));
    EXPECT_EQ(get("Mix/GEQ/Band/Gain", { 4, 0, 20 }), 150);

    // The stereo bus needs no relation.
    set("Stereo/GEQ/Band/Gain", { 0, 0, 3 }, s(-600));
    EXPECT_EQ(set("Stereo/GEQ/LRLink", { 0 }, u(1)), 0x900);
    EXPECT_EQ(get("Stereo/GEQ/Band/Gain", { 1, 0, 3 }), -600);
}

TEST_F(DelayGeqLinkTest, AtMostFifteenBandsLeaveFlat)
{
    for (uint32_t band = 0; band < 15; ++band)
        ASSERT_EQ(set("Mix/GEQ/Band/Gain", { 0, 0, band }, s(100)), 0x100) << band;
    // The write itself is accepted and a node then puts the band back, which gives 0x900 instead
    // of an error.
    EXPECT_EQ(set("Mix/GEQ/Band/Gain", { 0, 0, 20 }, s(200)), 0x900);
    EXPECT_EQ(get("Mix/GEQ/Band/Gain", { 0, 0, 20 }), 0) << "a sixteenth band goes back to flat";
    EXPECT_EQ(set("Mix/GEQ/Band/Gain", { 0, 0, 3 }, s(-100)), 0x100) << "an adjusted band may move";
    // Leaves 14 bands adjusted, so band 20 can become the fifteenth.
    EXPECT_EQ(set("Mix/GEQ/Band/Gain", { 0, 0, 4 }, s(0)), 0x100) << "flattening one of 15";
    EXPECT_EQ(set("Mix/GEQ/Band/Gain", { 0, 0, 20 }, s(200)), 0x100) << "room again";
}

} // namespace
