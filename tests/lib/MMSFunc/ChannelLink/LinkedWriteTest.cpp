/*
 * Checks what a write to one grouped channel does to the rest of its group. The table-driven cases
 * set starting values, groups and switches, start the manager, write the first member and compare
 * every member's value. They cover absolute and relative parameters, range limits, parameters that
 * are left out of linking and the temporary-off state. Two further tests cover a write over a
 * range of channels and a plug-in that writes again while a linked write is still in progress.
 */
#include "LinkedConsole.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkTables.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/IField.h"
#include "mms/ILinkPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using LinkTest::channelPath;
using LinkTest::kMixing;
using LinkTest::LinkedConsole;

constexpr const char* kChannelOn = "ChannelLink/Input/ChannelOn";
constexpr const char* kFader = "ChannelLink/Input/Fader";
constexpr const char* kChannelGain = "ChannelLink/Input/ChannelGain";
constexpr const char* kDelay = "ChannelLink/Input/Delay";
constexpr const char* kGate = "ChannelLink/Input/Gate";
constexpr const char* kMixSend = "ChannelLink/Input/MixSend";
constexpr const char* kMixOn = "ChannelLink/Input/MixOn";
constexpr const char* kToMixOn = "ChannelLink/Input/ToMix/On";

struct Member {
    int32_t kind;
    uint32_t channel;
    int32_t value;
};

// Every member is in group 1 with the keys on (send switches at the case's bus), holds its value
// before the manager starts (so that it is its reference), then the first member is written.
struct WriteCase {
    const char* name;
    const char* suffix;
    // Used as the second index of both the parameter and its switches; 0 for parameters that have
    // no bus.
    uint32_t bus;
    std::vector<const char*> keys;
    bool temporarilyOff;
    std::vector<Member> members;
    // Written one after another to the first member, so that a case can test a sequence such as
    // going to off and back.
    std::vector<int32_t> writes;
    // Final values in the order of members, including the written one, whose value may itself be
    // limited by the group.
    std::vector<int32_t> expected;
};

class LinkedWriteTest : public testing::TestWithParam<WriteCase> {
protected:
    LinkedConsole console;
};

TEST_P(LinkedWriteTest, FirstMemberWritten)
{
    const WriteCase& c = GetParam();
    for (const Member& m : c.members) {
        // No manager exists yet, so these writes are not linked and each member keeps its own
        // starting value.
        ASSERT_GE(console.write(kMixing, channelPath(m.kind, c.suffix), { m.channel, c.bus }, m.value), 0);
        console.setGroup(m.kind, static_cast<int32_t>(m.channel), 1);
    }
    for (const char* key : c.keys)
        console.setSwitch(1, key, c.bus, 1);
    console.setTemporaryOff(1, c.temporarilyOff);
    console.start();
    const Member& first = c.members.front();
    // Each write must succeed even when the group's limits change the value that is finally
    // stored.
    for (int32_t value : c.writes)
        ASSERT_GE(console.write(kMixing, channelPath(first.kind, c.suffix), { first.channel, c.bus }, value), 0);
    std::vector<int32_t> values;
    for (const Member& m : c.members)
        values.push_back(console.read(kMixing, channelPath(m.kind, c.suffix), { m.channel, c.bus }));
    EXPECT_EQ(values, c.expected);
}

