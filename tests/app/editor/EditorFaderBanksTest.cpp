// The editor's fader banks on the GUI side of running fields of the shipped definitions.
#include "lib/FaderBank/support/SurfaceModel.h"

#include "FaderBank/faderbank_BankNumbers.h"
#include "FaderBank/faderbank_DCAChList.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "editor/ZephraEditorChStripCollectionFactory.h"
#include "editor/ZephraEditorFaderBanks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using SurfaceTest::SurfaceModel;
using ZEPHRA::ZephraChInfo;

const std::string kSelectedBank = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
const std::string kSelectedCh = "/ConsoleSetup/Common:0/SelectedCH:0";
const std::string kTargetBus = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";

// An empty strip is this kind with the number -1, which is how the expectations below write it.
constexpr int32_t kNone = ZephraChInfo::kNone;
constexpr int32_t kInput = ZephraChInfo::kInput;
constexpr int32_t kStIn = ZephraChInfo::kStereoInput;
constexpr int32_t kFxRtn = ZephraChInfo::kFxReturn;
constexpr int32_t kDCA = ZephraChInfo::kDCA;
constexpr int32_t kMix = ZephraChInfo::kMix;
constexpr int32_t kStMix = ZephraChInfo::kStereoMix;
constexpr int32_t kMonitor = ZephraChInfo::kMonitor;
constexpr int32_t kStereo = ZephraChInfo::kStereo;
constexpr int32_t kMatrix = ZephraChInfo::kMatrix;
constexpr int32_t kFxBus = ZephraChInfo::kFxBus;

using Strip = std::pair<int32_t, int32_t>;

// Addresses one strip's source. The strip number counts within its custom bank, so bank 1, strip 7
// is the custom fader bank's strip 15.
std::string sourcePath(int32_t bank, int32_t strip)
{
    return "/ConsoleSetup/FaderBank:0/CustomBank:" + std::to_string(bank) + "/ChStrip:" + std::to_string(strip)
        + "/Source:0";
}

// A value of 1 here makes the input a member of the DCA, and 0 takes it out.
std::string assignPath(int32_t input, int32_t dca)
{
    return "/Mixing/InputChannel:" + std::to_string(input) + "/DCAGroup:" + std::to_string(dca) + "/Assign:0";
}

// Flattens a bank to pairs of kind and number, so one comparison covers both its length and its
// order.
std::vector<Strip> stripsOf(const FaderBank::IChStripCollection& bank)
{
    std::vector<Strip> strips;
    for (uint32_t i = 0; i < bank.getStripCount(); ++i) {
        const ZephraChInfo channel = bank.getStripChInfo(i);
        strips.emplace_back(channel.getKind(), channel.getNumber());
    }
    return strips;
}

// The master sections as the strips show them.
const std::vector<Strip> kMasterA
    = { { kStIn, 0 }, { kStIn, 2 }, { kFxRtn, 0 }, { kFxRtn, 2 }, { kNone, -1 }, { kNone, -1 }, { kNone, -1 } };
// Seven strips, which the strip that follows the target bus completes to eight. The rows for types
// 0, 5 and 6 use this section, the rows for type 4 the one above.
const std::vector<Strip> kMasterB
    = { { kStIn, 0 }, { kFxRtn, 0 }, { kFxRtn, 2 }, { kNone, -1 }, { kNone, -1 }, { kNone, -1 }, { kNone, -1 } };

// Every case works on the one SurfaceModel of the process, so it is reset on both sides of a case.
class EditorFaderBanksTest : public testing::Test {
protected:
    void SetUp() override { model().reset(); }
    void TearDown() override
    {
        // The mixer type override is global too; -1 takes it away, so the next case does not
        // inherit this one's type.
        ZEPHRA::overrideCurrentMixerType(-1);
        model().reset();
    }

    static SurfaceModel& model() { return SurfaceModel::get(); }

    // The bank bound to the GUI model and filled for the target.
    static void bindAndRefresh(FaderBank::IChStripCollection& bank, int32_t target)
    {
        // The target is written and drained before the bank is bound, so the refresh below fills
        // the last strip from the new target.
        model().set(kTargetBus, KVariant(target));
        model().drain();
        ASSERT_EQ(bank.setModelDataCollection(&model().collection()), 0);
        ASSERT_EQ(bank.refreshStrips(), 0);
    }
};

