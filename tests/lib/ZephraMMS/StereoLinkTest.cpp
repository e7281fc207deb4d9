/*
 * Checks what pairing two neighbouring channels, mixes or matrices does to the mixing model, to
 * the other fields and to the relation cache. Each fixture test gets a fresh LinkedModel with a
 * PairObserver on its stereo link, writes nodes through set or model.write, and reads both sides
 * of the pair back. Writing 128 to a Signal/Relation node pairs it with the next one up, whose
 * node then reads 1; writing 0 from either side breaks the pair. Setup pairings are recorded by
 * the observer too, so tests that compare its calls clear the list after them.
 */
#include "LinkTestSupport.h"

#include "ZephraMMS/StereoLink/ZephraStLink.h"
#include "ZephraMMS/StereoLink/ZephraStLinkOtherField.h"
#include "ZephraMMS/ZephraMMSStLinkInfo.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/ConsoleCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace LinkTest;
using testing::HasSubstr;
using testing::Not;

namespace {

// Counts what the stereo link tells its observers.
class PairObserver : public ZEPHRA::ZephraStLinkOtherField {
public:
    // The base gets null for both arguments. The overrides below use neither, so the recorder
    // needs no model of its own.
    PairObserver()
        : ZephraStLinkOtherField(nullptr, nullptr)
    {
    }
    int32_t initialize() override { return 0; }
    // Returns 0 and records nothing, so that calls holds pair events only and the tests can
    // compare the whole list.
    int32_t onChanged(const KVariant&, const KVariant*, uint32_t, const ZEPHRA::LinkAddress&,
        MMS::MMS_PLUGIN_STRUCT*) override
    {
        return 0;
    }
    int32_t onLink(int32_t kind, uint32_t channel, uint32_t partner, int32_t*) override
    {
        // Kind, then channel/partner: pairing mixes 2 and 3 gives "link 4 2/3".
        calls.push_back("link " + std::to_string(kind) + " " + std::to_string(channel) + "/" + std::to_string(partner));
        return 0;
    }
    int32_t onUnlink(int32_t kind, uint32_t channel, int32_t*) override
    {
        // No partner is passed here. The text names the channel the break came from, which need
        // not be the lower one: breaking 3/4 from input 4 gives "unlink 0 4".
        calls.push_back("unlink " + std::to_string(kind) + " " + std::to_string(channel));
        return 0;
    }
    std::vector<std::string> calls;
};

class StereoLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(model.manager().stereoLink(), nullptr);
        model.manager().stereoLink()->addObserver(&observer);
    }
    // get and set work on the mixing field only. Setup, volatile and scene nodes need
    // model.readInt or model.write with their own field.
    int32_t get(const char* path, Indexes indexes) { return model.readInt(kMixing, path, indexes); }
    // Returns the result of the write. A relation write that forms or breaks a pair is expected to
    // give 0x900.
    int32_t set(const char* path, Indexes indexes, const KVariant& value)
    {
        return model.write(kMixing, path, indexes, value);
    }
    // The type is 0 for inputs, 4 for mixes and 8 for matrices. The result is 0 for an unpaired
    // channel, 1 for the lower and 2 for the upper channel of a pair.
    int32_t cache(int32_t type, int32_t index) { return model.manager().stereoLinkInfo().getRelation(type, index); }
    // A failed ASSERT returns from this helper only; the calling test carries on.
    void pairInputs34() { ASSERT_GE(set("InputChannel/Signal/Relation", { 3 }, u(128)), 0); }

    LinkedModel model;
    PairObserver observer;
};

