/*
 * Checks when a change to one input of a pair is carried over to its partner and when it is left
 * to a channel-link group. A helper object writes pair, group and start values into the model,
 * builds the nodes over them and then starts the link manager and the API. The test writes input 3
 * and reads input 4, which moves by the same difference unless the group takes over.
 */
#include "LinkTestSupport.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace LinkTest;

namespace {

// Inputs 3 and 4 paired (as a loaded project leaves them, before the nodes are built), only input
// 3 in channel-link group 2, the channel-link engine and its API running over the model as the
// device-control thread sets them up.
class GroupedPair {
public:
    // groupSwitch is the path that makes the group follow a parameter, parameter the channel value
    // under test, and value3 and value4 the start values of inputs 3 and 4.
    struct Setup {
        const char* groupSwitch;
        bool switchOn;
        bool temporarilyOff;
        const char* parameter;
        int32_t value3;
        int32_t value4;
    };

    // Uses EXPECT throughout because the ASSERT macros return from the function and cannot be used
    // in a constructor.
    explicit GroupedPair(const Setup& setup)
    {
        EXPECT_GE(model.write(kMixing, "InputChannel/Signal/Relation", { 3 }, u(128)), 0);
        EXPECT_GE(model.write(kMixing, "InputChannel/Signal/Relation", { 4 }, u(1)), 0);
        for (uint32_t channel : { 3u, 4u })
            EXPECT_GE(model.write(kMixing, "InputChannel/Delay/LRLink", { channel }, u(1)), 0);
        // Written before the nodes exist, so the two inputs keep different start values and
        // neither write moves the other.
        EXPECT_GE(model.write(kMixing, setup.parameter, { 3 }, s(setup.value3)), 0);
        EXPECT_GE(model.write(kMixing, setup.parameter, { 4 }, s(setup.value4)), 0);
        EXPECT_GE(model.write(kMixing, "InputChannel/ChannelLink/GroupId", { 3 }, u(kGroup)), 0);
        EXPECT_GE(model.write(kMixing, setup.groupSwitch, { 0, kGroup }, u(setup.switchOn ? 1 : 0)), 0);
        EXPECT_GE(
            model.write(kVolatile, "ChannelLink/Input/TemporaryOff", { 0, kGroup }, u(setup.temporarilyOff ? 1 : 0)), 0);
        EXPECT_EQ(model.manager().buildNodes(&model.fields()), 0);
        // The manager must be running before the API, which is given a raw pointer to it.
        links = std::make_unique<MMSFUNC::ChannelLinkManager>();
        EXPECT_EQ(links->initialize(&model.fields(), 0x10021, 0x20021, 1, nullptr, 0), 0);
        EXPECT_EQ(api.initialize(&model.fields(), links.get(), 0, 0), 0);
    }
    ~GroupedPair()
    {
        // The API goes first because it was handed the manager. The model is declared before both
        // and outlives them.
        static_cast<void>(api.finalize());
        links.reset();
    }
    GroupedPair(const GroupedPair&) = delete;
    GroupedPair& operator=(const GroupedPair&) = delete;

    static constexpr uint32_t kGroup = 2;
    LinkedModel model { false };
    std::unique_ptr<MMSFUNC::ChannelLinkManager> links;
    // A singleton shared by all cases, so it has to be finalized before the next pair initializes
    // it again.
    MMSFUNC::ChannelLinkAPI& api = MMSFUNC::ChannelLinkAPI::getInstance();
};

// The gain and delay rules of a pair leave a change to the channel's link group when the group
// follows that parameter and is not temporarily off.
TEST(ChannelLinkGroupTest, PairRulesGiveWayToAGroupThatFollowsTheParameter)
{
    struct Case {
        GroupedPair::Setup setup;
        int32_t written;
        int32_t expected4;
    };
    // Each parameter runs three ways: group on, group on but temporarily off, group off. Only the
    // first keeps input 4 where it was. Otherwise it moves by the change of input 3: 300 + (600 -
    // 0) = 900 for the gain, 1200 + (1500 - 1000) = 1700 for the delay.
    const Case cases[] = {
        { { "ChannelLink/Input/ChannelGain", true, false, "InputChannel/Input/Gain", 0, 300 }, 600, 300 },
        { { "ChannelLink/Input/ChannelGain", true, true, "InputChannel/Input/Gain", 0, 300 }, 600, 900 },
        { { "ChannelLink/Input/ChannelGain", false, false, "InputChannel/Input/Gain", 0, 300 }, 600, 900 },
        { { "ChannelLink/Input/Delay", true, false, "InputChannel/Delay/Time", 1000, 1200 }, 1500, 1200 },
        { { "ChannelLink/Input/Delay", true, true, "InputChannel/Delay/Time", 1000, 1200 }, 1500, 1700 },
        { { "ChannelLink/Input/Delay", false, false, "InputChannel/Delay/Time", 1000, 1200 }, 1500, 1700 },
    };
    for (const Case& c : cases) {
        const GroupedPair::Setup& setup = c.setup;
        GroupedPair pair(setup);
        LinkedModel& model = pair.model;
        bool off = false;
        // These checks prove the setup before the write, so a wrong group or switch is not
        // mistaken for a wrong pair rule.
        ASSERT_EQ(pair.api.groupOfChannel(&off, 0, 3), int32_t(GroupedPair::kGroup));
        ASSERT_EQ(off, setup.temporarilyOff);
        ASSERT_EQ(pair.api.isSwitchOn(0, GroupedPair::kGroup, setup.groupSwitch, 0), setup.switchOn);
        // 0 means no group. Input 4 is outside the group, so a move of it can only come from the
        // pair.
        ASSERT_EQ(pair.api.groupOfChannel(nullptr, 0, 4), 0);

        EXPECT_GE(model.write(kMixing, setup.parameter, { 3 }, s(c.written)), 0x100);
        EXPECT_EQ(model.readInt(kMixing, setup.parameter, { 3 }), c.written) << setup.parameter;
        EXPECT_EQ(model.readInt(kMixing, setup.parameter, { 4 }), c.expected4)
            << setup.parameter << (setup.switchOn ? " on" : " off") << (setup.temporarilyOff ? ", temporarily off" : "");
    }
}

} // namespace
