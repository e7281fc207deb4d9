/*
 * Drives the link control over a "Mixing" field and checks pairing, pairing queries, link
 * switches, rights and the count of graphic EQ bands still free. The model has no link nodes, so a
 * test sees just the control's own writes and supplies by hand whatever a node would have added.
 * Rights are refused through an object installed globally for one scope. The last test reaches the
 * pairs from the other end, through the storage code's channel references, which need the links to
 * be installed first.
 */
#include "LinkTestSupport.h"

#include "MMSFunc/config/ZephraAddressSupport.h"
#include "MMSFunc/config/mmsf_ChannelRef.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraMMS/ZephraLinkRights.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <gtest/gtest.h>

#include <set>

using namespace LinkTest;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraMMSLinkControl;

namespace {

constexpr int32_t kFailed = ConsoleTest::kFailed;
// Differs from kFailed, so a test can tell a missing right from a request that is impossible
// anyway. The cast turns the unsigned literal into the negative result code.
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000Eu);
constexpr int32_t kDelay = ZephraMMSLinkControl::kModuleDelay;
constexpr int32_t kGEQ = ZephraMMSLinkControl::kModuleGEQ;

ZephraChInfo input(int32_t n)
{
    return ZephraChInfo(ZephraChInfo::kInput, n);
}

ZephraChInfo mix(int32_t n)
{
    return ZephraChInfo(ZephraChInfo::kMix, n);
}

// Refuses the listed global rights and channel right classes.
class RefusingRights : public ZEPHRA::IZephraLinkRights {
public:
    // Whatever is not listed stays permitted.
    RefusingRights(std::set<int32_t> rights, std::set<int32_t> classes)
        : m_rights(std::move(rights))
        , m_classes(std::move(classes))
    {
        // The object takes effect as soon as it is built. Two must not overlap, since the
        // destructor installs nullptr and does not bring back an earlier one.
        ZEPHRA::setLinkRights(this);
    }
    ~RefusingRights() override { ZEPHRA::setLinkRights(nullptr); }
    bool isPermitted(int32_t right) override { return m_rights.count(right) == 0; }
    // The channel is ignored, so a listed class is refused for all channels alike.
    bool isChPermitted(const ZephraChInfo&, int32_t rightClass) override { return m_classes.count(rightClass) == 0; }

private:
    std::set<int32_t> m_rights;
    std::set<int32_t> m_classes;
};

// The link control over the "Mixing" field, here without the link nodes: every write it makes
// shows as it is.
class LinkControlTest : public testing::Test {
protected:
    // EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    LinkControlTest() { EXPECT_EQ(control.initialize(&model.fields()), 0); }

    int32_t relation(int32_t n) { return model.readInt(kMixing, "InputChannel/Signal/Relation", { uint32_t(n) }); }
    // Writes both halves of the pair, 128 on the left channel and 1 on the right, since no node is
    // there to add the second. A failing ASSERT leaves this helper but not the calling test.
    void pairInputs(int32_t left)
    {
        ASSERT_EQ(model.write(kMixing, "InputChannel/Signal/Relation", { uint32_t(left) }, u(128)), 0x100);
        ASSERT_EQ(model.write(kMixing, "InputChannel/Signal/Relation", { uint32_t(left + 1) }, u(1)), 0x100);
    }

    // Declared before the control, which works on its fields: members are built in this order and
    // destroyed in reverse.
    LinkedModel model { false };
    ZephraMMSLinkControl control;
    ConsoleTest::WarningRecorder warnings;
};