// What a pairing of inputs 3 and 4 leaves on input 4: input 3's value or its own.
TEST_F(StereoLinkTest, PairingCopiesTheCopyListAndKeepsPerChannelSettings)
{
    // With mixes 0/1 already paired, the inputs' pans toward them must go to the sides, while the
    // pans toward mixes 2 to 5 must stay centred.
    ASSERT_EQ(set("Mix/Signal/Relation", { 0 }, u(128)), 0x900) << "mixes 0/1 paired first";
    // The mix pairing above was recorded as well and would spoil the exact comparison at the end.
    observer.calls.clear();
    struct Probe {
        const char* path;
        std::vector<uint32_t> at; // indexes after the channel
        KVariant onInput3;
        KVariant onInput4;
        bool copied;
    };
    // The two inputs get different values in every row; with equal values a copied setting could
    // not be told from a kept one.
    const Probe probes[] = {
        { "PEQ/On", {}, u(1), u(0), true },
        { "PEQ/Bank/Band/Gain", { 0, 0, 1 }, s(-600), s(300), true },
        { "Comp/Bank/Compressor/Threshold", {}, s(-2000), s(-1000), true },
        { "Gate/On", {}, u(1), u(0), true },
        { "ToMix/Level", { 5 }, s(-1500), s(0), true },
        { "ToFX/On", { 1 }, u(1), u(0), true },
        { "Fader/Level", {}, s(-1000), s(0), true },
        { "Fader/On", {}, u(0), u(1), true },
        { "ChannelLink/GroupId", {}, u(2), u(0), true },
        { "Input/Gain", {}, s(1200), s(0), true },
        { "Label/Color", {}, text("Red"), text("Blue"), true },
        { "Label/Name", {}, text("Left"), text("Right"), false },
        { "Patch/Source", {}, u(7), u(9), false },
        { "Input/Phase", {}, u(1), u(0), false },
        { "Delay/Time", {}, u(100), u(200), false },
        { "AutoMixer/On", {}, u(1), u(0), false },
    };
    // Puts the channel first and pads with zeros to the five indexes the calls below spell out:
    // channel 3 with { 0, 0, 1 } becomes { 3, 0, 0, 1, 0 }.
    const auto at = [](uint32_t channel, const std::vector<uint32_t>& rest) {
        std::vector<uint32_t> indexes { channel };
        indexes.insert(indexes.end(), rest.begin(), rest.end());
        indexes.resize(5, 0);
        return indexes;
    };
    // Returns a temporary string. Its c_str() stays valid until the end of the full call
    // expression, so use it directly as an argument and do not store the pointer.
    const auto path = [](const char* relative) { return std::string("InputChannel/") + relative; };
    // All values are written while the inputs are still unpaired, so the write to input 4 does not
    // run back into input 3.
    for (const Probe& probe : probes) {
        const auto i3 = at(3, probe.at);
        const auto i4 = at(4, probe.at);
        set(path(probe.path).c_str(), { i3[0], i3[1], i3[2], i3[3], i3[4] }, probe.onInput3);
        set(path(probe.path).c_str(), { i4[0], i4[1], i4[2], i4[3], i4[4] }, probe.onInput4);
    }
    // The offsets are neither copied nor kept: pairing resets both. The starting values 40 and -40
    // make the zeros expected below distinguishable from either.
    for (const char* offset : { "Input/GainOffset", "BuiltIn/InputPort/GainOffset" }) {
        set(path(offset).c_str(), { 3 }, s(40));
        set(path(offset).c_str(), { 4 }, s(-40));
    }

    EXPECT_GE(set("InputChannel/Signal/Relation", { 3 }, u(128)), 0x900);

    // The partner's node reads 1 although its cache entry, checked further down, is 2: the cache
    // tells the sides apart.
    EXPECT_EQ(get("InputChannel/Signal/Relation", { 4 }), 1);
    for (const Probe& probe : probes) {
        const auto i4 = at(4, probe.at);
        const KVariant now = model.read(kMixing, path(probe.path).c_str(), { i4[0], i4[1], i4[2], i4[3], i4[4] });
        // Compares through KVariant's own equality, so one table can hold signed, unsigned and
        // text values.
        EXPECT_TRUE(now == (probe.copied ? probe.onInput3 : probe.onInput4)) << probe.path;
    }
    for (const char* offset : { "Input/GainOffset", "BuiltIn/InputPort/GainOffset" }) {
        EXPECT_EQ(get(path(offset).c_str(), { 3 }), 0) << offset;
        EXPECT_EQ(get(path(offset).c_str(), { 4 }), 0) << offset;
    }
    // Pans: by side toward the paired mixes 0/1 and the stereo bus, centred toward the others.
    for (uint32_t mix = 0; mix < 6; ++mix) {
        // For mix 1 input 3 reads -63 and input 4 reads 63; for mix 2 both read 0.
        EXPECT_EQ(get("InputChannel/ToMix/Pan", { 3, mix }), mix < 2 ? -63 : 0) << mix;
        EXPECT_EQ(get("InputChannel/ToMix/Pan", { 4, mix }), mix < 2 ? 63 : 0) << mix;
    }
    EXPECT_EQ(get("InputChannel/ToStereo/Pan", { 3 }), -63);
    EXPECT_EQ(get("InputChannel/ToStereo/Pan", { 4 }), 63);
    EXPECT_EQ(cache(0, 3), 1);
    EXPECT_EQ(cache(0, 4), 2);
    // The whole list is compared, so a second link or a stray unlink would fail here too.
    EXPECT_EQ(observer.calls, (std::vector<std::string> { "link 0 3/4" }));
}

