/*
 * Checks how channel presets are captured from running fields and recalled onto other channels.
 * capture() fills a list of records, the requested channel first and its linked partner second,
 * and recall() writes them, or one named module of them, to a target. Both work on the same live
 * fields, so a test sets up the source, captures, then changes the fields so that the effect of
 * the recall shows. The records stay until the next capture() or clear(). A separate table covers
 * which kinds accept which modules.
 */
#include "ConsoleTestSupport.h"
#include "RecallTestScene.h"
#include "lib/MMSFunc/support/FrontEndTestBindings.h"

#include "MMSFunc/config/mmsf_ChLibraryContentsImplForPZ.h"
#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_RecallSafe.h"
#include "ZephraCore/PatchValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MMSFUNC::ChannelRef;
using MMSFUNC::ChLibraryContentsImplForPZ;
using MMSFUNC::LibraryItemChannelRecord;
using RecallTest::readInteger;
using RecallTest::readText;
using RecallTest::writeInteger;

// These numbers select a field and have to agree everywhere: in the ShippedFields list, in
// facade() and as the second argument of MMSAddress.
constexpr int32_t kMixing = 0;
constexpr int32_t kProcessing = 1;
constexpr int32_t kFx = 2;
constexpr int32_t kSetup = 3;
constexpr int32_t kFailed = ConsoleTest::kFailed;

// One row asks whether a preset stored from kind "record" may be recalled onto kind "target" for
// the given module. The relation has a direction, so the two codes cannot be swapped.
struct CompatibilityCase {
    const char* target;
    const char* record;
    const char* module;
    bool compatible;
};

class ModuleCompatibilityTest : public testing::TestWithParam<CompatibilityCase> { };

TEST_P(ModuleCompatibilityTest, FollowsTheKindTable)
{
    const CompatibilityCase& row = GetParam();
    LibraryItemChannelRecord record;
    // Record and target use different elements, 0 and 1, so an accepted row cannot depend on both
    // being the same channel.
    record.channel = ChLibraryContentsImplForPZ::kindOfCode(row.record, 0);
    const ChannelRef target = ChLibraryContentsImplForPZ::kindOfCode(row.target, 1);
    EXPECT_EQ(ChLibraryContentsImplForPZ::isCompatible(target, record, row.module), row.compatible)
        << row.target << " <- " << row.record << " " << row.module;
}

// Equal kinds are not enough: CH takes "ALL" from CH but neither "GEQ" nor "PAN". Different kinds
// may share single modules only: MX refuses "ALL" from ST but accepts its "GEQ".
INSTANTIATE_TEST_SUITE_P(Table, ModuleCompatibilityTest,
    testing::Values(CompatibilityCase { "CH", "CH", "ALL", true }, CompatibilityCase { "CH", "CH", "GEQ", false },
        CompatibilityCase { "CH", "STIN", "GATE", true }, CompatibilityCase { "CH", "FXRN", "EQ", false },
        CompatibilityCase { "STIN", "CH", "COMP", true }, CompatibilityCase { "STIN", "CH", "EQ", false },
        CompatibilityCase { "FXRN", "STIN", "ALL", true }, CompatibilityCase { "MX", "MX", "GEQ", true },
        CompatibilityCase { "MX", "ST", "ALL", false }, CompatibilityCase { "MX", "ST", "GEQ", true },
        CompatibilityCase { "MX", "MTX", "GEQ", false }, CompatibilityCase { "ST", "MTX", "COMP", true },
        CompatibilityCase { "MTX", "MTX", "GEQ", false }, CompatibilityCase { "MTX", "ST", "EQ", true },
        CompatibilityCase { "FXBS", "FXBS", "FX", true }, CompatibilityCase { "FXBS", "FXBS", "EQ", false },
        CompatibilityCase { "FX", "FX", "DELAY", true }, CompatibilityCase { "FX", "FXBS", "FX", false },
        CompatibilityCase { "CH", "MX", "EQ", false }, CompatibilityCase { "CH", "CH", "PAN", false }),
    [](const testing::TestParamInfo<CompatibilityCase>& info) {
        // Gives names such as CH_STIN_GATE. GoogleTest needs them unique and made of letters,
        // digits and underscores, so a row must not be repeated and codes must not contain other
        // characters.
        return std::string(info.param.target) + "_" + info.param.record + "_" + info.param.module;
    });