TEST_F(LinkControlTest, LinkStereoWritesTheFirstChannelsRelation)
{
    EXPECT_EQ(control.linkStereo(input(2), input(3)), 0);
    EXPECT_EQ(relation(2), 128);
    EXPECT_EQ(relation(3), 0) << "the stereo-link node pairs the second channel";
    // The first argument is the channel that gets written. Its value depends on the side its
    // partner is on: 128 when the partner follows, 1 when it comes before.
    EXPECT_EQ(control.linkStereo(input(3), input(2)), 0);
    EXPECT_EQ(relation(3), 1);

    // Mix 1 belongs with mix 0. The two calls after it fail because the inputs are not adjacent
    // and because the kinds differ.
    EXPECT_EQ(control.linkStereo(mix(1), mix(2)), kFailed) << "not an odd/even pair";
    EXPECT_EQ(control.linkStereo(input(2), input(4)), kFailed);
    EXPECT_EQ(control.linkStereo(input(2), mix(3)), kFailed);
    EXPECT_EQ(
        control.linkStereo(ZephraChInfo(ZephraChInfo::kStereoInput, 0), ZephraChInfo(ZephraChInfo::kStereoInput, 1)),
        kRefused)
        << "no right covers pairing stereo inputs";
    EXPECT_EQ(control.linkStereo(mix(2), mix(3)), 0);
    EXPECT_EQ(model.readInt(kMixing, "Mix/Signal/Relation", { 2 }), 128);
}

TEST_F(LinkControlTest, LinkStereoBreaksTheOldPairsFirst)
{
    pairInputs(2);
    pairInputs(4);
    // Takes one channel out of each pair, so inputs 2 and 5 are left without a partner and must go
    // back to 0. Input 4 is not checked, as its half is not the control's to write.
    EXPECT_EQ(control.linkStereo(input(3), input(4)), 0);
    EXPECT_EQ(relation(2), 0);
    EXPECT_EQ(relation(5), 0);
    EXPECT_EQ(relation(3), 128);
}

TEST_F(LinkControlTest, PairingQueriesReadTheRelations)
{
    pairInputs(6);
    struct Case {
        ZephraChInfo channel;
        bool linked;
        int32_t partner;
    };
    // Inputs may pair to either side, so an unpaired one has no partner to name and gives -1.
    // Mixes and matrices name their odd/even neighbour even while unpaired. Stereo inputs, effect
    // returns and both stereo buses count as linked without any relation, and the monitor is
    // linked but has no partner index.
    const Case cases[] = {
        { input(6), true, 7 },
        { input(7), true, 6 },
        { input(8), false, -1 },
        { mix(3), false, 2 }, // the neighbour even while unpaired
        { ZephraChInfo(ZephraChInfo::kStereoInput, 1), true, 0 },
        { ZephraChInfo(ZephraChInfo::kFxReturn, 2), true, 3 },
        { ZephraChInfo(ZephraChInfo::kStereoMix, 0), true, 1 },
        { ZephraChInfo(ZephraChInfo::kMonitor, 0), true, -1 },
        { ZephraChInfo(ZephraChInfo::kStereo, 0), true, 1 },
        { ZephraChInfo(ZephraChInfo::kMatrix, 1), false, 0 },
        { ZephraChInfo(ZephraChInfo::kDCA, 1), false, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(control.isLinked(c.channel), c.linked) << c.channel.getName(4);
        EXPECT_EQ(control.getPartnerIndex(c.channel), c.partner) << c.channel.getName(4);
    }
    ZephraChInfo partner;
    ASSERT_EQ(control.getPartner(input(7), partner), 0);
    EXPECT_EQ(partner, input(6));
    // The variable still holds input 6 from the call before, so the kNone below shows that a
    // failing call resets it.
    EXPECT_EQ(control.getPartner(input(8), partner), kFailed);
    EXPECT_EQ(partner.getKind(), ZephraChInfo::kNone) << "cleared";
}

TEST_F(LinkControlTest, LinkSwitchesNeedALinkedChannelAndTheRight)
{
    EXPECT_EQ(control.turnLinkSwitchOn(input(2), kDelay), kFailed) << "not linked";
    pairInputs(2);
    // Switching to the state that already holds is a failure, not a silent success. The read after
    // it shows that the switch is still off.
    EXPECT_EQ(control.turnLinkSwitchOff(input(2), kDelay), kFailed) << "already off";
    EXPECT_EQ(model.readInt(kMixing, "InputChannel/Delay/LRLink", { 2 }), 0);
    EXPECT_EQ(control.turnLinkSwitchOn(input(2), kDelay), 0);
    EXPECT_TRUE(control.isLinkSwitchOn(input(2), kDelay));
    EXPECT_EQ(control.turnLinkSwitchOff(input(2), kDelay), 0);
    EXPECT_EQ(model.readInt(kMixing, "InputChannel/Delay/LRLink", { 2 }), 0);

    EXPECT_EQ(control.turnLinkSwitchOn(input(2), kGEQ), kFailed) << "inputs have no graphic-EQ link";
    // The stereo bus needs no relation before its link can go on.
    EXPECT_EQ(control.turnLinkSwitchOn(ZephraChInfo(ZephraChInfo::kStereo, 1), kGEQ), 0);
    EXPECT_EQ(model.readInt(kMixing, "Stereo/GEQ/LRLink", { 1 }), 1);

    // The pan link follows the same rules as the other switches: it needs a pair first, and the
    // second switch-off fails.
    EXPECT_EQ(control.turnPanLinkOn(mix(4)), kFailed) << "mix 4 unpaired";
    ASSERT_EQ(model.write(kMixing, "Mix/Signal/Relation", { 4 }, u(128)), 0x100);
    EXPECT_EQ(control.turnPanLinkOn(mix(4)), 0);
    EXPECT_TRUE(control.isPanLinkOn(mix(4)));
    EXPECT_EQ(control.turnPanLinkOff(mix(4)), 0);
    EXPECT_EQ(control.turnPanLinkOff(mix(4)), kFailed);
    // The failures above come from unmet conditions and not from rights, so no warning may have
    // been posted.
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 0);
}

