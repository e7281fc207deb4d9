/*
 * Drives a small concrete bank bound to the shared surface model and checks how it reacts to the
 * selected bank, the selected channel and the target bus. A test writes a parameter, calls drain()
 * so that the model processes the change, and then reads the strips or the parameters the bank
 * wrote itself. A bank follows changes while its own number is selected, which is why boundBank()
 * selects that number before binding. The strips come from a table defined here, and stereo
 * partners from a simple link control that the fixture installs before each test.
 */
#include "support/SurfaceModel.h"

#include "FaderBank/faderbank_AbstractFaderBank.h"
#include "FaderBank/faderbank_BankNumbers.h"
#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using FaderBank::AbstractFaderBank;
using FaderBank::DefaultStripRow;
using SurfaceTest::SurfaceModel;
using ZEPHRA::ZephraChInfo;

const std::string kSelectedBank = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
const std::string kSelectedCh = "/ConsoleSetup/Common:0/SelectedCH:0";
const std::string kTargetBus = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
const std::string kMemorizeSel = "/ConsoleSetup/Preference:0/FaderBank:0/MemorizeSel:0";

std::string memorizedPath(int32_t entry)
{
    return "/ConsoleSetup/FaderBank:0/Bank:" + std::to_string(entry) + "/SelectedCH:0";
}

// Stereo kinds pair even and odd neighbours; every other channel has no partner.
class NeighbourLinks : public MMSFUNC::IStereoLinkControl {
public:
    bool isLinked(const ZephraChInfo& channel) override { return isStereo(channel); }
    int32_t getPartner(const ZephraChInfo& channel, ZephraChInfo& partner) override
    {
        // Set before the check, so a caller that ignores the failure does not go on with an old
        // partner.
        partner = FaderBank::noChannel();
        if (!isStereo(channel))
            return SurfaceTest::kFailed;
        // Flipping the lowest bit swaps the sides of a pair: 2 gives 3 and 3 gives 2.
        partner = ZephraChInfo(channel.getKind(), channel.getNumber() ^ 1);
        return 0;
    }
    // The collection is not needed, since the pairing follows from kind and number alone.
    static std::unique_ptr<MMSFUNC::IStereoLinkControl> make(MMSFUNC::FieldCollection&)
    {
        return std::make_unique<NeighbourLinks>();
    }

private:
    static bool isStereo(const ZephraChInfo& channel)
    {
        // The value -1 has every bit set and would pass the flag test, so it is excluded
        // separately.
        return (channel.getAttributes() & ZephraChInfo::kStereoFlag) != 0 && channel.getAttributes() != -1;
    }
};

// Row 4 (TZ8S) and row 5 (TZ8) differ so that the row in use shows.
const ZephraChInfo kStandardStrips[] = { ZephraChInfo(3, 0), ZephraChInfo(9, 0) };
// Strips 0 and 2 hold stereo kinds for the tests that switch sides. Strip 3 is the last one, which
// the target bus takes over.
const ZephraChInfo kTZ8Strips[] = { ZephraChInfo(5, 0), ZephraChInfo(3, 0), ZephraChInfo(6, 2), ZephraChInfo(9, 1) };
// Rows 0 to 3 are empty, so picking one of them by mistake would show as a bank without strips.
// The counts must match the lengths of the arrays above.
const DefaultStripRow kTable[6] = { {}, {}, {}, {}, { kStandardStrips, 2 }, { kTZ8Strips, 4 } };

class TestBank : public AbstractFaderBank {
public:
    explicit TestBank(int32_t bankNumber, const DefaultStripRow* table = kTable)
        : AbstractFaderBank(bankNumber, table, 6, false)
    {
    }
    // Counts the rebuilds and still does the real work, so a test can check the number of rebuilds
    // without changing what the strips show.
    int32_t refreshStrips() override
    {
        ++refreshes;
        return AbstractFaderBank::refreshStrips();
    }
    int refreshes = 0;
};

// A plain pair compares and prints easily in the checks. An index beyond the strips gives (0, -1).
std::pair<int32_t, int32_t> strip(const AbstractFaderBank& bank, uint32_t index)
{
    const ZephraChInfo channel = bank.getStripChInfo(index);
    return { channel.getKind(), channel.getNumber() };
}

class FaderBankTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Installed before a test builds its banks, so that they find their stereo partners
        // through it.
        MMSFUNC::setStereoLinkControlFactory(&NeighbourLinks::make);
        model().reset();
    }
    void TearDown() override
    {
        MMSFUNC::setStereoLinkControlFactory(nullptr);
        model().reset();
    }

    static SurfaceModel& model() { return SurfaceModel::get(); }

    // A bank bound to the GUI model while it is the selected bank.
    std::unique_ptr<TestBank> boundBank(int32_t bankNumber)
    {
        model().set(kSelectedBank, KVariant(static_cast<uint32_t>(bankNumber)));
        // Drained before the bank exists, so this write does not reach it later as a change.
        model().drain();
        auto bank = std::make_unique<TestBank>(bankNumber);
        EXPECT_EQ(bank->setModelDataCollection(&model().collection()), 0);
        return bank;
    }
};

TEST_F(FaderBankTest, StripsComeFromTheRowOfTheCurrentMixerType)
{
    TestBank tz8(0);
    EXPECT_EQ(tz8.getStripCount(), 4u);
    EXPECT_EQ(strip(tz8, 2), std::make_pair(6, 2));
    EXPECT_EQ(strip(tz8, 4), std::make_pair(0, -1)) << "beyond the strips: none";
    EXPECT_EQ(tz8.findStrip(ZephraChInfo(6, 2)), 2);
    EXPECT_EQ(tz8.findStrip(ZephraChInfo(3, 9)), -1);

    // The product info is one object for the whole program and the fixture's reset does not touch
    // the mixer type, so the test sets it back to 6 below.
    ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5), 0);
    TestBank standard(0);
    EXPECT_EQ(standard.getStripCount(), 2u);
    EXPECT_EQ(strip(standard, 1), std::make_pair(9, 0));
    ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);

    // A bank may have no table at all; it then has no strips, and asking for strip 0 gives no
    // channel.
    TestBank withoutTable(0, nullptr);
    EXPECT_EQ(withoutTable.getStripCount(), 0u);
    EXPECT_EQ(withoutTable.getDefaultStripTable(), nullptr);
    EXPECT_EQ(strip(withoutTable, 0), std::make_pair(0, -1));
}

TEST_F(FaderBankTest, BindingReportsEachMissingParameterOnce)
{
    ModelFramework::ModelCoreCollection empty;
    // The capture must exist before the bank binds, because the messages are written during the
    // binding.
    DBGC::ConsoleCapture console;
    TestBank bank(0);
    EXPECT_EQ(bank.setModelDataCollection(&empty), 0);
    EXPECT_EQ(bank.setModelDataCollection(&empty), 0) << "a second call does nothing";
    const std::string text = console.text();
    for (const char* what : { "selected bank", "selected Channel", "SendsOnFader TargetBus" }) {
        const std::string line
            = std::string("[E] AbstractFaderBank::setModelDataCollection - Don't get model data of ") + what + ".\n";
        // The second search starts one character after the first hit, so it can succeed only on
        // another copy of the line.
        const size_t first = text.find(line);
        EXPECT_NE(first, std::string::npos) << line << text;
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "logged twice: " << line;
    }
    // Binding returned 0 in spite of the missing parameters; the failure shows up here. The cast
    // is needed because the constant does not fit a positive int32_t.
    EXPECT_EQ(bank.onDCAChListChanged(), static_cast<int32_t>(0x80000002u));
}

TEST_F(FaderBankTest, SelectBankWritesOneToEightElseZero)
{
    const auto bank = boundBank(0);
    const struct {
        int32_t bank;
        int32_t stored;
    } cases[] = { { 1, 1 }, { 8, 8 }, { 7, 7 }, { 9, 0 }, { -1, 0 }, { 0, 0 } };
    for (const auto& c : cases) {
        // Starting from 3 makes a stored 0 count as a real write and not as a leftover.
        model().set(kSelectedBank, KVariant(3u));
        EXPECT_EQ(bank->selectBank(c.bank), 0);
        EXPECT_EQ(model().integer(kSelectedBank), c.stored) << c.bank;
        EXPECT_EQ(bank->getSelectedBank(), c.stored) << c.bank;
    }
    // Without a model the call still returns 0 but stores nothing, so the bank asked for does not
    // show and 0 is read.
    TestBank unbound(0);
    EXPECT_EQ(unbound.selectBank(2), 0);
    EXPECT_EQ(unbound.getSelectedBank(), 0);
}