TEST_F(StereoLinkTest, OnlyAValidRelationFormsAPair)
{
    struct Case {
        uint32_t channel;
        uint32_t relation;
        uint32_t neighbour;
    };
    // In each row the neighbour is the channel a wrongly accepted command could have reached.
    const Case cases[] = {
        { 15, 128, 14 }, // no channel after the last input
        { 0, 1, 1 }, // no channel before the first
        { 3, 2, 4 }, // 2 is no pairing command
    };
    // The fader level of -2000 is a marker. Fader level is among the copied settings, so a pair
    // formed by mistake would carry it to the neighbour.
    for (const Case& c : cases) {
        set("InputChannel/Fader/Level", { c.channel }, s(-2000));
        set("InputChannel/Signal/Relation", { c.channel }, u(c.relation));
        EXPECT_EQ(get("InputChannel/Signal/Relation", { c.neighbour }), 0) << c.channel;
        // Only checks that the marker did not arrive, so the test does not depend on the
        // neighbour's initial level.
        EXPECT_NE(get("InputChannel/Fader/Level", { c.neighbour }), -2000) << c.channel;
        EXPECT_EQ(cache(0, static_cast<int32_t>(c.channel)), 0) << c.channel;
    }
    // Checked once after the loop, since no case may have told the observer anything.
    EXPECT_TRUE(observer.calls.empty());
}

TEST_F(StereoLinkTest, BreakingAPairClearsRelationsAndCacheOnly)
{
    pairInputs34();
    observer.calls.clear();
    // Breaks the pair from its upper channel. Both relations and both cache entries must clear,
    // not just those of the channel written.
    EXPECT_EQ(set("InputChannel/Signal/Relation", { 4 }, u(0)), 0x900);
    EXPECT_EQ(get("InputChannel/Signal/Relation", { 3 }), 0);
    EXPECT_EQ(cache(0, 3), 0);
    EXPECT_EQ(cache(0, 4), 0);
    EXPECT_EQ(get("InputChannel/ToStereo/Pan", { 4 }), 63) << "pans stay";
    EXPECT_EQ(observer.calls, (std::vector<std::string> { "unlink 0 4" }));
    set("InputChannel/Fader/Level", { 3 }, s(-500));
    // The level written to input 3 after the break must stay there; while paired it would have
    // been repeated on input 4.
    EXPECT_NE(get("InputChannel/Fader/Level", { 4 }), -500) << "no longer mirrored";
}

// A pair formed over existing pairs breaks them first: no channel points at one that points
// elsewhere.
TEST_F(StereoLinkTest, APairFormedOverOldPairsBreaksThem)
{
    pairInputs34();
    // Leaves the pairs 3/4 and 5/6. Pairing 4 with 5 then takes one channel out of each, so inputs
    // 3 and 6 must end up unpaired.
    ASSERT_EQ(set("InputChannel/Signal/Relation", { 5 }, u(128)), 0x900);
    observer.calls.clear();
    EXPECT_EQ(set("InputChannel/Signal/Relation", { 4 }, u(128)), 0x900);
    EXPECT_EQ(get("InputChannel/Signal/Relation", { 3 }), 0);
    EXPECT_EQ(get("InputChannel/Signal/Relation", { 5 }), 1);
    EXPECT_EQ(get("InputChannel/Signal/Relation", { 6 }), 0);
    EXPECT_EQ(cache(0, 3), 0);
    EXPECT_EQ(cache(0, 4), 1);
    // Input 5 changes sides: it was the lower channel of 5/6 and is now the upper one of 4/5, so
    // its entry goes from 1 to 2.
    EXPECT_EQ(cache(0, 5), 2);
    EXPECT_EQ(cache(0, 6), 0);
    // The order matters: both old pairs are released before the new one is announced. Each unlink
    // names the channel that joins the new pair.
    EXPECT_EQ(observer.calls, (std::vector<std::string> { "unlink 0 4", "unlink 0 5", "link 0 4/5" }));
}