TEST(ChannelKindTest, CodesRootsAndIndexes)
{
    // A ChannelRef is a kind number and a zero-based element: "MTX" is kind 14, so element 1 gives
    // (14, 1).
    EXPECT_EQ(ChLibraryContentsImplForPZ::kindOfCode("MTX", 1), ChannelRef(14, 1));
    EXPECT_STREQ(ChLibraryContentsImplForPZ::kindRoot(ChannelRef(3, 2)), "FxRtnChannel");
    EXPECT_STREQ(ChLibraryContentsImplForPZ::kindRoot(ChannelRef(15, 0)), "FxBus");
    EXPECT_EQ(ChLibraryContentsImplForPZ::kindNumberOfCode("MXst"), 6u);
    // Zero serves as "no such kind", so it must not be used as the number of a real one.
    EXPECT_EQ(ChLibraryContentsImplForPZ::kindNumberOfCode("DNTP"), 0u) << "not a channel preset kind";
    EXPECT_TRUE(ChLibraryContentsImplForPZ::kindOfCode("CH", 16).isEmpty()) << "beyond the input count";
    // Codes are case-sensitive: "ch" gives an empty reference and not an input channel.
    EXPECT_TRUE(ChLibraryContentsImplForPZ::kindOfCode("ch", 0).isEmpty());
    // Callers have to expect null here: an empty reference has no root path.
    EXPECT_EQ(ChLibraryContentsImplForPZ::kindRoot(ChannelRef()), nullptr);
}

// Captures and recalls on running fields of the shipped definitions; input channels 2/3 and
// mixes 0/1 are linked pairs.
class ChLibraryContentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The factory is a global hook. It provides the linked pairs that capture and recall ask
        // for in these tests.
        MMSFUNC::setStereoLinkControlFactory(&ConsoleTest::makePairLinks);
        contents.setCollection(&fields);
    }
    // Resets the global hook, so tests that run later in the same process do not inherit these
    // links.
    void TearDown() override { MMSFUNC::setStereoLinkControlFactory(nullptr); }

    MMS::IField* field(int32_t index) { return fields.facade(index); }

    // Patches an input channel to a source. The field stores the packed id of a PatchValue, so
    // kind and number are combined first and written as one value.
    void patchInput(int32_t channel, int32_t patchKind, int32_t number)
    {
        const ZEPHRA::PatchValue value(0, patchKind, 0, 0, number);
        RecallTest::writeValue(field(kMixing), "InputChannel/Patch/Source", { channel }, KVariant(value.toId()));
    }

    // Declared before contents, which works on this collection, so contents is destroyed first.
    ConsoleTest::ShippedFields fields { kMixing, kProcessing, kFx, kSetup };
    ChLibraryContentsImplForPZ contents;
};

TEST_F(ChLibraryContentsTest, CaptureTakesThePartnerAndThePatchedPort)
{
    patchInput(3, ZEPHRA::PatchValue::kBuiltInInput, 5);
    patchInput(2, ZEPHRA::PatchValue::kUSBInput, 1);
    // Channel 3 is requested, and its partner 2 is taken along because the pair is linked.
    ASSERT_EQ(contents.capture("name", "CH", 3, false), 0);
    ASSERT_EQ(contents.channelRefs().size(), 2u);
    // The requested channel comes first and the partner second, even though the partner has the
    // lower number: records are 3, then 2.
    EXPECT_EQ(contents.channelRefs()[1], ChannelRef(1, 2));
    const auto& records = contents.records();
    EXPECT_EQ(records[0].hasMixing, 1);
    // Only a channel patched to a built-in port brings processing data along; its USB-fed partner
    // below has none.
    EXPECT_EQ(records[0].hasProcessing, 1) << "built-in port 5";
    EXPECT_EQ(records[0].hasFx, 0);
    EXPECT_EQ(records[1].hasProcessing, 0) << "a USB source has no port";

    ASSERT_EQ(contents.capture(nullptr, "MX", 4, false), 0);
    // A new capture replaces the old records: two from the linked pair before, one from the
    // unlinked mix now.
    ASSERT_EQ(contents.records().size(), 1u);
    EXPECT_EQ(contents.records()[0].hasProcessing, 0);
    EXPECT_EQ(contents.capture(nullptr, "CH", 16, false), kFailed);
    EXPECT_EQ(contents.capture(nullptr, "DNTP", 0, false), kFailed);
}

