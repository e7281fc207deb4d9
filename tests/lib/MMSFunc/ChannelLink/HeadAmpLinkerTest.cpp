/*
 * Checks how a head-amp gain written on one port moves the gains of other ports, where the link
 * runs through the channels those ports feed. Each case describes the patching, groups and
 * starting gains; the test writes them to a running manager, makes one update pass, writes a
 * single gain and reads the built-in gains back. The cases cover grouped inputs, a stereo pair,
 * shared ports, Dante ports and a group that is temporarily off.
 */
#include "LinkedConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LinkTest::builtInPort;
using LinkTest::channelPath;
using LinkTest::dantePort;
using LinkTest::kMixing;
using LinkTest::kProcessing;
using LinkTest::LinkedConsole;

constexpr const char* kBuiltInGain = "BuiltIn/InputPort/HeadAmp/Gain";
constexpr const char* kDanteGain = "Dante/InputPort/HeadAmp/Gain";

// A linkable channel, the port that feeds it and its group (0: none).
struct Feed {
    int32_t kind;
    uint32_t channel;
    // The packed patch value, as stored in the channel's Patch/Source parameter.
    uint32_t patch;
    int32_t group;
};

struct HeadAmpCase {
    const char* name;
    std::vector<Feed> feeds;
    bool temporarilyOff;
    std::vector<std::pair<uint32_t, int32_t>> gains; // built-in port number, gain before
    // Packed rather than a bare port number, so that a case can pick either a built-in or a Dante
    // port.
    uint32_t writtenPatch;
    int32_t written;
    std::vector<int32_t> expected; // the built-in gains after, in the order of gains
};

class HeadAmpLinkerTest : public testing::TestWithParam<HeadAmpCase> { };

// The manager runs first; the feeds, groups and gains then arrive as changes of an update pass,
// which re-reads the port map and captures the head-amp references.
TEST_P(HeadAmpLinkerTest, GainWrittenOnAPort)
{
    const HeadAmpCase& c = GetParam();
    LinkedConsole console;
    console.start();
    // Written before the pass so that these gains become the references from which the later
    // offset is measured.
    for (const auto& [port, gain] : c.gains)
        ASSERT_GE(console.write(kProcessing, kBuiltInGain, { 0, port }, gain), 0);
    for (const Feed& feed : c.feeds) {
        ASSERT_GE(console.write(kMixing, channelPath(feed.kind, "/Patch/Source"), { feed.channel },
                      static_cast<int32_t>(feed.patch)),
            0);
        // Group 0 needs no write, as the channels start ungrouped.
        if (feed.group != 0)
            console.setGroup(feed.kind, static_cast<int32_t>(feed.channel), feed.group);
    }
    console.setSwitch(1, "ChannelLink/Input/HeadAmp/Gain", 0, 1);
    console.setTemporaryOff(1, c.temporarilyOff);
    console.pass();

    // Rebuilds a Dante id from the low 12 bits, which hold the port number, and compares. A
    // built-in id with the same number differs in its other bits, so the comparison tells the two
    // kinds apart.
    const bool dante = c.writtenPatch == dantePort(static_cast<int32_t>(c.writtenPatch & 0xFFF));
    ASSERT_GE(
        console.write(kProcessing, dante ? kDanteGain : kBuiltInGain, { 0, c.writtenPatch & 0xFFF }, c.written), 0);
    std::vector<int32_t> gains;
    for (const auto& [port, gain] : c.gains)
        gains.push_back(console.read(kProcessing, kBuiltInGain, { 0, port }));
    EXPECT_EQ(gains, c.expected);
}

// In the first case port 3 is asked to go from 2000 to 3000, but port 4 can rise from 6000 to 6600
// at most. The step is cut to 600 for both, giving 2600 and 6600, so the offset survives. The
// stereo pair moves together by 1000 without a group. With a shared port, channels 1 and 2 both
// feed port 3, yet the step of 500 is applied once to each port: 2500 and 3500.
INSTANTIATE_TEST_SUITE_P(Ports, HeadAmpLinkerTest,
    testing::Values(HeadAmpCase { "GroupedPortsKeepTheirOffsetWithinRange",
                        { { 0, 1, builtInPort(3), 1 }, { 0, 2, builtInPort(4), 1 } }, false,
                        { { 3, 2000 }, { 4, 6000 } }, builtInPort(3), 3000, { 2600, 6600 } },
        HeadAmpCase { "TemporarilyOffGroupOnlyThePort", { { 0, 1, builtInPort(3), 1 }, { 0, 2, builtInPort(4), 1 } },
            true, { { 3, 2000 }, { 4, 6000 } }, builtInPort(3), 3000, { 3000, 6000 } },
        HeadAmpCase { "StereoInputPairWithoutGroup", { { 1, 0, builtInPort(5), 0 }, { 1, 1, builtInPort(6), 0 } },
            false, { { 5, 1000 }, { 6, 1500 } }, builtInPort(5), 2000, { 2000, 2500 } },
        HeadAmpCase { "DantePortNeverLinks", { { 0, 1, dantePort(3), 1 }, { 0, 2, builtInPort(4), 1 } }, false,
            { { 3, 2000 }, { 4, 6000 } }, dantePort(3), 3000, { 2000, 6000 } },
        HeadAmpCase { "SharedPortCountsOnce",
            { { 0, 1, builtInPort(3), 1 }, { 0, 2, builtInPort(3), 1 }, { 0, 3, builtInPort(4), 1 } }, false,
            { { 3, 2000 }, { 4, 3000 } }, builtInPort(3), 2500, { 2500, 3500 } },
        HeadAmpCase { "UngroupedInputNotLinked", { { 0, 1, builtInPort(3), 0 }, { 0, 2, builtInPort(4), 1 } }, false,
            { { 3, 2000 }, { 4, 6000 } }, builtInPort(3), 3000, { 3000, 6000 } }),
    [](const testing::TestParamInfo<HeadAmpCase>& info) { return std::string(info.param.name); });

} // namespace