TEST_F(StereoLinkTest, PairedChangesAreMirroredExceptPerChannelSettings)
{
    pairInputs34();
    struct Case {
        int32_t field;
        const char* path;
        Indexes changed;
        Indexes partner;
        KVariant value;
        bool mirrored;
    };
    // The channel's place in the indexes depends on the node: in "MuteSafe/InputChannel/On" { 0, 4
    // } is input 4, while in "InputChannel/ToMix/Pan" { 3, 4 } is input 3 toward mix 4. Rows run
    // in order on one model, so earlier values are still there.
    const Case cases[] = {
        { kMixing, "InputChannel/Fader/Level", { 3 }, { 4 }, s(-700), true },
        { kMixing, "InputChannel/PEQ/Bank/BandH/Gain", { 4 }, { 3 }, s(-450), true },
        { kMixing, "InputChannel/Label/Name", { 3 }, { 4 }, text("Vox"), false },
        { kMixing, "InputChannel/Patch/Source", { 3 }, { 4 }, u(11), false },
        { kMixing, "InputChannel/Input/Phase", { 3 }, { 4 }, u(1), false },
        { kMixing, "InputChannel/Delay/Time", { 3 }, { 4 }, u(480), false },
        { kMixing, "InputChannel/ToMix/Pan", { 3, 4 }, { 4, 4 }, s(-20), false },
        { kMixing, "InputChannel/Fader/Level", { 5 }, { 6 }, s(-700), false }, // unpaired
        { kMixing, "StInChannel/Fader/On", { 1 }, { 0 }, u(1), true }, // always paired
        { kMixing, "Stereo/Fader/Level", { 0 }, { 1 }, s(-300), true },
        { kMixing, "Stereo/Delay/Time", { 0 }, { 1 }, u(96), false },
        // Other fields, by the relation cache.
        { kSetup, "MuteSafe/InputChannel/On", { 0, 4 }, { 0, 3 }, u(1), true },
        { kVolatile, "Cue/InputChannel/On", { 0, 4 }, { 0, 3 }, u(1), true }, // by the cue stack
        { kVolatile, "InputChannel/GainUnlink", { 3 }, { 4 }, u(1), true },
        { kVolatile, "TemporaryRecallSafe/InputChannel/On", { 0, 3 }, { 0, 4 }, u(1), true },
        { kSceneInfo, "Fading/StInChannel/On", { 0, 0 }, { 0, 1 }, u(1), true },
        { kSceneInfo, "Fading/InputChannel/On", { 0, 6 }, { 0, 7 }, u(1), false },
    };
    for (const Case& c : cases) {
        // Read before the write, so that a row without mirroring proves the partner unchanged,
        // whatever an earlier row or the initial state left there.
        const KVariant before = model.read(c.field, c.path, c.partner);
        // The write itself must be accepted in every row, mirrored or not.
        EXPECT_GE(model.write(c.field, c.path, c.changed, c.value), 0x100) << c.path;
        EXPECT_TRUE(model.read(c.field, c.path, c.changed) == c.value) << c.path;
        EXPECT_TRUE(model.read(c.field, c.path, c.partner) == (c.mirrored ? c.value : before)) << c.path;
    }
}