TEST_F(LinkControlTest, ARefusedRightPostsOneWarningAndWritesNothing)
{
    pairInputs(2);
    // With both pairs in place the operations would otherwise go through, so a refusal can only
    // come from the rights.
    ASSERT_EQ(model.write(kMixing, "Mix/Signal/Relation", { 0 }, u(128)), 0x100);
    struct Case {
        const char* name;
        std::set<int32_t> rights;
        std::set<int32_t> classes;
        std::function<int32_t()> operation;
        // The element that the operation would write, compared before and after.
        const char* path;
        uint32_t index;
    };
    // The table shows which refusal stops what: right 5 the pairing of inputs, right 11 the
    // pairing and pan link of mixes, class 4 the delay link, class 3 the graphic EQ link.
    const Case cases[] = {
        { "unlink input", { 5 }, {}, [&] { return control.unlinkStereo(input(2)); }, "InputChannel/Signal/Relation",
            2 },
        { "link inputs", { 5 }, {}, [&] { return control.linkStereo(input(4), input(5)); },
            "InputChannel/Signal/Relation", 4 },
        { "unlink mix", { 11 }, {}, [&] { return control.unlinkStereo(mix(0)); }, "Mix/Signal/Relation", 0 },
        { "pan link", { 11 }, {}, [&] { return control.turnPanLinkOn(mix(0)); }, "Mix/Signal/PanLink", 0 },
        { "delay link", {}, { 4 }, [&] { return control.turnLinkSwitchOn(input(2), kDelay); },
            "InputChannel/Delay/LRLink", 2 },
        { "graphic-EQ link", {}, { 3 }, [&] { return control.turnLinkSwitchOn(mix(0), kGEQ); }, "Mix/GEQ/LRLink", 0 },
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so its refusals end before the next case installs its
        // own.
        RefusingRights refusing(c.rights, c.classes);
        const KVariant before = model.read(kMixing, c.path, { c.index });
        // The recorder keeps counting over the cases, so the check is for one more than before.
        const int denied = warnings.count("WMID_PERMISSION_DENIED");
        EXPECT_EQ(c.operation(), kRefused) << c.name;
        EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), denied + 1) << c.name;
        EXPECT_TRUE(model.read(kMixing, c.path, { c.index }) == before) << c.name;
    }
    // The reverse check: the other rights from the table are refused and right 5 is left.
    RefusingRights refusing({ 11 }, { 3, 4 });
    EXPECT_EQ(control.unlinkStereo(input(2)), 0) << "an input needs the stereo-link right only";
    // Unlinking clears both halves itself, unlike linkStereo, which writes the first channel's
    // relation and leaves the second to the node.
    EXPECT_EQ(relation(2), 0);
    EXPECT_EQ(relation(3), 0);
}