TEST_F(ChLibraryContentsTest, EffectNamesAreCutOnACharacterBoundary)
{
    // 22 ASCII bytes and a 3-byte character: the character would end at byte 25.
    const std::string name = std::string(22, 'a') + "\xE2\x82\xAC" + "tail";
    // The name has 22 + 3 + 4 = 29 bytes. Cutting at 24 would split the 3-byte character, so it is
    // dropped whole and 22 bytes remain.
    ASSERT_EQ(contents.capture(name.c_str(), "FXBS", 1, false), 0);
    // Read from the live field: for an effect kind, capture() itself writes the preset name into
    // the rack.
    EXPECT_EQ(readText(field(kFx), "FX/Param/LibraryName", { 1 }), std::string(22, 'a'));
    EXPECT_EQ(contents.records()[0].hasFx, 1);
    // The counterpart at the limit: 21 + 3 = 24 bytes fit exactly, so the character has to
    // survive.
    ASSERT_EQ(contents.capture(std::string(21, 'b').append("\xE2\x82\xAC").c_str(), "FXBS", 1, false), 0);
    EXPECT_EQ(readText(field(kFx), "FX/Param/LibraryName", { 1 }), std::string(21, 'b') + "\xE2\x82\xAC");
    // A recall with "ALL" renames the rack after the preset's title.
    EXPECT_GE(contents.recall("Hall", "FXBS", 1, "ALL", nullptr, 0), 0);
    EXPECT_EQ(readText(field(kFx), "FX/Param/LibraryName", { 1 }), "Hall");
}

TEST_F(ChLibraryContentsTest, ModuleRecallKeepsTheKeyInAndRefusesOtherKinds)
{
    // Channel 3 gets a threshold and key-in of its own, so the recall onto it can show which of
    // the two is replaced.
    writeInteger(field(kMixing), "InputChannel/Gate/Bank/Gate/Threshold", { 3 }, -2000);
    writeInteger(field(kMixing), "InputChannel/Gate/KeyIn/Source", { 3 }, 77);
    ASSERT_EQ(contents.capture(nullptr, "CH", 4, false), 0);
    writeInteger(field(kMixing), "InputChannel/Gate/Bank/Gate/Threshold", { 4 }, -3000);
    // The key-in stored in the preset is 12. It must not turn up on either target below.
    writeInteger(field(kMixing), "InputChannel/Gate/KeyIn/Source", { 4 }, 12);
    // The target has its EQ off while the stored channel has it on, so a recall that should be
    // refused would be visible.
    writeInteger(field(kMixing), "StInChannel/PEQ/On", { 0 }, 0);
    writeInteger(field(kMixing), "InputChannel/PEQ/On", { 4 }, 1);
    // Replaces the records of the first capture, so the recalls below carry the threshold -3000.
    ASSERT_EQ(contents.capture(nullptr, "CH", 4, false), 0);

    EXPECT_EQ(contents.recall("t", "STIN", 0, "EQ", nullptr, 0), kFailed);
    // A refused recall must leave the target as it was, not just return an error.
    EXPECT_EQ(readInteger(field(kMixing), "StInChannel/PEQ/On", { 0 }), 0);
    // Gate is a module that a stereo input accepts from an input channel. Success is any result
    // that is not negative, hence the comparison with GE.
    EXPECT_GE(contents.recall("t", "STIN", 0, "GATE", nullptr, 0), 0);
    EXPECT_EQ(readInteger(field(kMixing), "StInChannel/Gate/Bank/Gate/Threshold", { 0 }), -3000);
    EXPECT_EQ(readInteger(field(kMixing), "StInChannel/Gate/KeyIn/Source", { 0 }), 0);
    // Onto an input channel with its own key-in.
    EXPECT_GE(contents.recall("t", "CH", 3, "GATE", nullptr, 0), 0);
    // The threshold changes from -2000 to -3000 while the key-in keeps its 77: the gate's settings
    // travel and its key source stays with the target.
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/Gate/Bank/Gate/Threshold", { 3 }), -3000);
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/Gate/KeyIn/Source", { 3 }), 77);
    // "DELAY" and "PAN" are refused for an input channel even when the preset has the same kind,
    // and "XX" fails because it names no kind.
    EXPECT_EQ(contents.recall("t", "CH", 3, "DELAY", nullptr, 0), kFailed);
    EXPECT_EQ(contents.recall("t", "CH", 3, "PAN", nullptr, 0), kFailed);
    EXPECT_EQ(contents.recall("t", "XX", 3, "ALL", nullptr, 0), kFailed);
}