TEST_F(StereoLinkTest, OtherFieldsFollowTheCacheNotTheModel)
{
    // A relation written by a link write reaches no node: the cache keeps input 5 unpaired.
    set("InputChannel/Signal/Relation", { 5 }, u(2));
    // Input 5's relation node was written, but its cache entry is still 0. The switch must
    // therefore not reach input 6.
    model.write(kSetup, "MuteSafe/InputChannel/On", { 0, 5 }, u(1));
    EXPECT_EQ(model.readInt(kSetup, "MuteSafe/InputChannel/On", { 0, 6 }), 0);
    // Pairing copies input 3's other-field switches to input 4, never its gain unlink.
    struct Switch {
        int32_t field;
        const char* path;
        Indexes on3;
        Indexes on4;
    };
    // The input is the second index in most rows but the third in the RecallSafe ones, so each row
    // spells out both positions.
    const Switch switches[] = {
        { kSetup, "MuteSafe/InputChannel/On", { 0, 3 }, { 0, 4 } },
        { kSetup, "RecallSafe/PZ/InputChannel/SafeOn", { 0, 0, 3 }, { 0, 0, 4 } },
        { kSetup, "RecallSafe/PZ/InputChannel/Target", { 0, 0, 3 }, { 0, 0, 4 } },
        { kVolatile, "Cue/InputChannel/On", { 0, 3 }, { 0, 4 } },
        { kVolatile, "Cue/InputChannel/Gate/KeyIn/On", { 0, 3 }, { 0, 4 } },
        { kVolatile, "MuteTemporaryOff/InputChannel/On", { 0, 3 }, { 0, 4 } },
        { kVolatile, "TemporaryRecallSafe/InputChannel/On", { 0, 3 }, { 0, 4 } },
        { kSceneInfo, "Fading/InputChannel/On", { 0, 3 }, { 0, 4 } },
    };
    // Set before pairing, so whatever shows up on input 4 comes from the copy made at pairing and
    // not from the mirroring of later writes.
    for (const Switch& sw : switches)
        model.write(sw.field, sw.path, sw.on3, u(1));
    // Gain unlink is mirrored when written on a paired input, but pairing does not copy it. This
    // write has to come before the pairing to show that.
    model.write(kVolatile, "InputChannel/GainUnlink", { 3 }, u(1));
    pairInputs34();
    // Input 4 is compared with what input 3 holds now, not with the 1 that was written.
    for (const Switch& sw : switches)
        EXPECT_TRUE(model.read(sw.field, sw.path, sw.on4) == model.read(sw.field, sw.path, sw.on3)) << sw.path;
    EXPECT_EQ(model.readInt(kVolatile, "InputChannel/GainUnlink", { 4 }), 0);
    // Breaking changes nothing there.
    set("InputChannel/Signal/Relation", { 3 }, u(0));
    // The copied switch stays on input 4: breaking a pair does not bring back the values from
    // before it.
    EXPECT_EQ(model.readInt(kSetup, "MuteSafe/InputChannel/On", { 0, 4 }), 1);
}

// Gain moves stay relative and stop where the higher gain meets the maximum (2400).
TEST_F(StereoLinkTest, GainMovesBothChannelsByTheSameAmount)
{
    pairInputs34();
    struct Case {
        int32_t gain3;
        int32_t gain4;
        int32_t written;
        bool unlinked;
        int32_t expected3;
        int32_t expected4;
    };
    // First row: the write asks for 2800 - 1800 = +1000, but input 4 has only 2400 - 2000 = 400
    // left, so both move by 400 to 2200 and 2400. Second row: 0 to -300 is a move of -300, which
    // takes input 4 from 500 to 200.
    const Case cases[] = {
        { 1800, 2000, 2800, false, 2200, 2400 }, // +10 dB with input 4 4 dB below the top: both +4
        { 0, 500, -300, false, -300, 200 },
        { -9000, 0, -9600, false, -9600, -600 }, // the lower gain stops at the minimum
        { 1800, 2000, 2300, true, 2300, 2000 }, // gain unlinked: input 3 alone
    };
    for (const Case& c : cases) {
        // The starting gains need the unlink on. Otherwise writing input 4's start would move
        // input 3 away from the one just set.
        model.write(kVolatile, "InputChannel/GainUnlink", { 3 }, u(1));
        set("InputChannel/Input/Gain", { 3 }, s(c.gain3));
        set("InputChannel/Input/Gain", { 4 }, s(c.gain4));
        // Puts the switch into the state under test just before the write that is measured. The
        // inputs are paired, so the change reaches input 4 as well.
        model.write(kVolatile, "InputChannel/GainUnlink", { 3 }, u(c.unlinked ? 1 : 0));
        set("InputChannel/Input/Gain", { 3 }, s(c.written));
        EXPECT_EQ(get("InputChannel/Input/Gain", { 3 }), c.expected3) << c.written;
        EXPECT_EQ(get("InputChannel/Input/Gain", { 4 }), c.expected4) << c.written;
    }
}

