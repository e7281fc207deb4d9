/*
 * Exercises the process-wide channel-link API against a console model: assigning channels to
 * groups, setting link switches and asking which group a channel is in. The fixture writes one
 * grouped channel and a few switches, starts a manager over those fields, then hands both to the
 * API. Tests change the model through the API and read the result back from the Mixing field, or
 * compare the template bytes. Since the API is a singleton, a test that finalizes it has to
 * initialize it again before teardown.
 */
#include "LinkedConsole.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using LinkTest::kMixing;
using LinkTest::LinkedConsole;
using MMSFUNC::ChannelLinkAPI;

// The result codes have their top bit set, so they are written as unsigned literals and cast. As
// int32_t they are negative, which is why callers elsewhere can test for failure with "< 0".
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001u);
constexpr int32_t kNotInitialised = static_cast<int32_t>(0x80000003u);
constexpr int32_t kRowFailed = static_cast<int32_t>(0x80000006u);
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000Eu);

class ChannelLinkAPITest : public testing::Test {
protected:
    void SetUp() override
    {
        // The group and switches are written before start(), so the manager finds them in the
        // model when it initializes. Channel 2 in group 5 gives the tests a group that already has
        // a member.
        console.setGroup(0, 2, 5);
        console.setSwitch(5, "ChannelLink/Input/Gate", 0, 1);
        console.setSwitch(0, "ChannelLink/Input/Fader", 0, 1); // the template's source
        console.start();
        ASSERT_EQ(api.initialize(&console.overlay, console.manager.get(), 0, 0), 0);
    }
    // Runs before the console member is destroyed, so the API lets go of the manager and fields
    // while they still exist. It expects 0, so the API must be initialized when a test body ends.
    void TearDown() override { EXPECT_EQ(api.finalize(), 0); }

    // Index 0 comes first and the group second; a switch with one value per bus needs a third
    // index and is read directly instead.
    int32_t switchValue(int32_t group, const char* key)
    {
        return console.read(kMixing, key, { 0, static_cast<uint32_t>(group) });
    }

    LinkedConsole console;
    ChannelLinkAPI& api = ChannelLinkAPI::getInstance();
};

TEST_F(ChannelLinkAPITest, InitializeTwiceOrWithoutFields)
{
    // A null field collection is reported as a bad argument even though the API is already
    // initialized; valid arguments get the other code.
    EXPECT_EQ(api.initialize(nullptr, nullptr, 0, 0), kBadArgument);
    EXPECT_EQ(api.initialize(&console.overlay, console.manager.get(), 0, 0), kNotInitialised);
}

TEST_F(ChannelLinkAPITest, WithoutManagerEveryOperationRefusesAndQueriesAnswerNoGroup)
{
    ASSERT_EQ(api.finalize(), 0);
    ASSERT_EQ(api.initialize(&console.overlay, nullptr, 0, 0), 0);
    EXPECT_EQ(api.assignGroup(0, 1, 1), kNotInitialised);
    EXPECT_EQ(api.setSwitch(0, 1, "Fader", 0, 1), kNotInitialised);
    // Preset to true so that the check below proves the query cleared the flag instead of leaving
    // it untouched.
    bool off = true;
    EXPECT_EQ(api.groupOfChannel(&off, 0, 2), 0);
    EXPECT_FALSE(off);
    EXPECT_FALSE(api.isSwitchOn(0, 5, "ChannelLink/Input/Gate", 0));
}

TEST_F(ChannelLinkAPITest, FinalizeLeavesNoManagerBehind)
{
    ASSERT_EQ(api.finalize(), 0);
    EXPECT_EQ(api.assignGroup(0, 1, 1), kNotInitialised);
    EXPECT_EQ(api.groupOfChannel(nullptr, 0, 2), 0);
    ASSERT_EQ(api.initialize(&console.overlay, console.manager.get(), 0, 0), 0) << "usable again";
    EXPECT_EQ(api.groupOfChannel(nullptr, 0, 2), 5);
}

TEST_F(ChannelLinkAPITest, NewGroupStartsWithTheTemplate)
{
    // Group 4 has no members yet, so the assignment writes the template into it. The template
    // holds Fader on, taken from group 0 in the fixture.
    ASSERT_EQ(api.assignGroup(0, 3, 4), 0);
    EXPECT_EQ(console.read(kMixing, "InputChannel/ChannelLink/GroupId", { 3 }), 4);
    EXPECT_EQ(switchValue(4, "ChannelLink/Input/Fader"), 1) << "written from the template";
}

// The direction of the copy depends on whether the group is empty. Group 5 already holds channel
// 2, so its switches are kept and become the template; group 6 is empty, so it then receives that
// template, Gate included.
TEST_F(ChannelLinkAPITest, GroupWithMembersKeepsItsSwitchesAndLoadsTheTemplate)
{
    ASSERT_EQ(api.assignGroup(0, 3, 5), 0);
    EXPECT_EQ(switchValue(5, "ChannelLink/Input/Gate"), 1);
    EXPECT_EQ(switchValue(5, "ChannelLink/Input/Fader"), 0) << "group 5's switches stay";
    ASSERT_EQ(api.assignGroup(0, 4, 6), 0);
    EXPECT_EQ(switchValue(6, "ChannelLink/Input/Gate"), 1) << "the template came from group 5";
}