TEST_F(EditorFaderBanksTest, TheBanksOfEachMixerTypeEndInTheMasterSectionAndTheTarget)
{
    // A stretch of empty strips, for the gaps a bank keeps between its channels and the master
    // section.
    const auto none = [](int32_t count) { return std::vector<Strip>(static_cast<size_t>(count), Strip(kNone, -1)); };
    // The step serves channels numbered in pairs: run(kStMix, 0, 6, 2) gives the numbers 0, 2, 4,
    // 6, 8 and 10.
    const auto run = [](int32_t kind, int32_t first, int32_t count, int32_t step = 1) {
        std::vector<Strip> strips;
        for (int32_t i = 0; i < count; ++i)
            strips.emplace_back(kind, first + i * step);
        return strips;
    };
    const auto join = [](std::initializer_list<std::vector<Strip>> parts) {
        std::vector<Strip> strips;
        for (const auto& part : parts)
            strips.insert(strips.end(), part.begin(), part.end());
        return strips;
    };
    // 16 inputs and 7 master strips make 23; the target strip added in the loop brings the bank to
    // 24. With 32 inputs the same sum gives 40.
    const std::vector<Strip> input16 = join({ run(kInput, 0, 16), kMasterB });
    const std::vector<Strip> input32 = join({ run(kInput, 0, 32), kMasterA });
    // 6 + 2 + 2 + 2 + 4 empty + 7 make 23, again one short of the full bank of 24.
    const std::vector<Strip> outputB = join({ run(kMix, 0, 6), run(kMatrix, 0, 2), run(kFxBus, 0, 2),
        { { kMonitor, 0 }, { kStereo, 0 } }, none(4), kMasterB });
    // 8 + 6 + 2 + 4 + 4 empty + 7 make 31, so with the target strip this bank has 32.
    const std::vector<Strip> outputA = join({ run(kMix, 0, 8), run(kStMix, 0, 6, 2), { { kMonitor, 0 }, { 12, 0 } },
        run(kMatrix, 0, 4), none(4), kMasterA });
    const std::vector<Strip> groupB = join({ none(8), kMasterB });

    using Make = std::function<FaderBank::IChStripCollection*()>;
    // Factories rather than objects, because a fresh bank is built for each pair of row and target
    // once the mixer type is overridden; the loop's unique_ptr owns it.
    const Make input = [] { return new ZEPHRA::ZephraEditorFaderBankInput(0); };
    const Make output = [] { return new ZEPHRA::ZephraEditorFaderBankOutput; };
    const Make group = [] { return new ZEPHRA::ZephraEditorFaderBankGroup; };
    const Make remote = [] { return new ZEPHRA::ZephraEditorFaderBankRemote; };
    const struct {
        int32_t mixerType;
        const char* bank;
        Make make;
        // Without the last strip.
        std::vector<Strip> strips;
        // False for the remote bank: its last strip stays empty whatever the target, which makes
        // 32 empty strips.
        bool followsTarget;
    } rows[] = {
        { 6, "input", input, input16, true },
        { 5, "input", input, input16, true },
        { 0, "input", input, input16, true },
        { 4, "input", input, input32, true },
        { 6, "output", output, outputB, true },
        { 4, "output", output, outputA, true },
        { 6, "group", group, groupB, true },
        { 6, "remote", remote, none(31), false },
    };
    // Target 0 stands for the stereo bus and the other values pick a bus by number: 2 gives mix 1,
    // 10 gives stereo mix 2 and 17 gives matrix 0. `own` applies when isThisConsoleMixerType()
    // accepts the row's type, `otherFamily` when it does not.
    const struct {
        int32_t target;
        Strip own;
        // The other family has no FX bus on the last strip.
        Strip otherFamily;
    } targets[] = { { 0, { kStereo, 0 }, { kStereo, 0 } }, { 2, { kMix, 1 }, { kMix, 1 } },
        { 10, { kStMix, 2 }, { kStMix, 2 } }, { 15, { kFxBus, 0 }, { kNone, -1 } }, { 17, { kMatrix, 0 }, { kMatrix, 0 } } };
    for (const auto& row : rows) {
        ZEPHRA::overrideCurrentMixerType(row.mixerType);
        for (const auto& target : targets) {
            const std::unique_ptr<FaderBank::IChStripCollection> bank(row.make());
            bindAndRefresh(*bank, target.target);
            std::vector<Strip> expected = row.strips;
            // The last strip is the only one that depends on the target, so it is appended here.
            // Target 15, for example, expects FX bus 0 on an own type and an empty strip on the
            // other family.
            if (!row.followsTarget)
                expected.emplace_back(kNone, -1);
            else
                expected.push_back(ZEPHRA::isThisConsoleMixerType(row.mixerType) ? target.own : target.otherFamily);
            EXPECT_EQ(stripsOf(*bank), expected) << row.bank << " type " << row.mixerType << " target " << target.target;
        }
    }
}