TEST_F(ChLibraryContentsTest, MonoPresetSpreadsOverALinkedPair)
{
    writeInteger(field(kMixing), "InputChannel/PEQ/On", { 7 }, 1);
    // A pan other than centre, so the check below can tell the pair's hard left and right from a
    // copied value.
    writeInteger(field(kMixing), "InputChannel/ToMix/Pan", { 7, 1 }, 20);
    ASSERT_EQ(contents.capture(nullptr, "CH", 7, false), 0);
    // Both channels start with different offsets, so reading 0 on each shows that the recall
    // reached the partner as well as the target.
    writeInteger(field(kMixing), "InputChannel/Delay/TimeOffset", { 2 }, 100);
    writeInteger(field(kMixing), "InputChannel/Delay/TimeOffset", { 3 }, 200);
    EXPECT_GE(contents.recall("t", "CH", 3, "ALL", nullptr, 0), 0);
    for (int32_t channel : { 2, 3 }) {
        EXPECT_EQ(readInteger(field(kMixing), "InputChannel/PEQ/On", { channel }), 1) << channel;
        EXPECT_EQ(readInteger(field(kMixing), "InputChannel/Delay/TimeOffset", { channel }), 0) << channel;
    }
    // The stored pan of 20 is not copied. The lower channel of the pair goes to -63 and the upper
    // one to 63, so the mono preset is spread left and right.
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/ToMix/Pan", { 2, 1 }), -63);
    // Uses another mix, 5, to show that the spreading is not limited to the send that was edited.
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/ToMix/Pan", { 3, 5 }), 63);
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/ToStereo/Pan", { 2 }), -63);
    // Relation is set per side as well: 128 on channel 2 and 1 on channel 3.
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/Signal/Relation", { 2 }), 128);
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/Signal/Relation", { 3 }), 1);
}

TEST_F(ChLibraryContentsTest, PairPresetFoldsOntoOneChannel)
{
    writeInteger(field(kMixing), "InputChannel/PEQ/On", { 3 }, 1);
    writeInteger(field(kMixing), "InputChannel/ToMix/Pan", { 3, 0 }, 63);
    // Stores two records, channel 3 first and its partner 2 second. Only channel 3 had its EQ
    // switched on.
    ASSERT_EQ(contents.capture(nullptr, "CH", 3, false), 0);
    // Starts at 1 so that the 0 read below must come from the recall.
    writeInteger(field(kMixing), "InputChannel/Signal/Relation", { 9 }, 1);
    // Channel 9 has no partner, so only one of the two records can be used on it.
    EXPECT_GE(contents.recall("t", "CH", 9, "ALL", nullptr, 0), 0);
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/PEQ/On", { 9 }), 1) << "the first stored channel";
    // The hard right pan of 63 belonged to the pair; on a single channel it becomes 0, the centre.
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/ToMix/Pan", { 9, 0 }), 0);
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/Signal/Relation", { 9 }), 0);
}

TEST_F(ChLibraryContentsTest, MixPresetsOntoAMixPair)
{
    writeInteger(field(kMixing), "Mix/GEQ/On", { 4 }, 1);
    writeInteger(field(kMixing), "Mix/ToMatrix/Pan", { 4, 0 }, 30);
    ASSERT_EQ(contents.capture(nullptr, "MX", 4, false), 0);
    // Mix 1 is the upper half of the pair 0/1, so "ALL" from one stored mix has to reach both.
    EXPECT_GE(contents.recall("t", "MX", 1, "ALL", nullptr, 0), 0);
    for (int32_t mix : { 0, 1 }) {
        EXPECT_EQ(readInteger(field(kMixing), "Mix/GEQ/On", { mix }), 1) << mix;
        // Unlike input pairs, which spread to -63 and 63, a mix pair gets 0 on both sides; the
        // stored 30 is not used.
        EXPECT_EQ(readInteger(field(kMixing), "Mix/ToMatrix/Pan", { mix, 0 }), 0) << "mix pairs stay centred";
    }
    // "GEQ" onto a pair whose graphic EQs are not linked: the target alone.
    writeInteger(field(kMixing), "Mix/GEQ/On", { 0 }, 0);
    writeInteger(field(kMixing), "Mix/GEQ/On", { 1 }, 0);
    // LRLink is cleared on the recall target only. It decides for "GEQ" whether the partner
    // follows, although the two mixes themselves remain linked.
    writeInteger(field(kMixing), "Mix/GEQ/LRLink", { 1 }, 0);
    EXPECT_GE(contents.recall("t", "MX", 1, "GEQ", nullptr, 0), 0);
    EXPECT_EQ(readInteger(field(kMixing), "Mix/GEQ/On", { 1 }), 1);
    EXPECT_EQ(readInteger(field(kMixing), "Mix/GEQ/On", { 0 }), 0);
}