// On/off values are copied, while levels and gains keep their offsets. Writing -32768 over 0 moves
// the 500 member down by 14400 to -13900; the -1000 member would reach -15400 and goes to -32768
// instead. Returning to 0 restores -1000 and 500, so the references outlive the off state. For
// gains, 800 to 1800 asks for +1000, but the other member can go from 1800 to 2400 at most, so
// both move by 600. With a delay already at 0 no downward step is left, and the written 100 stays.
INSTANTIATE_TEST_SUITE_P(Modes, LinkedWriteTest,
    testing::Values(WriteCase { "AbsoluteSameValue", "/Fader/On", 0, { kChannelOn }, false,
                        { { 0, 0, 0 }, { 0, 1, 0 }, { 0, 2, 0 } }, { 1 }, { 1, 1, 1 } },
        WriteCase { "LevelsDownToOff", "/Fader/Level", 0, { kFader }, false,
            { { 0, 0, 0 }, { 0, 1, -1000 }, { 0, 2, 500 } }, { -32768 }, { -32768, -32768, -13900 } },
        WriteCase { "LevelsBackFromOff", "/Fader/Level", 0, { kFader }, false,
            { { 0, 0, 0 }, { 0, 1, -1000 }, { 0, 2, 500 } }, { -32768, 0 }, { 0, -1000, 500 } },
        WriteCase { "GainHeldBelowMaximum", "/Input/Gain", 0, { kChannelGain }, false,
            { { 0, 0, 800 }, { 0, 1, 1800 } }, { 1800 }, { 1400, 2400 } },
        WriteCase { "GainHeldAboveMinimum", "/Input/Gain", 0, { kChannelGain }, false, { { 0, 0, 0 }, { 0, 1, -9000 } },
            { -1000 }, { -600, -9600 } },
        WriteCase { "UnsignedNeverBelowZero", "/Delay/Time", 0, { kDelay }, false, { { 0, 0, 100 }, { 0, 1, 0 } },
            { 50 }, { 100, 0 } },
        WriteCase { "LevelOffsetAcrossKinds", "/Fader/Level", 0, { kFader }, false, { { 0, 1, 0 }, { 1, 0, -1000 } },
            { -300 }, { -300, -1300 } },
        WriteCase { "InputThenStereoInput", "/Fader/On", 0, { kChannelOn }, false, { { 0, 1, 0 }, { 1, 0, 0 } }, { 1 },
            { 1, 1 } },
        WriteCase { "StereoInputThenInput", "/Fader/On", 0, { kChannelOn }, false, { { 1, 0, 0 }, { 0, 1, 0 } }, { 1 },
            { 1, 1 } }),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// A send needs two switches: the one for its parameter (MixSend for the level, MixOn for on) and
// ToMix/On for its bus. With both on, raising the level from -1000 to -500 moves the other from 0
// to 500. With one missing, or with the wrong one set, the other member keeps its value. Send pan
// and the gate's key-in source do not follow even though the switches around them are on.
INSTANTIATE_TEST_SUITE_P(Exclusions, LinkedWriteTest,
    testing::Values(WriteCase { "SendPanNotRepeated", "/ToMix/Pan", 2, { kMixSend, kToMixOn }, false,
                        { { 0, 0, 0 }, { 0, 1, 0 } }, { 20 }, { 20, 0 } },
        WriteCase { "SendLevelFollowsMixSend", "/ToMix/Level", 2, { kMixSend, kToMixOn }, false,
            { { 0, 0, -1000 }, { 0, 1, 0 } }, { -500 }, { -500, 500 } },
        WriteCase { "SendOnFollowsMixOn", "/ToMix/On", 2, { kMixOn, kToMixOn }, false, { { 0, 0, 0 }, { 0, 1, 0 } },
            { 1 }, { 1, 1 } },
        WriteCase { "SendOnIgnoresMixSend", "/ToMix/On", 2, { kMixSend, kToMixOn }, false, { { 0, 0, 0 }, { 0, 1, 0 } },
            { 1 }, { 1, 0 } },
        WriteCase { "SendOnNeedsItsMixSwitch", "/ToMix/On", 2, { kMixOn }, false, { { 0, 0, 0 }, { 0, 1, 0 } }, { 1 },
            { 1, 0 } },
        WriteCase { "InsideFollowedCollection", "/Gate/On", 0, { kGate }, false, { { 0, 0, 0 }, { 0, 1, 0 } }, { 1 },
            { 1, 1 } },
        WriteCase { "KeyInNeverFollows", "/Gate/KeyIn/Source", 0, { kGate }, false, { { 0, 0, 0 }, { 0, 1, 0 } }, { 5 },
            { 5, 0 } },
        WriteCase { "SwitchOffNoFollow", "/Fader/On", 0, {}, false, { { 0, 0, 0 }, { 0, 1, 0 } }, { 1 }, { 1, 0 } }),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// Temporary off suspends the offset link of the fader level, so the second member stays at -1000,
// but the on/off value is still copied.
INSTANTIATE_TEST_SUITE_P(TemporarilyOff, LinkedWriteTest,
    testing::Values(WriteCase { "LevelNotRepeated", "/Fader/Level", 0, { kFader }, true,
                        { { 0, 0, 0 }, { 0, 1, -1000 } }, { -500 }, { -500, -1000 } },
        WriteCase {
            "OnStillRepeated", "/Fader/On", 0, { kChannelOn }, true, { { 0, 0, 0 }, { 0, 1, 0 } }, { 1 }, { 1, 1 } }),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// A range over two grouped channels of an absolute parameter is written channel by channel, each
// repeated on the group.
TEST(LinkedRangeTest, RangeOverTwoChannelsIsSplit)
{
    LinkedConsole console;
    // Channel 5 is in the group but outside the written range, so it can change only through the
    // link. Channel 2 is in neither and has to stay at 0.
    for (int32_t channel : { 0, 1, 5 })
        console.setGroup(0, channel, 1);
    console.setSwitch(1, kChannelOn, 0, 1);
    console.start();
    int32_t value = 1;
    KVariantArray values(&value, KVariant::TypeInt32, 4, 1);
    // First and last are inclusive corners, here channels 0 and 1, and the single value applies to
    // the whole range.
    const uint32_t first[5] = { 0, 0, 0, 0, 0 };
    const uint32_t last[5] = { 1, 0, 0, 0, 0 };
    const std::string path = "InputChannel/Fader/On";
    // The final argument is 0, which leaves linking on; writeUnlinked passes 1 in the same place.
    ASSERT_GE(console.field(kMixing)->setValuesByPath(values, nullptr, path.c_str(),
                  static_cast<uint32_t>(path.size() + 1), first, last, 5, 0, 1, 1, 0, 0, 0, nullptr, 0),
        0);
    for (uint32_t channel : { 0u, 1u, 5u })
        EXPECT_EQ(console.read(kMixing, path, { channel }), 1) << channel;
    EXPECT_EQ(console.read(kMixing, path, { 2 }), 0) << "not in the group";
}

// A link node's ordinary write into the same root inside a visit: the fader level write made
// while the fader-on write visits the group is linked on its own, and the outer visit goes on.
class NestedWritePlugin : public LinkTest::TestLinkPlugin {
public:
    explicit NestedWritePlugin(MMS::IField* field)
        : m_field(field)
    {
    }

    // The ids arrive relative to InputChannel, where the plug-in is registered, so ids[0] and
    // ids[1] match entries 1 and 2 of the full path. The nested level write comes back through
    // this method as well, but its ids differ from those of Fader/On, so it does not start another
    // one.
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t element, const uint32_t* ids,
        const uint32_t*, uint32_t depth, MMS::ILinkReason*, MMS::MMS_PLUGIN_STRUCT*) override
    {
        // Only the first channel's own fader-on change starts the nested write.
        if (previous == nullptr || depth != 2 || element != 0 || ids[0] != m_onIds[1] || ids[1] != m_onIds[2]
            || value.getInteger() == 0)
            return 0;
        const uint32_t at[3] = { element, 0, 0 };
        ++nestedWrites;
        // The explicit int32_t fixes the variant's type. The write is addressed by ids resolved
        // earlier, and a failure is returned so that it reaches the outer write.
        const int32_t written
            = m_field->setValue(KVariant(int32_t { -2000 }), nullptr, m_levelIds, at, 3, 0, 1, 0, 0, 0, nullptr);
        return written < 0 ? written : 0;
    }

    // Must succeed before the first Fader/On write, because until then the ids are all zero and
    // the filter in onChanged has nothing valid to compare with. Both lengths count the
    // terminating zero.
    bool resolve()
    {
        uint32_t depth = 0;
        return m_field->resolvePath(m_onIds, &depth, 5, nullptr, "InputChannel/Fader/On", 22) >= 0
            && m_field->resolvePath(m_levelIds, &depth, 5, nullptr, "InputChannel/Fader/Level", 25) >= 0;
    }

    int nestedWrites = 0;

private:
    // Not owned; the field has to exist whenever a change is delivered.
    MMS::IField* m_field;
    uint32_t m_onIds[5] = {};
    uint32_t m_levelIds[5] = {};
};

TEST(NestedLinkedWriteTest, NestedWriteLeavesTheOuterVisitAlone)
{
    LinkedConsole console;
    // The field calls its plugins when it goes: the plugin outlives it.
    std::unique_ptr<NestedWritePlugin> plugin;
    const std::unique_ptr<MMS::Field> prepared = LinkTest::preparedMixingField();
    MMS::IField* mixing = prepared.get();
    // The plug-in needs the field's address, so it is created after the field, while its pointer
    // is declared earlier to be destroyed later.
    plugin = std::make_unique<NestedWritePlugin>(mixing);
    ASSERT_GE(mixing->registerPluginByPath(plugin.get(), nullptr, "InputChannel", 13), 0);
    ASSERT_GE(mixing->endConfigure(1), 0);
    ASSERT_TRUE(plugin->resolve());
    console.overlay.mixing = mixing;
    // The distinct levels become the references at start(), so the final check can tell kept
    // offsets from copied values.
    const int32_t levels[] = { 0, -1000, 500 };
    for (uint32_t channel = 0; channel < 3; ++channel) {
        ASSERT_GE(console.write(kMixing, "InputChannel/Fader/Level", { channel }, levels[channel]), 0);
        console.setGroup(0, static_cast<int32_t>(channel), 1);
    }
    console.setSwitch(1, kChannelOn, 0, 1);
    console.setSwitch(1, kFader, 0, 1);
    console.start();

    // Turns on channel 0, which triggers the nested write of -2000 to its level while the outer
    // write is still carrying the on state to channels 1 and 2.
    ASSERT_GE(console.write(kMixing, "InputChannel/Fader/On", { 0 }, 1), 0);
    EXPECT_GE(plugin->nestedWrites, 1);
    for (uint32_t channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(console.read(kMixing, "InputChannel/Fader/On", { channel }), 1) << channel;
        // The nested write lowers channel 0 from 0 to -2000 and the others by the same 2000,
        // giving -3000 and -1500.
        EXPECT_EQ(console.read(kMixing, "InputChannel/Fader/Level", { channel }), -2000 + levels[channel]) << channel;
    }
    // The prepared field is destroyed before the console, so the manager working on it is released
    // here.
    console.manager.reset();
}

} // namespace
