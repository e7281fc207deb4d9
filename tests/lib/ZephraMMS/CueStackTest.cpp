/*
 * Writes cue switches one at a time and checks which switches stay on, which category is active
 * and which groups the cue stack holds. In mode 1, last cue, a new cue replaces the old one; in
 * mode 0, mix cue, cues of one level are on together. Cues pushed aside by a higher one are saved
 * and come back when it is released, while an output drops channel cues for good. Table-driven
 * sequences cover these rules, and the later tests change the model or the pair cache behind the
 * stack's back to see how it catches up.
 */
#include "LinkTestSupport.h"

#include "ZephraMMS/ZephraCueStack.h"
#include "ZephraMMS/ZephraMMSStLinkInfo.h"
#include "mms/IField.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace LinkTest;

namespace {

// The cue switches of "Volatile" and how many channels each has.
struct Switch {
    const char* name;
    uint32_t channels;
};
// The order here is the order of names in the text that cued() returns, so expected strings must
// follow it and not the order of the writes. The counts bound the channels that are read.
constexpr Switch kSwitches[] = {
    { "InputChannel", 16 },
    { "InputChannel/Gate/KeyIn", 16 },
    { "StInChannel", 2 },
    { "StInChannel/Gate/KeyIn", 2 },
    { "FxRtnChannel", 4 },
    { "Mix", 6 },
    { "Matrix", 2 },
    { "Stereo", 2 },
    { "FX", 2 },
    { "Recorder/Record", 1 },
};

// One write of a cue sequence and what it leaves: the switches on ("Mix:0 Mix:1") and
// "Cue/ActiveCategory".
struct Step {
    const char* cue; // "Mix:1"; a null cue writes "Cue/ActiveCategory"
    uint32_t value;
    const char* expected;
    int32_t category;
};

// The model starts in mix cue, so a test that needs last cue sets the mode first.
class CueStackTest : public testing::Test {
protected:
    ZEPHRA::ZephraCueStack& stack() { return *model.manager().cueStack(); }
    void setMode(uint32_t mode) { ASSERT_GE(model.write(kSetup, "Cue/Mode", { 0, 0 }, u(mode)), 0); }
    // Writes the relation of the first channel only; the nodes bring in the partner. After
    // pair("Mix", 0), a cue of mix 1 turns on mixes 0 and 1.
    void pair(const char* collection, uint32_t channel)
    {
        ASSERT_GE(model.write(kMixing, (std::string(collection) + "/Signal/Relation").c_str(), { channel }, u(128)), 0);
    }
    // Splits at the last colon: "InputChannel/Gate/KeyIn:2" becomes the path
    // "Cue/InputChannel/Gate/KeyIn/On" and channel 2. The result of the write is returned so that
    // tests can tell a plain write from a failed one.
    int32_t cue(const std::string& cue, uint32_t value)
    {
        const size_t colon = cue.rfind(':');
        const std::string path = "Cue/" + cue.substr(0, colon) + "/On";
        const uint32_t channel = static_cast<uint32_t>(std::stoul(cue.substr(colon + 1)));
        return model.write(kVolatile, path.c_str(), { 0, channel }, u(value));
    }
    // Reads the switches from the model and not from the stack, so a disagreement between the two
    // can be seen. Names are joined by single spaces; no cue gives an empty string.
    std::string cued()
    {
        std::string on;
        for (const Switch& s : kSwitches) {
            const std::string path = std::string("Cue/") + s.name + "/On";
            for (uint32_t c = 0; c < s.channels; ++c) {
                if (model.readInt(kVolatile, path.c_str(), { 0, c }) != 0)
                    on += (on.empty() ? "" : " ") + std::string(s.name) + ":" + std::to_string(c);
            }
        }
        return on;
    }
    int32_t category() { return model.readInt(kVolatile, "Cue/ActiveCategory", { 0, 0 }); }
    // Compares the complete state after each step, not just at the end, so a failure names the
    // write that went wrong. A step without a cue ignores its value and writes category 0.
    void run(const std::vector<Step>& steps, const std::string& name)
    {
        for (const Step& step : steps) {
            if (step.cue != nullptr)
                EXPECT_GE(cue(step.cue, step.value), 0x100) << name << " " << step.cue;
            else
                EXPECT_GE(model.write(kVolatile, "Cue/ActiveCategory", { 0, 0 }, s(0)), 0) << name;
            EXPECT_EQ(cued(), step.expected) << name << " after " << (step.cue ? step.cue : "category 0");
            EXPECT_EQ(category(), step.category) << name << " after " << (step.cue ? step.cue : "category 0");
        }
    }
    // Changes only the cached pair state and not the relation in the model, so no node runs and
    // the stack learns of it at its next resync or mode change. The first channel gets 1 and the
    // second 2; 0 for both dissolves the pair.
    void setCache(uint32_t a, uint32_t b, bool paired)
    {
        ZEPHRA::ZephraMMSStLinkInfo& cache = model.manager().stereoLinkInfo();
        ASSERT_EQ(cache.setRelation(0, int32_t(a), paired ? 1 : 0), 0);
        ASSERT_EQ(cache.setRelation(0, int32_t(b), paired ? 2 : 0), 0);
    }