TEST_F(EditorFaderBanksTest, CustomStripsReadBothCustomBanksAndTakeTheSelectedDCAsMembers)
{
    // Eight DCAs and sixteen inputs are enough for the assignments used here, to DCA 2 from inputs
    // 3 and 9.
    FaderBank::DCAChList::ChannelCounts counts;
    counts.dcas = 8;
    counts.inputs = 16;
    FaderBank::DCAChList lists(counts);
    // The assignments are written before initialize(), so the lists start with both members.
    model().set(assignPath(3, 2), KVariant(1u));
    model().set(assignPath(9, 2), KVariant(1u));
    ASSERT_EQ(lists.initialize(&model().collection()), 0);

    // A roll-out source names no channel of its own. Each such strip takes the next member of the
    // selected DCA instead.
    const uint32_t rollOut = ZephraChInfo(ZephraChInfo::kRollOut, -1).toId();
    const struct {
        int32_t bank;
        int32_t strip;
        uint32_t source;
    } sources[] = { { 0, 0, rollOut }, { 0, 1, ZephraChInfo(kInput, 7).toId() }, { 0, 2, rollOut }, { 0, 3, rollOut },
        { 0, 4, ZephraChInfo::kInvalidId }, { 1, 0, ZephraChInfo(kMix, 4).toId() },
        { 1, 7, ZephraChInfo(kFxRtn, 1).toId() } };
    for (const auto& source : sources)
        model().set(sourcePath(source.bank, source.strip), KVariant(source.source));
    // bindAndRefresh() drains this together with the sources, so the first refresh already knows
    // DCA 2.
    model().set(kSelectedCh, KVariant(ZephraChInfo(kDCA, 2).toId()));

    ZEPHRA::ZephraEditorFaderBankCustom bank(4, lists);
    bindAndRefresh(bank, 0);
    EXPECT_EQ(bank.dcaNumber(), 2);
    const std::vector<Strip> strips = stripsOf(bank);
    ASSERT_EQ(strips.size(), 24u);
    // Strips 0, 2 and 3 roll out and strip 1 is fixed to input 7. DCA 2 has the members 3 and 9,
    // so strip 0 takes 3, strip 2 takes 9 and strip 3 finds none left. The fixed strip uses up no
    // member.
    const std::vector<Strip> front(strips.begin(), strips.begin() + 5);
    EXPECT_EQ(front, (std::vector<Strip> { { kInput, 3 }, { kInput, 7 }, { kInput, 9 }, { kNone, -1 }, { -1, -1 } }))
        << "two members, then a blank; a source that is no channel gives the invalid channel";
    EXPECT_EQ(strips[8], Strip(kMix, 4)) << "CustomBank 1 follows CustomBank 0";
    EXPECT_EQ(strips[15], Strip(kFxRtn, 1));
    // 8 + 8 custom strips and 7 of the master section come first, so index 23 is the target strip,
    // and target 0 gives stereo.
    EXPECT_EQ(strips[23], Strip(kStereo, 0));

    // The same bank is refreshed without being bound again: the mixer type is looked up at the
    // refresh and not kept from construction.
    ZEPHRA::overrideCurrentMixerType(0);
    ASSERT_EQ(bank.refreshStrips(), 0);
    EXPECT_EQ(bank.getStripChInfo(0), ZephraChInfo(kStIn, 0)) << "type 0 shows only the master section";
    EXPECT_EQ(bank.getStripChInfo(8), FaderBank::noChannel());

    // Takes the sources and the assignments back to 0 in the shared model. A failed ASSERT above
    // leaves the case before this point, and then only the reset in TearDown() applies.
    for (const auto& source : sources)
        model().set(sourcePath(source.bank, source.strip), KVariant(0u));
    model().set(assignPath(3, 2), KVariant(0u));
    model().set(assignPath(9, 2), KVariant(0u));
    model().drain();
}