TEST_F(ChannelLinkAPITest, AssignmentRefusals)
{
    // Kinds 3 and 4 have no linkable channels, and input channels run from 0 to 15, so 16 is the
    // first one refused.
    EXPECT_EQ(api.assignGroup(3, 0, 1), kRowFailed);
    EXPECT_EQ(api.assignGroup(4, 0, 1), kRowFailed);
    EXPECT_EQ(api.assignGroup(0, 16, 1), kRowFailed) << "beyond the input channels";
}

TEST_F(ChannelLinkAPITest, SwitchesAreSetPerGroupAndElement)
{
    // The API takes the switch name relative to "ChannelLink/Input/". Element 3 is set and element
    // 2 is read as well, to show that the neighbouring bus is untouched.
    ASSERT_EQ(api.setSwitch(0, 2, "ToMix/On", 3, 1), 0);
    EXPECT_EQ(console.read(kMixing, "ChannelLink/Input/ToMix/On", { 0, 2, 3 }), 1);
    EXPECT_EQ(console.read(kMixing, "ChannelLink/Input/ToMix/On", { 0, 2, 2 }), 0);
    ASSERT_EQ(api.setLinkFlag(2, "Delay", 0, true), 0);
    EXPECT_EQ(switchValue(2, "ChannelLink/Input/Delay"), 1);
    // Group 2 has no members here, so this assignment writes the template over its switches. Delay
    // survives because setting the flag had updated the template too.
    ASSERT_EQ(api.setChannelGroup(0, 7, 2), 0);
    EXPECT_EQ(switchValue(2, "ChannelLink/Input/Delay"), 1) << "the template followed group 2";
}

TEST_F(ChannelLinkAPITest, SwitchRefusalsLeaveTheTemplate)
{
    const std::vector<uint8_t> before = api.templateBytes();
    // Group 0 stands for "no group" and cannot have its switches set through the API, although the
    // model has a row for it.
    EXPECT_EQ(api.setSwitch(0, 0, "Fader", 0, 1), kBadArgument);
    EXPECT_EQ(api.setSwitch(0, 1, "NoSuchSwitch", 0, 1), kBadArgument);
    EXPECT_EQ(api.templateBytes(), before);
    EXPECT_EQ(switchValue(0, "ChannelLink/Input/Fader"), 1);
}

TEST_F(ChannelLinkAPITest, QueriesOutsideTheTables)
{
    bool off = true;
    for (int32_t kind : { 3, 4, 5, -1 }) {
        EXPECT_EQ(api.groupOfChannel(&off, kind, 0), 0) << kind;
        EXPECT_FALSE(off);
    }
    EXPECT_EQ(api.groupOfChannel(&off, 0, 22), 0);
    EXPECT_EQ(api.groupOfChannel(&off, 0, 2), 5);
    EXPECT_TRUE(api.isSwitchOn(0, 5, nullptr, 0)) << "the key-less row";
    EXPECT_TRUE(api.isSwitchOn(0, 5, "ChannelLink/Input/Gate", 0));
    EXPECT_FALSE(api.isSwitchOn(0, 5, "ChannelLink/Input/Comp", 0));
    EXPECT_FALSE(api.isSwitchOn(0, 10, nullptr, 0));
    EXPECT_FALSE(api.isSwitchOn(0, 5, "ChannelLink/Input/NoSuch", 0));
}

// The callbacks are plain functions that capture nothing, so their count lives at namespace scope
// and the test resets it before use.
std::atomic<int> g_denied { 0 };

bool refuseEverything(const MMSFUNC::MMSAddress&, uint32_t)
{
    return false;
}

int32_t countDenied()
{
    ++g_denied;
    return 0;
}

// The setup view's changes pass the user level: refused, nothing is written and the template
// is not transferred.
TEST_F(ChannelLinkAPITest, UserLevelRefusalChangesNothing)
{
    // Starts from the defaults so that just the two callbacks differ. The bindings are shared by
    // the whole process, hence the defaults are put back at the end.
    MMSFUNC::ProductBindings refusing = MMSFUNC::defaultProductBindings();
    refusing.userLevelAllowsChange = &refuseEverything;
    refusing.reportPermissionDenied = &countDenied;
    MMSFUNC::setProductBindings(refusing);
    g_denied = 0;
    const std::vector<uint8_t> before = api.templateBytes();
    EXPECT_EQ(api.setSwitch(0, 1, "Fader", 0, 1), kRefused);
    EXPECT_EQ(g_denied.load(), 1);
    EXPECT_EQ(switchValue(1, "ChannelLink/Input/Fader"), 0);
    EXPECT_EQ(api.assignGroup(0, 3, 4), kRefused);
    EXPECT_EQ(g_denied.load(), 2);
    EXPECT_EQ(console.read(kMixing, "InputChannel/ChannelLink/GroupId", { 3 }), 0);
    EXPECT_EQ(switchValue(4, "ChannelLink/Input/Fader"), 0) << "no template transfer";
    EXPECT_EQ(api.templateBytes(), before);
    MMSFUNC::setProductBindings(MMSFUNC::defaultProductBindings());
}

} // namespace