TEST_F(FaderBankTest, ASelectionIsMemorisedInTheBanksEntry)
{
    // Banks 0 and 7 share entry 0.
    const struct {
        int32_t bank;
        int32_t entry;
    } cases[] = { { 0, 0 }, { 2, 2 }, { 6, 6 }, { 7, 0 } };
    for (const auto& c : cases) {
        // The fixture resets only once per test. Without this reset, bank 7 could pass on the id
        // that bank 0 left in their shared entry.
        model().reset();
        const auto bank = boundBank(c.bank);
        const uint32_t id = ZephraChInfo(3, 5).toId();
        model().set(kSelectedCh, KVariant(id));
        model().drain();
        EXPECT_EQ(static_cast<uint32_t>(model().integer(memorizedPath(c.entry))), id) << "bank " << c.bank;
        // Reading takes a bank number and not an entry, so bank 7 must be mapped to entry 0 here
        // as well.
        EXPECT_EQ(bank->readMemorizedChannel(c.bank), ZephraChInfo(3, 5)) << "bank " << c.bank;
    }
}

TEST_F(FaderBankTest, SwitchingToABankBringsBackItsMemorisedChannelWithoutMemorisingItAgain)
{
    model().set(kMemorizeSel, KVariant(1u));
    // This bank stays bound while others are selected, so the last check can show that it stored
    // nothing.
    const auto bank = boundBank(0);
    // The entry holds an id that does not decode: memorising the echo would store the invalid id.
    const uint32_t raw = 0x7FFFFFFFu;
    model().set(memorizedPath(2), KVariant(raw));
    // Another bank is selected before the new one is bound, so that selecting 2 below is a real
    // change for it.
    model().set(kSelectedBank, KVariant(1u));
    model().drain();
    TestBank two(2);
    ASSERT_EQ(two.setModelDataCollection(&model().collection()), 0);
    EXPECT_TRUE(two.isMemorizeSelOn());

    model().set(kSelectedBank, KVariant(2u));
    model().drain();
    model().drain(); // the bank's own write comes back
    uint8_t origin = 0;
    // The undecodable id from entry 2 arrives in the selected channel as the invalid id. Entry 2
    // must still hold the raw value afterwards; had the echo been memorised, it would hold the
    // invalid id too.
    EXPECT_EQ(static_cast<uint32_t>(model().value(kSelectedCh, &origin).getInteger()), ZephraChInfo::kInvalidId);
    // The origin marks the write as the bank's own, which sets it apart from a selection made
    // elsewhere.
    EXPECT_EQ(origin, AbstractFaderBank::kOwnOrigin);
    EXPECT_EQ(static_cast<uint32_t>(model().integer(memorizedPath(2))), raw);
    EXPECT_EQ(static_cast<uint32_t>(model().integer(memorizedPath(0))), 0u) << "bank 0 is not the selected bank";
}

TEST_F(FaderBankTest, TheTargetBusTakesTheLastStripInTheEditor)
{
    const struct {
        int32_t bus;
        int32_t kind;
        int32_t number;
    } cases[] = { { 0, 13, 0 }, { 1, 9, 0 }, { 12, 10, 6 }, { 15, 15, 0 }, { 21, 0, -1 } };
    const auto bank = boundBank(1);
    for (const auto& c : cases) {
        model().set(kTargetBus, KVariant(c.bus));
        model().drain();
        EXPECT_EQ(strip(*bank, 3), std::make_pair(c.kind, c.number)) << c.bus;
        // The bus code is returned as stored, even 21, which names no channel.
        EXPECT_EQ(bank->getSendsOnFaderTargetBus(), c.bus);
    }

    SurfaceTest::loadApplicationType("FIRMWARE");
    // Bus 1 gave (9, 0) in the loop above. Here the strip keeps the empty channel left by the last
    // case, bus 21, which shows that the change was not applied.
    model().set(kTargetBus, KVariant(1));
    model().drain();
    EXPECT_EQ(strip(*bank, 3), std::make_pair(0, -1)) << "outside the editor the last strip stays";
    // The application type holds for the whole program, so later tests need it put back.
    SurfaceTest::loadApplicationType("EDITOR");
}