    LinkedModel model;
};

struct Sequence {
    const char* name;
    uint32_t mode;
    int32_t pairedMix; // -1: no mix pair
    std::vector<Step> steps;
};

// Lets the test framework print the name of a sequence instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Sequence& sequence)
{
    return out << sequence.name;
}

// In "releasing one of a level keeps the others", mixes 2 and 3 are a pair. Mix 3 turns on both
// and drops input 2; input 7 then saves the mixes and input 9 joins it. Releasing 7 leaves 9, and
// only the release of 9 brings both mixes back, while input 2 stays off.
const Sequence kSequences[] = {
    { "last cue: an output drops the channel cue", 1, 0,
        { { "InputChannel:3", 1, "InputChannel:3", 6 }, { "Mix:1", 1, "Mix:0 Mix:1", 9 }, { "Mix:1", 0, "", 0 } } },
    { "last cue: a channel cue saves the output and gives it back", 1, -1,
        { { "Mix:1", 1, "Mix:1", 9 }, { "InputChannel:5", 1, "InputChannel:5", 6 },
            { "InputChannel:5", 0, "Mix:1", 9 } } },
    { "last cue: saved cues come back in order, pairs together", 1, 0,
        { { "Mix:1", 1, "Mix:0 Mix:1", 9 }, { "InputChannel:5", 1, "InputChannel:5", 6 },
            { "InputChannel/Gate/KeyIn:2", 1, "InputChannel/Gate/KeyIn:2", 1 },
            { "InputChannel/Gate/KeyIn:2", 0, "InputChannel:5", 6 }, { "InputChannel:5", 0, "Mix:0 Mix:1", 9 } } },
    { "last cue: the only cue off", 1, -1,
        { { "InputChannel:3", 1, "InputChannel:3", 6 }, { "InputChannel:3", 0, "", 0 } } },
    { "last cue: category 0 clears the saved cues too", 1, -1,
        { { "Mix:1", 1, "Mix:1", 9 }, { "InputChannel:5", 1, "InputChannel:5", 6 }, { nullptr, 0, "", 0 },
            { "InputChannel:6", 1, "InputChannel:6", 6 }, { "InputChannel:6", 0, "", 0 } } },
    { "mix cue: one level together, an output drops them", 0, -1,
        { { "InputChannel:2", 1, "InputChannel:2", 6 }, { "InputChannel:7", 1, "InputChannel:2 InputChannel:7", 6 },
            { "StInChannel:0", 1, "InputChannel:2 InputChannel:7 StInChannel:0 StInChannel:1", 6 },
            { "Mix:4", 1, "Mix:4", 9 }, { "Mix:4", 0, "", 0 } } },
    { "mix cue: a channel cue saves the outputs as a set", 0, -1,
        { { "Mix:2", 1, "Mix:2", 9 }, { "Mix:4", 1, "Mix:2 Mix:4", 9 }, { "InputChannel:7", 1, "InputChannel:7", 6 },
            { "InputChannel:7", 0, "Mix:2 Mix:4", 9 } } },
    { "mix cue: releasing one of a level keeps the others", 0, 2,
        { { "InputChannel:2", 1, "InputChannel:2", 6 }, { "Mix:3", 1, "Mix:2 Mix:3", 9 },
            { "InputChannel:7", 1, "InputChannel:7", 6 }, { "InputChannel:9", 1, "InputChannel:7 InputChannel:9", 6 },
            { "InputChannel:7", 0, "InputChannel:9", 6 }, { "InputChannel:9", 0, "Mix:2 Mix:3", 9 } } },
    { "mix cue: effect, key-in and recorder cues exclude each other", 0, -1,
        { { "FX:0", 1, "FX:0", 2 }, { "InputChannel/Gate/KeyIn:3", 1, "InputChannel/Gate/KeyIn:3", 1 },
            { "Recorder/Record:0", 1, "Recorder/Record:0", 4 } } },
    { "mix cue: category 0 clears all", 0, -1,
        { { "InputChannel:2", 1, "InputChannel:2", 6 }, { "InputChannel:7", 1, "InputChannel:2 InputChannel:7", 6 },
            { nullptr, 0, "", 0 } } },
};

class CueSequenceTest : public CueStackTest, public testing::WithParamInterface<Sequence> {
};

TEST_P(CueSequenceTest, LeavesTheExpectedCues)
{
    const Sequence& sequence = GetParam();
    setMode(sequence.mode);
    // -1 means no pair and must not reach the cast, where it would become a huge channel number.
    // The pair has to exist before the first step.
    if (sequence.pairedMix >= 0)
        pair("Mix", static_cast<uint32_t>(sequence.pairedMix));
    run(sequence.steps, sequence.name);
}

INSTANTIATE_TEST_SUITE_P(Table, CueSequenceTest, testing::ValuesIn(kSequences));

// A cue switched off whose source no active group holds writes nothing more.
TEST_F(CueStackTest, MixCueReleaseOfAnUnheldSourceChangesNothing)
{
    cue("Mix:2", 1);
    // Copied while the mixes are active, because the input cue on the next line moves them to the
    // saved sets. The copy tells writeChannels which switches to write.
    const ZEPHRA::ZephraCueStack::CueGroup mixes = stack().activeGroups().at(0);
    cue("InputChannel:3", 1);
    // A block write runs no node: the stack does not learn of mix 5.
    ASSERT_EQ(stack().writeChannels(u(1), mixes, { 5 }), 0);
    EXPECT_EQ(cued(), "InputChannel:3 Mix:5");
    EXPECT_EQ(cue("Mix:5", 0), 0x100) << "no further writes";
    EXPECT_EQ(cued(), "InputChannel:3");
    EXPECT_EQ(category(), 6);
    // Mix 2 is still waiting: the release of the unknown mix 5 must not bring it back.
    EXPECT_EQ(stack().savedSets().size(), 1u);
    // An empty channel list, a channel past the last mix (0 to 5 exist) and a group that names no
    // cue are all refused.
    EXPECT_EQ(stack().writeChannels(u(1), mixes, {}), int32_t(0x80000000u));
    EXPECT_EQ(stack().writeChannels(u(1), mixes, { 6 }), int32_t(0x80000000u)) << "six mixes";
    EXPECT_EQ(stack().writeChannels(u(1), ZEPHRA::ZephraCueStack::CueGroup(), { 1 }), int32_t(0x80000000u));
}

// The block write runs no node, yet a subscriber of "Volatile" still learns of the change.
TEST_F(CueStackTest, BlockWriteMarksTheSubscribers)
{
    constexpr uint32_t kSubscriber = 0x10077;
    MMS::IField* field = model.fields().facade(kVolatile);
    ASSERT_GE(field->subscribe(0, kSubscriber, 1, 0), 0);
    cue("Mix:2", 1);
    const ZEPHRA::ZephraCueStack::CueGroup mixes = stack().activeGroups().at(0);
    // Asks whether the switch of one mix is marked as changed for the subscriber. The path length
    // passed along includes the closing zero.
    const auto changed = [&](uint32_t mix) {
        static const char kPath[] = "Cue/Mix/On";
        const uint32_t indexes[5] = { 0, mix, 0, 0, 0 };
        uint8_t flag = 0;
        EXPECT_GE(field->isChangedByPath(&flag, "Volatile", kPath, sizeof(kPath), indexes, 5, 1, kSubscriber), 0);
        return flag != 0;
    };
    // The cue of mix 2 has left a mark of its own. Reading it here takes it away, so the last
    // check sees only what the block write did.
    static_cast<void>(changed(2));
    ASSERT_EQ(stack().writeChannels(u(1), mixes, { 4, 5 }), 0);
    EXPECT_EQ(cued(), "Mix:2 Mix:4 Mix:5");
    EXPECT_TRUE(changed(4));
    EXPECT_TRUE(changed(5));
    EXPECT_FALSE(changed(2)) << "unchanged elements stay unmarked";
    // The model has three mixes on, but the stack still holds just mix 2, since the block write
    // bypassed it.
    EXPECT_EQ(stack().activeGroups().at(0).channels, (std::vector<uint32_t> { 2 }));
}

TEST_F(CueStackTest, ModeChanges)
{
    cue("InputChannel:2", 1);
    cue("InputChannel:7", 1);
    setMode(1);
    EXPECT_EQ(cued(), "") << "mix to last switches all off";
    EXPECT_EQ(category(), 0);
    EXPECT_TRUE(stack().isLastCue());

    cue("Mix:1", 1);
    // Pushes mix 1 aside, so there is a saved cue to carry through the mode change below.
    cue("InputChannel:4", 1);
    setCache(4, 5, true); // as a project load leaves the pair state
    setMode(0);
    EXPECT_EQ(cued(), "InputChannel:4 InputChannel:5") << "last to mix keeps the cue and takes the partner";
    ASSERT_EQ(stack().activeGroups().size(), 1u);
    EXPECT_EQ(stack().activeGroups()[0].channels, (std::vector<uint32_t> { 4, 5 }));
    ASSERT_EQ(stack().savedSets().size(), 1u) << "the saved mix became a set";
    // Releasing one half of the pair releases both, and with the level empty the saved mix
    // returns.
    cue("InputChannel:4", 0);
    EXPECT_EQ(cued(), "Mix:1");
    EXPECT_EQ(category(), 9);
}

// Changing the cache alone moves no switch; the call to notifyCueMode brings switches and held
// groups into line with the pairs.
TEST_F(CueStackTest, ResyncFollowsThePairsOfTheHeldCues)
{
    setMode(1);
    cue("InputChannel:4", 1);
    setCache(4, 5, true);
    EXPECT_EQ(model.manager().notifyCueMode(), 1);
    EXPECT_EQ(cued(), "InputChannel:4 InputChannel:5");
    EXPECT_EQ(stack().currentGroup().channels.size(), 2u);

    setCache(4, 5, false);
    EXPECT_EQ(model.manager().notifyCueMode(), 0);
    EXPECT_EQ(cued(), "InputChannel:4") << "the broken pair's larger channel goes";
    EXPECT_EQ(stack().currentGroup().channels, (std::vector<uint32_t> { 4 }));

    // Mix cue: a held group takes the new partner along.
    setMode(0);
    setCache(4, 5, true);
    EXPECT_EQ(model.manager().notifyCueMode(), 0);
    EXPECT_EQ(cued(), "InputChannel:4 InputChannel:5");
    EXPECT_EQ(stack().activeGroups().at(0).channels, (std::vector<uint32_t> { 4, 5 }));
}

TEST_F(CueStackTest, PairingUpdatesTheHeldGroups)
{
    setMode(1);
    cue("InputChannel:4", 1);
    cue("InputChannel/Gate/KeyIn:0", 1); // a higher priority: input 4 is saved
    // Input 4 is saved and its switch is off at this moment, yet the saved group must still take
    // in input 5, or only half of the pair would return.
    pair("InputChannel", 4);
    ASSERT_EQ(stack().savedGroups().size(), 1u);
    EXPECT_EQ(stack().savedGroups()[0].channels, (std::vector<uint32_t> { 4, 5 }));
    cue("InputChannel/Gate/KeyIn:0", 0);
    EXPECT_EQ(cued(), "InputChannel:4 InputChannel:5");

    // Dissolving the pair turns off the partner and shrinks the held group to the channel that was
    // written.
    ASSERT_GE(model.write(kMixing, "InputChannel/Signal/Relation", { 4 }, u(0)), 0);
    EXPECT_EQ(cued(), "InputChannel:4") << "unpairing from input 4 keeps its cue";
    EXPECT_EQ(stack().currentGroup().channels, (std::vector<uint32_t> { 4 }));
    EXPECT_EQ(category(), 6);
}

TEST_F(CueStackTest, RebuildFromTheModel)
{
    // Mix cue: the switches of the active category make the groups.
    cue("InputChannel:2", 1);
    cue("InputChannel:9", 1);
    // The groups are made anew from the switches that are on, so two cues given one after the
    // other end up as one group with channels 2 and 9.
    EXPECT_EQ(model.manager().refresh(), 0);
    ASSERT_EQ(stack().activeGroups().size(), 1u);
    EXPECT_EQ(stack().activeGroups()[0].channels, (std::vector<uint32_t> { 2, 9 }));
    EXPECT_EQ(cued(), "InputChannel:2 InputChannel:9");

    // Last cue, as after a load that left two unrelated cues on: none stays.
    EXPECT_EQ(stack().applyCueMode(u(1)), 0);
    EXPECT_EQ(cued(), "");
    EXPECT_EQ(category(), 0);
    EXPECT_TRUE(stack().currentGroup().isNone());

    // Input 0 and stereo input 0 share a channel number, not a cue.
    ASSERT_EQ(stack().applyCueMode(u(0)), 0);
    cue("InputChannel:0", 1);
    cue("StInChannel:0", 1);
    ASSERT_EQ(cued(), "InputChannel:0 StInChannel:0 StInChannel:1");
    // A comparison by channel number alone would take these for one cue and keep them.
    EXPECT_EQ(stack().applyCueMode(u(1)), 0);
    EXPECT_EQ(cued(), "");

    // A pair found on stays one group.
    pair("InputChannel", 4);
    cue("InputChannel:4", 1);
    EXPECT_EQ(stack().applyCueMode(u(1)), 0);
    EXPECT_EQ(stack().currentGroup().channels, (std::vector<uint32_t> { 4, 5 }));
    EXPECT_EQ(cued(), "InputChannel:4 InputChannel:5");
}

TEST(CueStackStartTest, StartsWithNoCueAndAHandler)
{
    LinkedModel model(false);
    // Leaves a category behind, as old data would, before the nodes exist; building them must
    // reset it to 0.
    ASSERT_GE(model.write(kVolatile, "Cue/ActiveCategory", { 0, 0 }, s(9)), 0);
    ASSERT_EQ(model.manager().buildNodes(&model.fields()), 0);
    EXPECT_EQ(model.readInt(kVolatile, "Cue/ActiveCategory", { 0, 0 }), 0);
    EXPECT_EQ(model.readInt(kVolatile, "Cue/Mix/On", { 0, 3 }), 0);
    EXPECT_EQ(model.write(kVolatile, "Cue/Mix/On", { 0, 3 }, u(1)), 0x900) << "mix cue from the start";
    EXPECT_EQ(model.readInt(kVolatile, "Cue/ActiveCategory", { 0, 0 }), 9);

    // Without an accessor the stack cannot be started or switched, but clearing it still returns
    // 0.
    ZEPHRA::ZephraCueStack alone(nullptr, nullptr);
    EXPECT_EQ(alone.initialize(), int32_t(0x80000000u)) << "no accessor";
    EXPECT_EQ(alone.applyCueMode(u(1)), int32_t(0x80000000u));
    EXPECT_EQ(alone.clearAll(), 0);
}

} // namespace