TEST_F(StereoLinkTest, PairingMixesSetsPansAndCopiesSends)
{
    // Gives the mix pairing both kinds of source: inputs 3/4, panned by side, and input 0,
    // unpaired and centred.
    pairInputs34();
    set("Mix/Signal/PanLink", { 2 }, u(1));
    set("Mix/Output/Balance", { 2 }, s(12));
    set("Mix/ToStereo/Pan", { 3 }, s(-30));
    set("InputChannel/ToMix/Pan", { 0, 2 }, s(25));
    set("InputChannel/ToMix/Level", { 0, 2 }, s(-1500));
    set("InputChannel/ToMix/On", { 0, 2 }, u(1));
    set("InputChannel/ToMix/Pre", { 0, 2 }, u(1));
    set("StInChannel/ToMix/Level", { 1, 2 }, s(-900));
    set("ChannelLink/Input/ToMix/On", { 0, 2, 2 }, u(1));
    set("Mix/ToMatrix/On", { 2, 1 }, u(1));
    observer.calls.clear();

    EXPECT_EQ(set("Mix/Signal/Relation", { 2 }, u(128)), 0x900);

    EXPECT_EQ(get("Mix/Signal/Relation", { 3 }), 1);
    // Each of these settings was changed on one mix only, and pairing must reset it on both.
    for (uint32_t mix : { 2u, 3u }) {
        EXPECT_EQ(get("Mix/Signal/PanLink", { mix }), 0) << mix;
        EXPECT_EQ(get("Mix/Output/Balance", { mix }), 0) << mix;
        EXPECT_EQ(get("Mix/ToStereo/Pan", { mix }), 0) << mix;
        EXPECT_EQ(get("InputChannel/ToMix/Pan", { 0, mix }), 0) << "unpaired input centred";
        EXPECT_EQ(get("InputChannel/ToMix/Pan", { 3, mix }), -63);
        EXPECT_EQ(get("InputChannel/ToMix/Pan", { 4, mix }), 63);
        // Stereo input 1 is the upper side of the pair 0/1, which exists without any relation
        // write, so it pans to 63.
        EXPECT_EQ(get("StInChannel/ToMix/Pan", { 1, mix }), 63);
    }
    // The sends were set toward mix 2 only, so finding them on mix 3 shows that pairing copied
    // them from the lower mix.
    EXPECT_EQ(get("InputChannel/ToMix/Level", { 0, 3 }), -1500);
    EXPECT_EQ(get("InputChannel/ToMix/On", { 0, 3 }), 1);
    EXPECT_EQ(get("InputChannel/ToMix/Pre", { 0, 3 }), 1);
    EXPECT_EQ(get("StInChannel/ToMix/Level", { 1, 3 }), -900);
    EXPECT_EQ(get("ChannelLink/Input/ToMix/On", { 0, 2, 3 }), 1);
    EXPECT_EQ(get("Mix/ToMatrix/On", { 3, 1 }), 1) << "unpaired matrix: on copied";
    EXPECT_EQ(cache(4, 2), 1);
    EXPECT_EQ(cache(4, 3), 2);
    EXPECT_EQ(observer.calls, (std::vector<std::string> { "link 4 2/3" }));

    // A send to a paired mix goes to both mixes, and to the partner input when not per channel.
    set("InputChannel/ToMix/Level", { 3, 3 }, s(-2500));
    // One write to input 3, mix 3 must reach four sends: inputs 3 and 4, each toward mixes 2 and
    // 3.
    for (uint32_t channel : { 3u, 4u }) {
        for (uint32_t mix : { 2u, 3u })
            EXPECT_EQ(get("InputChannel/ToMix/Level", { channel, mix }), -2500) << channel << "/" << mix;
    }
    set("InputChannel/ToMix/Pan", { 5, 2 }, s(-11));
    // Input 5 is unpaired, so its pan is repeated across the two mixes only.
    EXPECT_EQ(get("InputChannel/ToMix/Pan", { 5, 3 }), -11);
    // Monitor source of a paired mix.
    model.write(kSetup, "Monitor/Source/Mix/On", { 0, 0, 2 }, u(1));
    EXPECT_EQ(model.readInt(kSetup, "Monitor/Source/Mix/On", { 0, 0, 3 }), 1);
}