TEST_F(LinkControlTest, AdjustedGraphicEqBandsCountDown)
{
    // Starts at a value the count cannot give, so the 15 below has to come from the call.
    int32_t remaining = -1;
    ASSERT_EQ(control.countAdjustedGEQBands(mix(3), remaining), 0);
    EXPECT_EQ(remaining, 15);
    for (uint32_t band : { 0u, 5u, 17u, 30u })
        ASSERT_EQ(model.write(kMixing, "Mix/GEQ/Band/Gain", { 3, 0, band }, s(300)), 0x100);
    ASSERT_EQ(control.countAdjustedGEQBands(mix(3), remaining), 0);
    // 15 allowed minus the 4 bands just moved.
    EXPECT_EQ(remaining, 11);
    // Moves 19 bands, which works here because no node holds the limit. 15 - 19 would be -4, and
    // the count stops at 0.
    for (uint32_t band = 1; band < 20; ++band)
        model.write(kMixing, "Stereo/GEQ/Band/Gain", { 0, 0, band }, s(-50));
    ASSERT_EQ(control.countAdjustedGEQBands(ZephraChInfo(ZephraChInfo::kStereo, 0), remaining), 0);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(control.countAdjustedGEQBands(input(0), remaining), kFailed);
}

// The storage code's channel references see real pairs once the links are installed.
TEST(InstalledLinkControlTest, ChannelRefMembersFollowTheLinkControl)
{
    LinkedModel model { false };
    // Comes before the channel references are asked, since they find pairs through what is
    // installed here.
    ZEPHRA::installParameterLinks();
    ZephraMMSLinkControl control;
    ASSERT_EQ(control.initialize(&model.fields()), 0);
    ASSERT_EQ(model.write(kMixing, "InputChannel/Signal/Relation", { 2 }, u(128)), 0x100);
    ASSERT_EQ(model.write(kMixing, "InputChannel/Signal/Relation", { 3 }, u(1)), 0x100);
    ASSERT_EQ(model.write(kMixing, "InputChannel/Signal/Relation", { 4 }, u(128)), 0x100);
    ASSERT_EQ(model.write(kMixing, "InputChannel/Signal/Relation", { 5 }, u(1)), 0x100);

    std::vector<MMSFUNC::ChannelRef> members;
    ASSERT_EQ(MMSFUNC::channelMembers(&model.fields(), members, MMSFUNC::ChannelRef(1, 3)), 0);
    // The channel asked about comes first and its partner second.
    EXPECT_EQ(members, (std::vector<MMSFUNC::ChannelRef> { MMSFUNC::ChannelRef(1, 3), MMSFUNC::ChannelRef(1, 2) }));

    // Breaks (2,3) and (4,5) on the way, so input 2 is alone afterwards.
    ASSERT_EQ(control.linkStereo(input(3), input(4)), 0);
    // What the stereo-link node does when it sees input 3's relation change.
    ASSERT_EQ(model.write(kMixing, "InputChannel/Signal/Relation", { 4 }, u(1)), 0x100);
    ASSERT_EQ(MMSFUNC::channelMembers(&model.fields(), members, MMSFUNC::ChannelRef(1, 3)), 0);
    EXPECT_EQ(members, (std::vector<MMSFUNC::ChannelRef> { MMSFUNC::ChannelRef(1, 3), MMSFUNC::ChannelRef(1, 4) }));
    MMSFUNC::ChannelRef partner;
    // Having no partner is a valid answer: the call returns 0 and hands back an empty reference.
    ASSERT_EQ(MMSFUNC::channelLinkPartner(&model.fields(), partner, MMSFUNC::ChannelRef(1, 2)), 0);
    EXPECT_TRUE(partner.isEmpty()) << "input 2 lost its pair";
    ASSERT_EQ(MMSFUNC::channelLinkPartner(&model.fields(), partner, MMSFUNC::ChannelRef(5, 3)), 0);
    EXPECT_TRUE(partner.isEmpty()) << "unpaired mixes have no partner";
    // The factory is global, so it is removed to keep later tests from using it.
    MMSFUNC::setStereoLinkControlFactory(nullptr);
}

} // namespace
