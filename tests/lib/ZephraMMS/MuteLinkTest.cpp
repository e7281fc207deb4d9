/*
 * Checks when the temporary release of a muted channel ends. The tests release a channel, change
 * group assignments, group masters or mute safe, and read the release and the fader switch back.
 * The release ends with the fader on again once no active group mutes the channel, and it also
 * ends when another active group starts to mute it. It stays while an active group remains.
 */
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

using namespace LinkTest;

namespace {

class MuteLinkTest : public testing::Test {
protected:
    void master(uint32_t group, uint32_t on) { model.write(kSetup, "MuteMaster/On", { group }, u(on)); }
    int32_t assign(uint32_t channel, uint32_t group, uint32_t on)
    {
        return model.write(kMixing, "InputChannel/MuteGroup/Assign", { channel, group }, u(on));
    }
    void safe(uint32_t channel, uint32_t on) { model.write(kSetup, "MuteSafe/InputChannel/On", { 0, channel }, u(on)); }
    // Temporarily released with the fader's on switch off.
    void release(uint32_t channel)
    {
        // The fader goes off last, so a later reading of 1 must come from the link.
        model.write(kVolatile, "MuteTemporaryOff/InputChannel/On", { 0, channel }, u(1));
        model.write(kMixing, "InputChannel/Fader/On", { channel }, u(0));
    }
    int32_t released(uint32_t channel)
    {
        return model.readInt(kVolatile, "MuteTemporaryOff/InputChannel/On", { 0, channel });
    }
    int32_t faderOn(uint32_t channel) { return model.readInt(kMixing, "InputChannel/Fader/On", { channel }); }

    LinkedModel model;
};

TEST_F(MuteLinkTest, AssignmentsEndOrReleaseTheTemporaryRelease)
{
    master(2, 1);
    master(4, 1);
    assign(3, 2, 1);
    release(3);
    assign(3, 2, 0);
    EXPECT_EQ(released(3), 0) << "no source left";
    EXPECT_EQ(faderOn(3), 1);

    assign(3, 2, 1);
    assign(3, 4, 1);
    release(3);
    assign(3, 2, 0);
    EXPECT_EQ(released(3), 1) << "group 4 still mutes it";
    EXPECT_EQ(faderOn(3), 0);

    assign(3, 0, 1); // group 0's master is off
    EXPECT_EQ(released(3), 1);
    // Keeps channel 3 out of group 3 while that master goes on, so the assignment that follows is
    // what ends the release.
    assign(3, 3, 0);
    master(3, 1);
    assign(3, 3, 1);
    EXPECT_EQ(released(3), 0) << "an active group starts to mute it";

    release(3);
    // Valid groups are 0 to 5, and the refused write must leave the release alone.
    EXPECT_LT(assign(3, 6, 1), 0) << "six groups only";
    EXPECT_EQ(released(3), 1);
    // No DCAs on this console: DCA assignments and switches change nothing.
    model.write(kMixing, "InputChannel/DCAGroup/Assign", { 3, 0 }, u(1));
    model.write(kMixing, "DCA/Fader/On", { 0 }, u(1));
    EXPECT_EQ(released(3), 1);
}

TEST_F(MuteLinkTest, MastersAndMuteSafeDriveTheRelease)
{
    master(1, 1);
    master(0, 1);
    for (uint32_t c : { 0u, 1u, 2u })
        assign(c, 1, 1);
    assign(1, 0, 1); // also muted by group 0
    safe(2, 1);
    for (uint32_t c : { 0u, 1u, 2u })
        release(c);

    master(1, 0);
    EXPECT_EQ(released(0), 0);
    EXPECT_EQ(faderOn(0), 1);
    EXPECT_EQ(released(1), 1) << "group 0 still mutes it";
    EXPECT_EQ(released(2), 1) << "mute safe: ignored";

    // Needed again, because switching master 1 off has just ended this release.
    release(0);
    master(1, 1);
    EXPECT_EQ(released(0), 0) << "the master ends the release";
    EXPECT_EQ(released(2), 1);

    // Mute safe of a channel in an active group: on releases, off ends the release.
    safe(2, 0);
    // Channel 2 is in group 1, whose master is on, so without mute safe the group mutes it anew.
    EXPECT_EQ(released(2), 0);
    release(2);
    safe(2, 1);
    EXPECT_EQ(released(2), 0);
    EXPECT_EQ(faderOn(2), 1);
}

} // namespace