// Sends to matrices: an unpaired matrix repeats only on/pre on the partner input; pairing
// matrices centres bus sources, pans input pairs by side and copies level, on and pre.
TEST_F(StereoLinkTest, PairingMatricesAndSendsToMatrices)
{
    // The matrices are still unpaired here, so the first writes show what the input pair alone
    // repeats.
    pairInputs34();
    set("InputChannel/ToMatrix/On", { 3, 0 }, u(1));
    EXPECT_EQ(get("InputChannel/ToMatrix/On", { 4, 0 }), 1) << "unpaired matrix: on repeated";
    set("InputChannel/ToMatrix/Pan", { 3, 0 }, s(10));
    EXPECT_EQ(get("InputChannel/ToMatrix/Pan", { 4, 0 }), 0) << "unpaired matrix: pan per channel";
    set("InputChannel/ToMatrix/Level", { 3, 0 }, s(-600));
    set("Mix/ToMatrix/Pan", { 2, 0 }, s(20));
    set("Mix/ToMatrix/Level", { 2, 0 }, s(-1200));
    set("Matrix/Signal/PanLink", { 0 }, u(1));

    EXPECT_EQ(set("Matrix/Signal/Relation", { 0 }, u(128)), 0x900);

    EXPECT_EQ(get("Matrix/Signal/Relation", { 1 }), 1);
    EXPECT_EQ(get("Matrix/Signal/PanLink", { 0 }), 0);
    EXPECT_EQ(cache(8, 0), 1);
    EXPECT_EQ(cache(8, 1), 2);
    struct Probe {
        const char* path;
        uint32_t channel;
        int32_t matrix0;
        int32_t matrix1;
    };
    // The channel column is the sending input or bus. Pairing overwrites the pan of 10 set above
    // on input 3 with -63. Its level of -600, set toward matrix 0 only, must end up on both inputs
    // and both matrices.
    const Probe probes[] = {
        { "InputChannel/ToMatrix/Pan", 3, -63, -63 },
        { "InputChannel/ToMatrix/Pan", 4, 63, 63 },
        { "InputChannel/ToMatrix/Pan", 5, 0, 0 }, // unpaired
        { "StInChannel/ToMatrix/Pan", 0, -63, -63 },
        { "Mix/ToMatrix/Pan", 2, 0, 0 }, // buses centred
        { "InputChannel/ToMatrix/Level", 3, -600, -600 },
        { "InputChannel/ToMatrix/Level", 4, -600, -600 },
        { "InputChannel/ToMatrix/On", 4, 1, 1 },
        { "Mix/ToMatrix/Level", 2, -1200, -1200 },
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(get(p.path, { p.channel, 0 }), p.matrix0) << p.path << " " << p.channel;
        EXPECT_EQ(get(p.path, { p.channel, 1 }), p.matrix1) << p.path << " " << p.channel;
    }

    // A send to a paired matrix goes to both matrices, and to the partner input.
    set("InputChannel/ToMatrix/Level", { 3, 1 }, s(-900));
    for (uint32_t channel : { 3u, 4u }) {
        for (uint32_t matrix : { 0u, 1u })
            EXPECT_EQ(get("InputChannel/ToMatrix/Level", { channel, matrix }), -900) << channel << "/" << matrix;
    }
    set("InputChannel/ToMatrix/Pan", { 3, 1 }, s(-5));
    // A pan written toward matrix 1 is repeated on matrix 0 for the same input, while input 4
    // keeps its own side.
    EXPECT_EQ(get("InputChannel/ToMatrix/Pan", { 3, 0 }), -5);
    EXPECT_EQ(get("InputChannel/ToMatrix/Pan", { 4, 1 }), 63) << "input pans stay per channel";

    // Unpairing from matrix 1 centres the sends to matrix 1 only.
    EXPECT_EQ(set("Matrix/Signal/Relation", { 1 }, u(0)), 0x900);
    EXPECT_EQ(get("Matrix/Signal/Relation", { 0 }), 0);
    EXPECT_EQ(get("InputChannel/ToMatrix/Pan", { 4, 1 }), 0);
    // Matrix 0 keeps its side pans; only the matrix the break was written on is centred. Breaking
    // an input pair, by contrast, leaves the stereo pans alone.
    EXPECT_EQ(get("InputChannel/ToMatrix/Pan", { 4, 0 }), 63);
}