TEST_F(EditorFaderBanksTest, TheGroupBankShowsTheMembersOfTheSelectedDCA)
{
    FaderBank::DCAChList::ChannelCounts counts;
    counts.dcas = 8;
    counts.inputs = 16;
    FaderBank::DCAChList lists(counts);
    for (int32_t input : { 1, 4, 12 })
        model().set(assignPath(input, 2), KVariant(1u));
    ASSERT_EQ(lists.initialize(&model().collection()), 0);

    ZEPHRA::ZephraEditorFaderBankGroup bank(lists);
    bindAndRefresh(bank, 0);
    // Nothing has selected a DCA so far, which the bank reports as -1 and shows as empty member
    // strips.
    EXPECT_EQ(bank.dcaNumber(), -1);
    EXPECT_EQ(bank.getStripChInfo(0), FaderBank::noChannel()) << "no DCA chosen yet";

    // The drain has to come before the refresh, so that the bank sees the new selection when it
    // fills its strips.
    model().set(kSelectedCh, KVariant(ZephraChInfo(kDCA, 2).toId()));
    model().drain();
    ASSERT_EQ(bank.refreshStrips(), 0);
    const std::vector<Strip> strips = stripsOf(bank);
    // Eight member strips, seven of the master section and the target strip. Three members leave
    // member strips 3 to 7 empty, and the master section starts at index 8.
    ASSERT_EQ(strips.size(), 16u);
    EXPECT_EQ(std::vector<Strip>(strips.begin(), strips.begin() + 9),
        (std::vector<Strip> { { kInput, 1 }, { kInput, 4 }, { kInput, 12 }, { kNone, -1 }, { kNone, -1 }, { kNone, -1 },
            { kNone, -1 }, { kNone, -1 }, { kStIn, 0 } }));

    // An input is no DCA, so this selection must not replace the remembered DCA 2; its first
    // member, input 1, stays on strip 0.
    model().set(kSelectedCh, KVariant(ZephraChInfo(kInput, 0).toId()));
    model().drain();
    ASSERT_EQ(bank.refreshStrips(), 0);
    EXPECT_EQ(bank.getStripChInfo(0), ZephraChInfo(kInput, 1)) << "the DCA stays until another is chosen";

    for (int32_t input : { 1, 4, 12 })
        model().set(assignPath(input, 2), KVariant(0u));
    model().drain();
}

TEST_F(EditorFaderBanksTest, TheFactoryAddsTheEightBanks)
{
    ZEPHRA::ZephraEditorChStripCollectionFactory factory;
    // The factory returns a bare pointer, and the unique_ptr takes over its deletion.
    const std::unique_ptr<ZEPHRA::ZephraChStripCollection> collection(factory.createChStripCollection());
    ASSERT_NE(collection, nullptr);
    // The index is the bank number: the first six have 24 strips, bank 6 has 32 and bank 7 has 16.
    const uint32_t expectedCounts[] = { 24, 24, 24, 24, 24, 24, 32, 16 };
    for (int32_t bank = 0; bank < 8; ++bank)
        EXPECT_EQ(collection->getStripCount(bank), expectedCounts[bank]) << bank;
    // Bank numbers run from 0 to 7, so 8 is the first unregistered one and gives the marker count
    // instead of a size.
    EXPECT_EQ(collection->getStripCount(8), ZEPHRA::ZephraChStripCollection::kUnregisteredStripCount);
    // Identifies bank 3 as the output bank: six mixes and two matrices fill strips 0 to 7, so FX
    // bus 0 is on strip 8.
    EXPECT_EQ(collection->getBankStripChInfo(3, 8), ZephraChInfo(kFxBus, 0));

    ASSERT_EQ(collection->setModelDataCollection(&model().collection()), 0);
    // Selecting goes through the model: the chosen number can be read back from the bank path at
    // once, without a drain.
    EXPECT_EQ(collection->selectBank(3), 0);
    EXPECT_EQ(model().integer(kSelectedBank), 3);
}

} // namespace