TEST_F(ChLibraryContentsTest, RecallSafeHoldsForAllOnly)
{
    writeInteger(field(kMixing), "InputChannel/PEQ/On", { 5 }, 1);
    ASSERT_EQ(contents.capture(nullptr, "CH", 5, false), 0);
    writeInteger(field(kMixing), "InputChannel/PEQ/On", { 5 }, 0);

    MMSFUNC::AbstractFilter marks;
    ASSERT_EQ(marks.initialize(&fields, kMixing, false), 0);
    MMSFUNC::MMSAddress peq(&fields, kMixing, nullptr, "InputChannel/PEQ/On");
    // Wildcards make the mark cover the EQ switch of all input channels, so it applies to channel
    // 5 without naming it.
    ASSERT_EQ(peq.setAllWildcards(), 0);
    ASSERT_EQ(marks.select(peq), 0);
    testing::NiceMock<FrontEndTest::MockSceneFilterImpl> implementation;
    // ON_CALL sets answers without requiring a call, and NiceMock keeps calls that have no set
    // answer from printing warnings.
    ON_CALL(implementation, isActive()).WillByDefault(testing::Return(true));
    // Returns a reference to the local marks, which therefore have to outlive recallSafe; the
    // order of declaration ensures it.
    ON_CALL(implementation, filter(testing::_)).WillByDefault(testing::ReturnRef(marks));
    MMSFUNC::RecallSafe recallSafe;
    ASSERT_EQ(recallSafe.attach(&implementation), 0);

    // The preset holds 1 and the live value is 0. The marked switch is protected, so it remains 0
    // although the recall succeeds.
    EXPECT_GE(contents.recall("t", "CH", 5, "ALL", &recallSafe, 0), 0);
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/PEQ/On", { 5 }), 0);
    // The same recallSafe is passed, but a recall of a single module does not heed it, so the
    // stored 1 is written.
    EXPECT_GE(contents.recall("t", "CH", 5, "EQ", &recallSafe, 0), 0);
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/PEQ/On", { 5 }), 1);
}

TEST_F(ChLibraryContentsTest, CaptureWithDefaultsResetsTheChannelAndItsPort)
{
    patchInput(6, ZEPHRA::PatchValue::kBuiltInInput, 6);
    writeInteger(field(kMixing), "InputChannel/PEQ/On", { 6 }, 1);
    writeInteger(field(kProcessing), "BuiltIn/InputPort/HeadAmp/Gain", { 0, 6 }, 3000);
    // The last argument asks for defaults: the records then hold default values and not the live
    // ones set above.
    ASSERT_EQ(contents.capture(nullptr, "CH", 6, true), 0);
    ASSERT_EQ(contents.records()[0].hasProcessing, 1);
    MMSFUNC::MMSAddress gain(&fields, kProcessing, nullptr, "BuiltIn/InputPort/HeadAmp/Gain");
    // The gain path has two indexes, and the second is the port: { 0, 6 } is the element that was
    // set to 3000.
    ASSERT_EQ(gain.setIndex(1, 6), 0);
    // Compared with the definition's own default and not a fixed number, so a changed definition
    // does not break the test.
    EXPECT_EQ(contents.records()[0].processing.value(gain).toInt(), gain.defaultValue().toInt());
    // Capturing defaults is only half of a reset; this recall writes them to the live channel and
    // turns the EQ from 1 to 0.
    EXPECT_GE(contents.recall("t", "CH", 6, "ALL", nullptr, 0), 0);
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/PEQ/On", { 6 }), 0);
    // After clear() there is nothing to write, so a recall has to fail and not succeed without
    // effect.
    EXPECT_EQ(contents.clear(), 0);
    EXPECT_TRUE(contents.records().empty());
    EXPECT_EQ(contents.recall("t", "CH", 6, "ALL", nullptr, 0), kFailed) << "no records";
}

} // namespace
