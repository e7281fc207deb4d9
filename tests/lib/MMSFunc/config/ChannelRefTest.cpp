/*
 * Checks channel references, which are pairs of kind and index: their validity, names, conversion
 * to and from the console core's channels, and the lookups of partner, members and input source.
 * The literal limits are those of a TZ8. Validity comes first, since an invalid pair constructs
 * the empty reference and the lookups then receive that. The lookup tests fill the output with a
 * stale value beforehand, so a function that leaves it untouched is caught. Partner and member
 * lookups also need the stereo link factory, which the model fixture registers and clears.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/ZephraAddressSupport.h"
#include "MMSFunc/config/mmsf_ChannelRef.h"
#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using MMSFUNC::ChannelRef;
using ZEPHRA::ZephraChInfo;

// --- validity and names --------------------------------------------------------------------

struct ValidityCase {
    uint32_t kind;
    uint32_t index;
    bool valid;
};

class ChannelRefValidityTest : public testing::TestWithParam<ValidityCase> { };

TEST_P(ChannelRefValidityTest, FollowsTheCountsOfTheMixerType)
{
    const ValidityCase& c = GetParam();
    // The free function and the constructor have to apply the same rule, so both are asked about
    // the same pair.
    EXPECT_EQ(MMSFUNC::isValidChannelRef(c.kind, c.index), c.valid);
    const ChannelRef constructed(c.kind, c.index);
    EXPECT_EQ(constructed.isValid(), c.valid);
    EXPECT_EQ(constructed.isEmpty(), !c.valid) << "an invalid pair constructs the empty reference";
}

// A TZ8 has 16 input channels in one range and no groups.
INSTANTIATE_TEST_SUITE_P(TZ8, ChannelRefValidityTest,
    testing::Values(ValidityCase { 1, 0, true }, ValidityCase { 1, 15, true }, ValidityCase { 1, 16, false },
        ValidityCase { 4, 0, false }, ValidityCase { 16, 0, true }, ValidityCase { 17, 0, true },
        ValidityCase { 18, 1, false }, ValidityCase { 21, 0, true }, ValidityCase { 21, 1, false },
        ValidityCase { 0, 0, false }, ValidityCase { 23, 0, false }, ValidityCase { 0xFFFFFFFFu, 0, false }));

// Every counted kind: the last index is valid, the count itself is not.
TEST(ChannelRefCountTest, LastIndexOfEveryKindIsValidAndTheCountIsNot)
{
    struct Limit {
        uint32_t kind;
        int32_t count;
    };
    // The counts come from the console core, so the limits follow the mixer type. Kinds 19 and 20
    // have half as many entries as there are mix and matrix channels.
    const Limit limits[] = {
        { 1, ZephraChInfo::getTotalInputChCount() },
        { 2, ZephraChInfo::getStInChCount(false) },
        { 3, ZephraChInfo::getFxRtnChCount(false) },
        { 5, ZephraChInfo::getMixChCount() },
        { 6, ZephraChInfo::getStMixChCount(false) },
        { 7, ZephraChInfo::getStereoChCount(false) },
        { 8, ZephraChInfo::getMonoChCount() },
        { 9, ZephraChInfo::getDCAChCount() },
        { 10, ZephraChInfo::getFxRtnChCount(true) },
        { 11, ZephraChInfo::getStMixChCount(true) },
        { 12, ZephraChInfo::getOmniOutCount() },
        { 13, ZephraChInfo::getSlotInputCount() },
        { 14, ZephraChInfo::getMatrixChCount() },
        { 15, ZephraChInfo::getFxBusChCount() },
        { 19, ZephraChInfo::getMixChCount() / 2 },
        { 20, ZephraChInfo::getMatrixChCount() / 2 },
        { 22, ZEPHRA::ZephraPortInfo::getDanteInputCount() },
    };
    for (const Limit& limit : limits) {
        const uint32_t count = static_cast<uint32_t>(limit.count);
        // A count of 0 has no last index, and count - 1 would wrap to 0xFFFFFFFF. The check below
        // then covers index 0, which has to be refused.
        if (count > 0) {
            EXPECT_TRUE(MMSFUNC::isValidChannelRef(limit.kind, count - 1)) << "kind " << limit.kind;
        }
        EXPECT_FALSE(MMSFUNC::isValidChannelRef(limit.kind, count)) << "kind " << limit.kind;
    }
    // Pins the mixer type. Without it, counts that were all 0 would skip the check for valid
    // indices and still pass.
    EXPECT_EQ(ZephraChInfo::getTotalInputChCount(), 16);
}

TEST(ChannelRefNameTest, NamesEveryKindOfTheTable)
{
    // Indexed by kind. An empty string marks a kind inside the table that has no name, such as 16.
    // Kind 4 is named although a TZ8 has no groups, so the name does not depend on the mixer.
    const char* const names[] = { "", "CH", "STIN", "FXRN", "GRP", "MX", "MXst", "ST", "MONO", "DCA", "FX", "InFX",
        "OUTP", "SLTI", "MTX", "FXBS", "", "", "", "", "", "DNTP", "" };
    for (uint32_t kind = 0; kind < 23; ++kind) {
        const char* name = MMSFUNC::channelKindName(kind);
        // Fatal, because building a std::string from null below would be undefined.
        ASSERT_NE(name, nullptr) << kind;
        EXPECT_EQ(std::string(name), names[kind]) << kind;
    }
    // Past the end of the table the answer is null, unlike the empty string of an unnamed kind.
    EXPECT_EQ(MMSFUNC::channelKindName(23), nullptr);
    EXPECT_EQ(ChannelRef(1, 3).kindName(), std::string("CH"));
}

TEST(ChannelRefSetTest, SetRefusesInvalidPairsAndKindZeroEmpties)
{
    ChannelRef reference(2, 1);
    // Index 16 equals the input channel count, so it is the first one refused.
    EXPECT_EQ(reference.set(1, 16), ConsoleTest::kFailed);
    EXPECT_EQ(reference, ChannelRef(2, 1)) << "a refused set changes nothing";
    EXPECT_EQ(reference.set(14, 1), 0);
    EXPECT_EQ(reference.kind(), 14u);
    EXPECT_EQ(reference.index(), 1u);
    // Kind 0 is not a valid pair, yet set accepts it as the way to empty a reference; the index 7
    // is ignored.
    EXPECT_EQ(reference.set(0, 7), 0);
    EXPECT_TRUE(reference.isEmpty());
    // The first pair differs in the index alone, the second in both parts.
    EXPECT_NE(ChannelRef(1, 2), ChannelRef(1, 3));
    EXPECT_NE(ChannelRef(1, 2), ChannelRef(2, 0));
}

// --- conversion from the console core's channels --------------------------------------------

struct ChInfoCase {
    int32_t chKind;
    int32_t number;
    // 0 does not mean that a reference was found: an invalid channel also gives 0, together with
    // the empty reference.
    int32_t result;
    uint32_t kind;
    uint32_t index;
};

class ChannelRefFromChInfoTest : public testing::TestWithParam<ChInfoCase> { };

TEST_P(ChannelRefFromChInfoTest, ConvertsKindsThatHaveAReference)
{
    const ChInfoCase& c = GetParam();
    // No row expects kind 1 with index 5, so the old content has to be replaced even when the
    // conversion fails.
    ChannelRef reference(1, 5);
    EXPECT_EQ(reference.assignChInfo(ZephraChInfo(c.chKind, c.number)), c.result);
    EXPECT_EQ(reference.kind(), c.kind);
    EXPECT_EQ(reference.index(), c.index);
}

// The channel number becomes the index unchanged, while the kind is translated: matrix channel 1
// gives kind 14, index 1.
INSTANTIATE_TEST_SUITE_P(Kinds, ChannelRefFromChInfoTest,
    testing::Values(ChInfoCase { ZephraChInfo::kInput, 15, 0, 1, 15 },
        ChInfoCase { ZephraChInfo::kStereoInput, 1, 0, 2, 1 }, ChInfoCase { ZephraChInfo::kFxReturn, 3, 0, 3, 3 },
        ChInfoCase { ZephraChInfo::kMix, 5, 0, 5, 5 }, ChInfoCase { ZephraChInfo::kStereo, 1, 0, 7, 1 },
        ChInfoCase { ZephraChInfo::kMatrix, 1, 0, 14, 1 }, ChInfoCase { ZephraChInfo::kFxBus, 1, 0, 15, 1 },
        // A DAW remote channel has no reference; an invalid channel gives the empty one quietly.
        ChInfoCase { ZephraChInfo::kDAW, 0, ConsoleTest::kFailed, 0, 0 },
        ChInfoCase { ZephraChInfo::kNone, -1, 0, 0, 0 }, ChInfoCase { -1, -1, 0, 0, 0 }));

TEST(ChannelRefFromChInfoTest, ChannelOfRefIsTheInverse)
{
    // Goes from reference to channel and back, with samples from the seven kinds that the table
    // above converts.
    for (const ChannelRef& reference : { ChannelRef(1, 0), ChannelRef(1, 15), ChannelRef(2, 1), ChannelRef(3, 2),
             ChannelRef(5, 4), ChannelRef(7, 0), ChannelRef(14, 1), ChannelRef(15, 0) }) {
        const ZephraChInfo channel = MMSFUNC::channelOfRef(reference);
        ASSERT_TRUE(channel.isValid()) << reference.kind() << "/" << reference.index();
        EXPECT_EQ(ChannelRef(channel), reference);
    }
    // Kind 16, index 0 is a valid reference, but it has no channel behind it, so the result is an
    // invalid channel.
    EXPECT_FALSE(MMSFUNC::channelOfRef(ChannelRef(16, 0)).isValid()) << "categories are no channels";
}

// --- the model: partners, members, input sources --------------------------------------------

class ChannelModelTest : public testing::Test {
protected:
    // The partner lookup gets its links through this factory, so it has to be registered before a
    // test body runs.
    void SetUp() override { MMSFUNC::setStereoLinkControlFactory(&ConsoleTest::makePairLinks); }
    void TearDown() override { MMSFUNC::setStereoLinkControlFactory(nullptr); }

    // Writes a patch value into one channel of the given path, for the input source lookup to read
    // back.
    void patch(const char* path, int32_t channel, int32_t patchKind, int32_t number)
    {
        MMSFUNC::MMSAddress address(&m_fields, 0, nullptr, path);
        // A fatal failure here leaves this helper but not the test that called it, so the caller
        // carries on after the failure is recorded.
        ASSERT_EQ(address.setIndex(0, channel), 0) << path;
        address.setUserLevelExempt();
        // The patch kind and number are packed into one id, and that id is what the field stores.
        const ZEPHRA::PatchValue value(0, patchKind, 0, 0, number);
        ASSERT_EQ(address.setValue(KVariant(value.toId()), 0), 0) << path;
    }

    ConsoleTest::ShippedFields m_fields { 0 };
};

TEST_F(ChannelModelTest, PartnerComesFromTheLinkControl)
{
    // Starts as a reference that no lookup below should return.
    ChannelRef partner(9, 0);
    // The lookup works in both directions: input 2 gives 3 here, and mix 1 gives 0 below.
    EXPECT_EQ(MMSFUNC::channelLinkPartner(&m_fields, partner, ChannelRef(1, 2)), 0);
    EXPECT_EQ(partner, ChannelRef(1, 3));
    EXPECT_EQ(MMSFUNC::channelLinkPartner(&m_fields, partner, ChannelRef(5, 1)), 0);
    EXPECT_EQ(partner, ChannelRef(5, 0));
    EXPECT_EQ(MMSFUNC::channelLinkPartner(&m_fields, partner, ChannelRef(1, 4)), 0);
    EXPECT_TRUE(partner.isEmpty()) << "an unlinked channel has no partner";
    // The lookup before left the partner empty, so it is filled again to show that a failing call
    // clears it too.
    partner = ChannelRef(1, 1);
    // Input 16 is out of range and constructs the empty reference. That is an error, unlike a
    // valid channel without a partner, which returns 0.
    EXPECT_EQ(MMSFUNC::channelLinkPartner(&m_fields, partner, ChannelRef(1, 16)), ConsoleTest::kFailed);
    EXPECT_TRUE(partner.isEmpty());

    // Input 2 had a partner above. Without the factory the same call still succeeds but finds
    // none.
    MMSFUNC::setStereoLinkControlFactory(nullptr);
    EXPECT_EQ(MMSFUNC::channelLinkPartner(&m_fields, partner, ChannelRef(1, 2)), 0);
    EXPECT_TRUE(partner.isEmpty()) << "without the parameter links nothing is linked";
}

TEST_F(ChannelModelTest, MembersAreTheReferenceAndItsPartner)
{
    std::vector<ChannelRef> members { ChannelRef(2, 0) };
    EXPECT_EQ(MMSFUNC::channelMembers(&m_fields, members, ChannelRef(1, 3)), 0);
    // The requested channel comes first and its partner second; the list is not sorted, so asking
    // for 3 gives 3 and then 2.
    EXPECT_EQ(members, (std::vector<ChannelRef> { ChannelRef(1, 3), ChannelRef(1, 2) }));
    EXPECT_EQ(MMSFUNC::channelMembers(&m_fields, members, ChannelRef(14, 1)), 0);
    EXPECT_EQ(members, (std::vector<ChannelRef> { ChannelRef(14, 1) }));
    // ChannelRef(4, 0) is already empty when passed. The call fails and also clears the members
    // left from the call before.
    EXPECT_EQ(MMSFUNC::channelMembers(&m_fields, members, ChannelRef(4, 0)), ConsoleTest::kFailed)
        << "no groups on this console";
    EXPECT_TRUE(members.empty());
}

TEST_F(ChannelModelTest, InputSourceFollowsThePatchKind)
{
    struct Case {
        const char* path;
        uint32_t kind;
        int32_t patchKind;
        // Numbers a source, not a channel: the kinds are held in the same type, but 3 here stands
        // for a USB input and not an FX return.
        uint32_t sourceKind; // 0: no source
    };
    // The cases run in order on the same fields, and later rows overwrite the patch that earlier
    // rows stored for channel 1.
    const Case cases[] = {
        { "InputChannel/Patch/Source", 1, ZEPHRA::PatchValue::kBuiltInInput, 1 },
        { "InputChannel/Patch/Source", 1, ZEPHRA::PatchValue::kUSBInput, 3 },
        { "StInChannel/Patch/Source", 2, ZEPHRA::PatchValue::kPlayback, 4 },
        { "FxRtnChannel/Patch/Source", 3, ZEPHRA::PatchValue::kDanteInput, 6 },
        { "InputChannel/Patch/Source", 1, ZEPHRA::PatchValue::kMix, 0 },
    };
    for (const Case& c : cases) {
        // Channel 1 is patched to number 7, so the index check can tell the patch number from the
        // channel index.
        patch(c.path, 1, c.patchKind, 7);
        ChannelRef source(1, 1);
        // A patch kind that is no input source, such as a mix, still returns 0; the empty source
        // is the answer.
        EXPECT_EQ(MMSFUNC::channelInputSource(&m_fields, source, ChannelRef(c.kind, 1)), 0) << c.path;
        // Kind and index are checked apart. Comparing with ChannelRef(4, 7) would not work, since
        // a TZ8 has no groups and the pair would construct the empty reference.
        EXPECT_EQ(source.kind(), c.sourceKind) << c.path << " patch kind " << c.patchKind;
        EXPECT_EQ(source.index(), c.sourceKind != 0 ? 7u : 0u);
        EXPECT_EQ(source.isInputSourceKind(), c.sourceKind != 0);
    }
    ChannelRef source(1, 1);
    // A mix channel is a valid reference but not one with an input source, so this is a failure
    // and not an empty answer.
    EXPECT_EQ(MMSFUNC::channelInputSource(&m_fields, source, ChannelRef(5, 0)), ConsoleTest::kFailed);
    EXPECT_TRUE(source.isEmpty());
    EXPECT_EQ(MMSFUNC::channelInputSource(&m_fields, source, ChannelRef(1, 16)), ConsoleTest::kFailed);
    EXPECT_EQ(MMSFUNC::channelInputSource(nullptr, source, ChannelRef(1, 0)), ConsoleTest::kFailed)
        << "a read that cannot be made fails";
}

TEST(OtherFamilyInputSourceTest, SelectValueChoosesTheSource)
{
    struct Case {
        ChannelRef reference;
        int32_t select;
        uint32_t kind;
    };
    // The source kind is the channel kind plus twice the select value: input with select 2 gives 1
    // + 4 = 5, stereo input with select 1 gives 2 + 2 = 4. Inputs accept 0 to 2 and stereo inputs
    // 0 to 1; other values give no source.
    const Case cases[] = {
        { ChannelRef(1, 4), 0, 1 },
        { ChannelRef(1, 4), 1, 3 },
        { ChannelRef(1, 4), 2, 5 },
        { ChannelRef(1, 4), 3, 0 },
        { ChannelRef(1, 4), -1, 0 },
        { ChannelRef(2, 1), 0, 2 },
        { ChannelRef(2, 1), 1, 4 },
        { ChannelRef(2, 1), 2, 0 },
        { ChannelRef(3, 1), 0, 0 },
        { ChannelRef(1, 16), 0, 0 },
    };
    for (const Case& c : cases) {
        ChannelRef source(1, 9);
        // Returns no result code, so an unsupported kind or select value shows as an emptied
        // source.
        MMSFUNC::otherFamilyInputSource(source, c.select, c.reference);
        EXPECT_EQ(source.kind(), c.kind) << c.reference.kind() << "/" << c.reference.index() << " select " << c.select;
        // The index is that of the channel itself; no patch is read, unlike in channelInputSource.
        EXPECT_EQ(source.index(), c.kind != 0 ? c.reference.index() : 0u);
    }
}

TEST(UndoPathTest, NamesTheThreeUndoFolders)
{
    EXPECT_STREQ(MMSFUNC::undoPath(1), "../storeUndo");
    EXPECT_STREQ(MMSFUNC::undoPath(2), "../removeUndo");
    EXPECT_STREQ(MMSFUNC::undoPath(3), "../copyUndo");
    // Numbers on either side of the range give an empty string and not null; EXPECT_STREQ tells
    // the two apart.
    EXPECT_STREQ(MMSFUNC::undoPath(0), "");
    EXPECT_STREQ(MMSFUNC::undoPath(4), "");
}

} // namespace