TEST_F(FaderBankTest, TheTargetChannelIsTheTargetBusWhileOnElseTheSelectedChannel)
{
    EXPECT_EQ(TestBank(1).getSendsOnFaderTargetCh(), FaderBank::noChannel()) << "unbound";
    const auto bank = boundBank(1);
    const uint32_t selected = ZephraChInfo(ZephraChInfo::kInput, 4).toId();
    // Bus 0 means off and gives the selected channel. Any other code here gives its own channel,
    // and 30 gives none even though a channel is selected.
    const struct {
        int32_t bus;
        ZephraChInfo expected;
    } cases[] = { { 0, ZephraChInfo(ZephraChInfo::kInput, 4) }, { 2, ZephraChInfo(ZephraChInfo::kMix, 1) },
        { 16, ZephraChInfo(ZephraChInfo::kFxBus, 1) }, { 18, ZephraChInfo(ZephraChInfo::kMatrix, 1) },
        { 30, FaderBank::noChannel() } };
    model().set(kSelectedCh, KVariant(selected));
    for (const auto& c : cases) {
        model().set(kTargetBus, KVariant(c.bus));
        model().drain();
        EXPECT_EQ(bank->getSendsOnFaderTargetCh(), c.expected) << c.bus;
    }
}

TEST_F(FaderBankTest, TheStripOfAStereoPairFollowsTheSelectedSide)
{
    const auto bank = boundBank(1);
    // The steps build on each other: where a step expects no change, the strip must still show the
    // side left by the step before.
    const struct {
        ZephraChInfo selected;
        int32_t stripKind;
        int32_t stripNumber;
    } steps[] = {
        { ZephraChInfo(5, 1), 5, 1 }, // right side of the pair on strip 0
        { ZephraChInfo(3, 4), 5, 1 }, // a mono channel changes nothing
        { ZephraChInfo(5, 0), 5, 0 }, { ZephraChInfo(5, 3), 5, 0 }, // another pair
    };
    for (const auto& step : steps) {
        model().set(kSelectedCh, KVariant(step.selected.toId()));
        model().drain();
        EXPECT_EQ(strip(*bank, 0), std::make_pair(step.stripKind, step.stripNumber))
            << step.selected.getKind() << "/" << step.selected.getNumber();
    }
    EXPECT_EQ(strip(*bank, 2), std::make_pair(6, 2));
    // Strip 2 starts at channel 2 of its kind, whose partner is 2 ^ 1 = 3, so selecting 3 must
    // switch it as well.
    model().set(kSelectedCh, KVariant(ZephraChInfo(6, 3).toId()));
    model().drain();
    EXPECT_EQ(strip(*bank, 2), std::make_pair(6, 3));
}

TEST_F(FaderBankTest, OnlyTheDCAAndCustomBanksRebuildForASelectedDCA)
{
    const struct {
        int32_t bank;
        int refreshes;
    } cases[] = { { 7, 1 }, { 4, 1 }, { 5, 0 }, { 1, 0 } };
    for (const auto& c : cases) {
        model().reset();
        const auto bank = boundBank(c.bank);
        // Cleared after binding, so that only rebuilds caused by the selection are counted.
        bank->refreshes = 0;
        model().set(kSelectedCh, KVariant(ZephraChInfo(ZephraChInfo::kDCA, 0).toId()));
        model().drain();
        EXPECT_EQ(bank->refreshes, c.refreshes) << "bank " << c.bank;
    }
}

TEST_F(FaderBankTest, AnInactiveBankIgnoresChanges)
{
    const auto bank = boundBank(2);
    model().set(kSelectedBank, KVariant(3u));
    // Drained on its own, so that the bank has already become inactive when the next changes
    // arrive.
    model().drain();
    bank->refreshes = 0;
    model().set(kSelectedCh, KVariant(ZephraChInfo(5, 1).toId()));
    model().set(kTargetBus, KVariant(1));
    model().drain();
    // An active bank would have moved strip 0 to (5, 1) and the last strip to (9, 0).
    EXPECT_EQ(strip(*bank, 0), std::make_pair(5, 0));
    EXPECT_EQ(strip(*bank, 3), std::make_pair(13, 0)) << "still the target bus 0 of the binding";
    // The call succeeds and does nothing, so the refresh count below stays at 0.
    EXPECT_EQ(bank->onDCAChListChanged(), 0);
    EXPECT_EQ(bank->refreshes, 0);
}

} // namespace