// A channel-link switch of a bus follows its pair by the bus's relation.
TEST_F(StereoLinkTest, LinkSwitchesFollowTheBusRelation)
{
    struct Case {
        uint32_t relationOfMix3;
        bool repeatedOnMix2;
        bool reported;
    };
    // Relation 1 pairs mix 3 with mix 2, so the switch is repeated. With 0 the mix stands alone.
    // With 5 nothing is repeated either, but the value is reported on the console.
    const Case cases[] = { { 1, true, false }, { 0, false, false }, { 5, false, true } };
    uint32_t value = 0;
    for (const Case& c : cases) {
        set("Mix/Signal/Relation", { 3 }, u(c.relationOfMix3));
        set("ChannelLink/Input/ToMix/On", { 0, 4, 2 }, u(0));
        // Built anew for each case and after the setup writes, so the text checked belongs to the
        // measured write.
        DBGC::ConsoleCapture console;
        // Alternates 1, 0, 1 over the three cases, so each write changes the switch that the
        // previous case left on mix 3.
        value = 1 - value;
        EXPECT_EQ(set("ChannelLink/Input/ToMix/On", { 0, 4, 3 }, u(value)), 0x900) << c.relationOfMix3;
        EXPECT_EQ(get("ChannelLink/Input/ToMix/On", { 0, 4, 3 }), int32_t(value));
        EXPECT_EQ(get("ChannelLink/Input/ToMix/On", { 0, 4, 2 }), c.repeatedOnMix2 ? int32_t(value) : 0)
            << c.relationOfMix3;
        if (c.reported)
            EXPECT_THAT(console.text(), HasSubstr("K_DBGBRK lib/ZephraMMS/StereoLink/ZephraStLink:[3476]"));
        else
            EXPECT_THAT(console.text(), Not(HasSubstr("K_DBGBRK")));
    }
}

TEST_F(StereoLinkTest, ResyncRebuildsTheCacheFromTheModel)
{
    pairInputs34();
    // Spoils the cache both ways: input 3 loses its entry although it is paired, and mix 0 gets
    // one although it is not. Resync must restore the first and clear the second.
    model.manager().stereoLinkInfo().setRelation(0, 3, 0);
    model.manager().stereoLinkInfo().setRelation(4, 0, 1);
    EXPECT_EQ(model.manager().stereoLink()->resync(), 0);
    EXPECT_EQ(cache(0, 3), 1);
    EXPECT_EQ(cache(4, 0), 0);
}

TEST(StereoLinkDoneTest, WritingThroughTheFieldPairsInputs3And4)
{
    // Uses its own model without an observer and writes through an MMSAddress instead of the
    // model's write helper, so pairing must follow from the field write alone.
    LinkedModel model;
    MMSFUNC::MMSAddress relation(&model.fields(), kMixing, "Mixing", "InputChannel/Signal/Relation");
    // Sets index position 0, the channel, to input 3.
    ASSERT_EQ(relation.setIndex(0, 3), 0);
    ASSERT_EQ(relation.setValue(u(128), 0), 0);
    EXPECT_EQ(model.readInt(kMixing, "InputChannel/Signal/Relation", { 4 }), 1);
    EXPECT_EQ(model.readInt(kMixing, "InputChannel/ToStereo/Pan", { 4 }), 63);
}

} // namespace
