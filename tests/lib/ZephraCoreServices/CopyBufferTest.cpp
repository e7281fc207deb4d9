/*
 * Exercises the channel side of the copy buffer on the console's parameter fields: tests write
 * values by path and index, copy an item from one channel, paste, compare or reset it on another,
 * and read the parameters back. The buffer is created for each test, but the fields are set up
 * once per suite, so a test writes the values it depends on instead of relying on untouched ones.
 * What may be exchanged depends on the item kind together with both channels, and refusals have
 * codes of their own. A second fixture at the end checks the linked mono and stereo faders on a
 * separate field, without creating a buffer.
 */
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraInitialValues.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraFaderLevelTable.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "support/ConsoleModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace ZEPHRA;
namespace Buffer = ZEPHRA::ZephraCopyBuffer;

constexpr int32_t kFailed = ConsoleTest::kFailed;
// copy answers with this when the channel's type does not have the item, such as a graphic EQ on
// an input. It answers kFailed when the kind is no channel item or the channel cannot deliver it.
constexpr int32_t kNotOnChannel = static_cast<int32_t>(0x80000001u);
// The same number is called kNothingToPaste in CopyBufferListsTest.cpp, so its meaning depends on
// which function returned it.
constexpr int32_t kOtherItemClass = static_cast<int32_t>(0x80000002u);

const ZephraChInfo kInput0(ZephraChInfo::kInput, 0);
const ZephraChInfo kInput1(ZephraChInfo::kInput, 1);
const ZephraChInfo kInput2(ZephraChInfo::kInput, 2);
const ZephraChInfo kInput3(ZephraChInfo::kInput, 3);
const ZephraChInfo kStereoInput0(ZephraChInfo::kStereoInput, 0);
const ZephraChInfo kFxReturn0(ZephraChInfo::kFxReturn, 0);
const ZephraChInfo kMix0(ZephraChInfo::kMix, 0);
const ZephraChInfo kMix1(ZephraChInfo::kMix, 1);
const ZephraChInfo kMix2(ZephraChInfo::kMix, 2);
const ZephraChInfo kMix3(ZephraChInfo::kMix, 3);
const ZephraChInfo kMatrix0(ZephraChInfo::kMatrix, 0);
const ZephraChInfo kStereo0(ZephraChInfo::kStereo, 0);
const ZephraChInfo kFxBus0(ZephraChInfo::kFxBus, 0);

// The log sink is a plain function without a context argument, so the collected lines have to live
// outside the fixture.
std::vector<std::string> g_Reports;

void recordReport(const char* line)
{
    g_Reports.emplace_back(line);
}

// Counts lines, not occurrences: a line holding the piece twice adds one.
size_t reportsContaining(const std::string& piece)
{
    size_t count = 0;
    for (const std::string& line : g_Reports)
        count += line.find(piece) != std::string::npos ? 1 : 0;
    return count;
}

// The copy buffer over every shipped field, created afresh for each test.
class CopyBufferTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    static void SetUpTestSuite()
    {
        ConsoleModelTest::SetUpTestSuite();
        MMSFUNC::bindConsoleStorage();
        installInitialValues();
    }
    void SetUp() override
    {
        // The sink is installed last, after the buffer exists and the old lines are gone, so a
        // test counts just the reports made in its own body.
        ASSERT_EQ(Buffer::initialize(), 0);
        g_Reports.clear();
        setThreadLogSink(&recordReport);
    }
    void TearDown() override
    {
        // Both hooks are global and would carry over into the next test. The link factory is
        // installed by one test and removed here, so that this happens even if an assertion ends
        // that test early.
        setThreadLogSink(nullptr);
        MMSFUNC::setStereoLinkControlFactory(nullptr);
        Buffer::finalize();
    }

    // One element of the Mixing field: the path's levels take the indexes in order.
    static MMSFUNC::MMSAddress at(const char* path, std::vector<int32_t> indexes)
    {
        const MMSFUNC::FieldCollectionForPZ collection;
        MMSFUNC::MMSAddress address(&collection, 0, nullptr, path);
        // A path that does not resolve has depth 0, so a misspelt path fails here by name and not
        // later as a puzzling value.
        EXPECT_GT(address.depth(), 0u) << path;
        // Fewer indexes than levels are allowed, and the deeper levels are then left as
        // constructed. For "Mix/GEQ/Band/Gain", { 2, 0, 30 } means mix 2, its GEQ 0 and band 30.
        for (uint32_t level = 0; level < indexes.size(); ++level)
            EXPECT_EQ(address.setIndex(level, indexes[level]), 0) << path << " level " << level;
        return address;
    }
    // The assertion returns from this helper alone. The test itself continues, with the failure
    // recorded.
    static void write(const char* path, std::vector<int32_t> indexes, const KVariant& value)
    {
        ASSERT_EQ(at(path, std::move(indexes)).setValue(value, 0), 0) << path;
    }
    static int32_t readInt(const char* path, std::vector<int32_t> indexes)
    {
        return at(path, std::move(indexes)).value().toInt();
    }
    static std::string readText(const char* path, std::vector<int32_t> indexes)
    {
        // The variant is kept in a local because the text pointer may belong to it; the string is
        // made before it goes. A null pointer reads as empty text.
        const KVariant value = at(path, std::move(indexes)).value();
        const char* text = value.getString();
        return text ? text : "";
    }
};

// The parameters of a channel's PEQ that the tests compare, one per template group.
const char* const kPEQProbes[] = {
    "PEQ/On",
    "PEQ/Bank/Type",
    "PEQ/Bank/BandL/Frequency",
    "PEQ/Bank/Band/Gain",
    "PEQ/Bank/BandH/Q",
    "PEQ/OneKnobBackup/BandH/Gain",
    "PEQ/Bank/OneKnob/Depth",
};

// The values come back in the order of kPEQProbes, so the results for two channels can be compared
// as whole vectors, even under different roots.
std::vector<int32_t> peqValues(const char* root, int32_t channel)
{
    std::vector<int32_t> values;
    for (const char* probe : kPEQProbes) {
        const std::string path = std::string(root) + "/" + probe;
        // Band is an array: its second element shows the order of the elements is kept.
        const bool band = std::string(probe).find("/Band/") != std::string::npos;
        const MMSFUNC::FieldCollectionForPZ collection;
        MMSFUNC::MMSAddress address(&collection, 0, nullptr, path.c_str());
        address.setIndex(0, channel);
        // Level 3 is Band, after the channel, PEQ and Bank. Paths with BandL or BandH do not match
        // "/Band/" because a letter stands before the slash.
        if (band)
            address.setIndex(3, 1);
        values.push_back(address.value().toInt());
    }
    return values;
}

// The seed shifts the last five values and leaves the first two at 1. Seed 7 gives 1, 1, 207, 307,
// 107, 257, 17, so two different seeds always yield sets that differ.
void setPEQValues(const char* root, int32_t channel, int32_t seed)
{
    // Matched to kPEQProbes by position. The loop is bounded by the probes, so a new probe needs a
    // value at the same place here.
    const int32_t values[] = { 1, 1, 200 + seed, 300 + seed, 100 + seed, 250 + seed, 10 + seed };
    for (size_t n = 0; n < std::size(kPEQProbes); ++n) {
        const std::string path = std::string(root) + "/" + kPEQProbes[n];
        const bool band = std::string(kPEQProbes[n]).find("/Band/") != std::string::npos;
        const MMSFUNC::FieldCollectionForPZ collection;
        MMSFUNC::MMSAddress address(&collection, 0, nullptr, path.c_str());
        ASSERT_EQ(address.setIndex(0, channel), 0);
        if (band) {
            ASSERT_EQ(address.setIndex(3, 1), 0);
        }
        KVariant value(values[n]);
        ASSERT_EQ(address.setValue(value, 0), 0) << path;
    }
}

// Equal channel types are not enough: a kind without a class for the channel gives false even for
// a channel and itself, as the FX return row shows. Kinds that are no channel item, such as
// scenes, are false for two inputs as well.
TEST_F(CopyBufferTest, TheMatrixDecidesWhichChannelsExchangeAnItem)
{
    const struct {
        int32_t kind;
        ZephraChInfo source;
        ZephraChInfo target;
        bool same;
    } cases[] = {
        { kCopyPEQ, kInput0, kStereoInput0, false }, // 0x41 against 0x43
        { kCopyPEQ, kStereoInput0, kFxReturn0, true },
        { kCopyPEQ, kMix0, kStereo0, true }, // 0x46
        { kCopyPEQ, kMix0, kMatrix0, true },
        { kCopyPEQ, kMix0, kInput0, false },
        { kCopyChannel, kStereoInput0, kFxReturn0, true }, // 0x03
        { kCopyChannel, kStereoInput0, kInput0, false },
        { kCopyGEQ, kMix0, kStereo0, true },
        { kCopyGEQ, kMix0, kMatrix0, false },
        { kCopySendFrom, kMix0, kMatrix0, false },
        { kCopyFX, kFxReturn0, kFxReturn0, false }, // FX returns carry no rack here
        { kCopyFX, kFxBus0, kFxBus0, true },
        { kCopyNone, kInput0, kInput1, false },
        { kCopyScenes, kInput0, kInput1, false },
        { kCopyPEQ, ZephraChInfo(ZephraChInfo::kDCA, 0), ZephraChInfo(ZephraChInfo::kDCA, 1), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Buffer::isSameItemClass(c.kind, c.source, c.target), c.same)
            << "kind " << c.kind << " " << c.source.getName(ZephraChInfo::kNameDebug) << " -> "
            << c.target.getName(ZephraChInfo::kNameDebug);
    EXPECT_FALSE(Buffer::isCopyable(kCopyChannelWithSend, kInput0));
    EXPECT_TRUE(Buffer::isCopyable(kCopyChannelWithSend, kMix0));
    EXPECT_FALSE(Buffer::isCopyable(23, kInput0));
}

TEST_F(CopyBufferTest, OneBufferAtATime)
{
    // The refused second call leaves the first buffer in place, since the finalize that follows
    // succeeds.
    EXPECT_EQ(Buffer::initialize(), kFailed) << "the buffer exists";
    EXPECT_EQ(Buffer::finalize(), 0);
    EXPECT_EQ(Buffer::finalize(), kFailed) << "no buffer left";
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyNone);
    EXPECT_EQ(Buffer::copy(kCopyPEQ, kInput0), kFailed);
    EXPECT_EQ(Buffer::paste(kInput1), kFailed);
    EXPECT_FALSE(Buffer::canPaste(kInput1));
    // TearDown would accept a missing buffer, so this line is a check of its own: a buffer can be
    // created again after one was finalized.
    EXPECT_EQ(Buffer::initialize(), 0);
}

TEST_F(CopyBufferTest, AnInputEqGoesToAnotherInputAndItsMissingNodesAreReportedOnce)
{
    setPEQValues("InputChannel", 4, 7);
    // The two seeds differ, so channel 5 can match channel 4 only through the paste.
    setPEQValues("InputChannel", 5, 40);
    ASSERT_EQ(Buffer::copy(kCopyPEQ, ZephraChInfo(ZephraChInfo::kInput, 4)), 0);
    ZephraChInfo source;
    EXPECT_EQ(Buffer::getCopiedKind(&source), kCopyPEQ);
    EXPECT_EQ(source, ZephraChInfo(ZephraChInfo::kInput, 4));
    EXPECT_TRUE(Buffer::canPaste(ZephraChInfo(ZephraChInfo::kInput, 5)));
    EXPECT_FALSE(Buffer::canPaste(kStereoInput0));
    // A refused paste does not use up the buffer; the accepted one below works from the same copy.
    EXPECT_EQ(Buffer::paste(kStereoInput0), kOtherItemClass);

    ASSERT_EQ(Buffer::paste(ZephraChInfo(ZephraChInfo::kInput, 5)), 0);
    EXPECT_EQ(peqValues("InputChannel", 5), peqValues("InputChannel", 4));
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyPEQ) << "a paste leaves the buffer";

    // An input has no "LPF" and no "BandL/HPFOn": passed over, each reported once per process.
    ASSERT_EQ(Buffer::copy(kCopyPEQ, kInput1), 0);
    // Two input EQs have been copied by now and the total still counts each missing node once.
    // Since the reports come once per process, an earlier test that copied an input's PEQ would
    // use them up and break this count, so this test has to stay ahead of such tests.
    EXPECT_EQ(reportsContaining("[W]"), 8u);
    EXPECT_EQ(reportsContaining("'InputChannel' has no node for '/Mixing/#TYPE:#CH/PEQ:0/Bank:0/LPF:0/Slope:0'"), 1u);
    EXPECT_EQ(reportsContaining("BandL:0/HPFOn:0"), 2u) << "in the bank and in the one-knob backup";
}

// compare exchanges the buffer and the target. With seeds 1 and 60, mix 1 goes from the 60 set to
// the 1 set, and the buffer takes the 60 set with mix 1 as its source. The second call swaps them
// back.
TEST_F(CopyBufferTest, CompareTwiceLeavesTheTargetAsBefore)
{
    setPEQValues("Mix", 0, 1);
    setPEQValues("Mix", 1, 60);
    const std::vector<int32_t> buffered = peqValues("Mix", 0);
    const std::vector<int32_t> before = peqValues("Mix", 1);
    // With equal sets the exchange would change nothing and the test would pass without proving
    // anything.
    ASSERT_NE(buffered, before);
    ASSERT_EQ(Buffer::copy(kCopyPEQ, kMix0), 0);

    ASSERT_EQ(Buffer::compare(kMix1), 0);
    EXPECT_EQ(peqValues("Mix", 1), buffered);
    ZephraChInfo source;
    EXPECT_EQ(Buffer::getCopiedKind(&source), kCopyPEQ);
    EXPECT_EQ(source, kMix1) << "the buffer holds what the target had";

    ASSERT_EQ(Buffer::compare(kMix1), 0);
    EXPECT_EQ(peqValues("Mix", 1), before);
    // A mix PEQ also goes on the stereo, not on an input.
    EXPECT_EQ(Buffer::paste(kStereo0), 0);
    EXPECT_EQ(Buffer::paste(kInput0), kOtherItemClass);
}

TEST_F(CopyBufferTest, CopiesThatCannotBeMadeLeaveTheBufferEmpty)
{
    // A good copy comes first, so the empty buffer after the failure shows that a failed copy also
    // discards what was there before.
    ASSERT_EQ(Buffer::copy(kCopyPEQ, kInput0), 0);
    EXPECT_EQ(Buffer::copy(kCopyFX, kFxReturn0), kFailed) << "an FX return has no rack on this console";
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyNone);
    EXPECT_EQ(Buffer::copy(kCopyChannelWithSend, kInput0), kNotOnChannel);
    EXPECT_EQ(Buffer::copy(kCopyGEQ, kInput0), kNotOnChannel);
    EXPECT_EQ(Buffer::copy(kCopyScenes, kInput0), kFailed);
    EXPECT_EQ(Buffer::copy(kCopyPEQ, ZephraChInfo(ZephraChInfo::kInput, 20)), kFailed)
        << "an input beyond the model's channels";
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyNone);
    EXPECT_EQ(Buffer::paste(kInput0), kFailed) << "nothing buffered";
}

// Copying the sends of a mix takes what arrives at it from its sources. The type of the target mix
// then decides at paste time how much is written.
TEST_F(CopyBufferTest, SendsToAFixedMixTakeOnlyTheOnSwitches)
{
    // Input 0's send to mix 2, copied; then input 0's send to mix 3 differs in every parameter.
    write("InputChannel/ToMix/Level", { 0, 2 }, KVariant(-1000));
    write("InputChannel/ToMix/Pan", { 0, 2 }, KVariant(5));
    write("InputChannel/ToMix/On", { 0, 2 }, KVariant(1));
    write("InputChannel/ToMix/Pre", { 0, 2 }, KVariant(1));
    // The copy is a snapshot, so the different values written next go to mix 3 without affecting
    // what is buffered.
    ASSERT_EQ(Buffer::copy(kCopySendFrom, kMix2), 0) << "the mix and stereo sources it lacks are passed over";
    write("InputChannel/ToMix/Level", { 0, 3 }, KVariant(-2000));
    write("InputChannel/ToMix/Pan", { 0, 3 }, KVariant(-5));
    write("InputChannel/ToMix/On", { 0, 3 }, KVariant(0));
    write("InputChannel/ToMix/Pre", { 0, 3 }, KVariant(0));
    MMSFUNC::MMSAddress busType = at("Mix/BusType", { 3 });
    ASSERT_EQ(busType.setStringValue("FIXED", 0), 0);

    ASSERT_EQ(Buffer::paste(kMix3), 0);
    EXPECT_EQ(readInt("InputChannel/ToMix/On", { 0, 3 }), 1);
    EXPECT_EQ(readInt("InputChannel/ToMix/Level", { 0, 3 }), -2000);
    EXPECT_EQ(readInt("InputChannel/ToMix/Pan", { 0, 3 }), -5);
    EXPECT_EQ(readInt("InputChannel/ToMix/Pre", { 0, 3 }), 0);

    // The buffer is unchanged between the two pastes. That the level now arrives shows that all
    // the parameters were held and that the bus type is consulted on each paste.
    ASSERT_EQ(busType.setStringValue("VARI", 0), 0);
    ASSERT_EQ(Buffer::paste(kMix3), 0);
    EXPECT_EQ(readInt("InputChannel/ToMix/Level", { 0, 3 }), -1000) << "a variable mix takes every send";
}

TEST_F(CopyBufferTest, ReturnToDefaultKeepsTheGateType)
{
    write("InputChannel/Gate/Bank/Type", { 6 }, KVariant("DUCK", 16));
    write("InputChannel/Gate/Bank/Gate/Threshold", { 6 }, KVariant(-1000));
    // Read from the address after the type is set, in case the default depends on it. The
    // assertion after it makes sure that the value written above is not already the default.
    const int32_t threshold = at("InputChannel/Gate/Bank/Gate/Threshold", { 6 }).defaultValue().toInt();
    ASSERT_NE(threshold, -1000);
    ASSERT_EQ(Buffer::copy(kCopyPEQ, kInput0), 0);

    ASSERT_EQ(Buffer::returnToDefault(kCopyGate, ZephraChInfo(ZephraChInfo::kInput, 6)), 0);
    EXPECT_EQ(readText("InputChannel/Gate/Bank/Type", { 6 }), "DUCK");
    EXPECT_EQ(readInt("InputChannel/Gate/Bank/Gate/Threshold", { 6 }), threshold);
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyPEQ) << "the buffer is not touched";
}

TEST_F(CopyBufferTest, AnFxBusRackCopiesAndAReturnToDefaultLeavesItsStrategySelected)
{
    // FX rack 0 holds a bypassed effect: the strategy that keeps it answers its bypass.
    const MMSFUNC::FieldCollectionForPZ collection;
    MMSFUNC::MMSAddress bypass(&collection, MMSFUNC::FieldCollectionForPZ::kFxRow, nullptr, "FX/Bypass");
    ASSERT_EQ(bypass.setValue(KVariant(1), 0), 0);

    // Calls on a whole channel are checked for 0 or more, so a positive result also counts as
    // success.
    ASSERT_GE(Buffer::returnToDefault(kCopyChannel, kFxBus0), 0);
    EXPECT_EQ(bypass.defaultValue().toInt(), 0) << "a whole channel starts its racks afresh";
    // Set again so that the next check can tell the two strategies apart: one reports 0 as the
    // default, the other the bypass the rack holds now.
    ASSERT_EQ(bypass.setValue(KVariant(1), 0), 0);
    ASSERT_EQ(Buffer::returnToDefault(kCopyGate, kInput0), 0);
    // The default is not a constant here. It is answered by the strategy the last call selected,
    // and that selection stays after the call returns, even though the call reset a gate and no
    // rack.
    EXPECT_EQ(bypass.defaultValue().toInt(), 1) << "a module keeps the loaded effect";
    // The strategy selection is global and the fixture does not restore it, so the test sets both
    // selections itself before going on.
    ZephraInitialValues::setFxDefaultStrategy(false);
    ZephraInitialValues::setInsFxDefaultStrategy(false);

    // The rack of an FX bus is its own FX item.
    ASSERT_EQ(Buffer::copy(kCopyFX, kFxBus0), 0);
    MMSFUNC::MMSAddress otherBypass = bypass;
    ASSERT_EQ(otherBypass.setIndex(0, 1), 0);
    // Rack 1 starts at 0, so the 1 read at the end must have come from the bypass of rack 0.
    ASSERT_EQ(otherBypass.setValue(KVariant(0), 0), 0);
    ASSERT_EQ(Buffer::paste(ZephraChInfo(ZephraChInfo::kFxBus, 1)), 0);
    EXPECT_EQ(otherBypass.value().toInt(), 1);
}

TEST_F(CopyBufferTest, DelayAndGraphicEqReachTheLinkedPartner)
{
    // Inputs 2 and 3, mixes 0 and 1 are pairs.
    MMSFUNC::setStereoLinkControlFactory(&ConsoleTest::makePairLinks);
    write("InputChannel/Delay/On", { 0 }, KVariant(1));
    write("InputChannel/Delay/Time", { 0 }, KVariant(4800));
    ASSERT_EQ(Buffer::copy(kCopyDelay, kInput0), 0);
    // The link is switched on at the target, after the copy. The paste names input 2 alone and
    // still has to reach input 3.
    write("InputChannel/Delay/LRLink", { 2 }, KVariant(1));

    ASSERT_EQ(Buffer::paste(kInput2), 0);
    for (int32_t channel : { 2, 3 }) {
        EXPECT_EQ(readInt("InputChannel/Delay/On", { channel }), 1) << channel;
        EXPECT_EQ(readInt("InputChannel/Delay/Time", { channel }), 4800) << channel;
    }
    EXPECT_EQ(readInt("InputChannel/Delay/LRLink", { 2 }), 1) << "the link itself stays";

    write("Mix/GEQ/On", { 2 }, KVariant(1));
    // Two bands far apart get different gains, so values spread over all bands or put in the wrong
    // place would be noticed.
    write("Mix/GEQ/Band/Gain", { 2, 0, 0 }, KVariant(-300));
    write("Mix/GEQ/Band/Gain", { 2, 0, 30 }, KVariant(450));
    ASSERT_EQ(Buffer::copy(kCopyGEQ, kMix2), 0);
    write("Mix/GEQ/LRLink", { 0 }, KVariant(1));
    ASSERT_EQ(Buffer::paste(kMix0), 0);
    for (int32_t mix : { 0, 1 }) {
        EXPECT_EQ(readInt("Mix/GEQ/On", { mix }), 1) << mix;
        EXPECT_EQ(readInt("Mix/GEQ/Band/Gain", { mix, 0, 0 }), -300) << mix;
        EXPECT_EQ(readInt("Mix/GEQ/Band/Gain", { mix, 0, 30 }), 450) << mix;
    }
}

TEST_F(CopyBufferTest, AWholeChannelGoesBetweenChannelsOfItsClass)
{
    write("StInChannel/Fader/Level", { 0 }, KVariant(-600));
    write("StInChannel/Comp/Bank/Compressor/Ratio", { 0 }, KVariant(40));
    // Source and target are named differently, so a paste that carried the name along would leave
    // "Keys" on the FX return.
    write("StInChannel/Label/Name", { 0 }, KVariant("Keys", 64));
    write("FxRtnChannel/Label/Name", { 0 }, KVariant("Verb", 64));
    ASSERT_EQ(Buffer::copy(kCopyChannel, kStereoInput0), 0);
    EXPECT_FALSE(Buffer::canPaste(kInput0));
    EXPECT_EQ(Buffer::paste(kInput0), kOtherItemClass);

    ASSERT_GE(Buffer::paste(kFxReturn0), 0);
    EXPECT_EQ(readInt("FxRtnChannel/Fader/Level", { 0 }), -600);
    EXPECT_EQ(readInt("FxRtnChannel/Comp/Bank/Compressor/Ratio", { 0 }), 40);
    EXPECT_EQ(readText("FxRtnChannel/Label/Name", { 0 }), "Verb") << "a paste keeps the channel's name";

    // The reset works from the defaults and not from the buffer, so the copied channel is still
    // there afterwards.
    ASSERT_GE(Buffer::returnToDefault(kCopyChannel, kFxReturn0), 0);
    EXPECT_EQ(readInt("FxRtnChannel/Fader/Level", { 0 }), at("FxRtnChannel/Fader/Level", { 0 }).defaultValue().toInt());
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyChannel);
}

// The head amp belongs to a port and not to a channel, so the buffer finds it through the
// channel's patch. Input 8 leads to port 2 and input 9 to port 3, so the gain of 3000 moves from
// port 2 to port 3.
TEST_F(CopyBufferTest, AnInputCopyTakesTheHeadAmpOfThePatchedPort)
{
    const MMSFUNC::FieldCollectionForPZ collection;
    // Level 1 of this path is the port; level 0 is the BuiltIn node.
    auto headAmpGain = [&](int32_t port) {
        MMSFUNC::MMSAddress gain(
            &collection, MMSFUNC::FieldCollectionForPZ::kProcessingRow, nullptr, "BuiltIn/InputPort/HeadAmp/Gain");
        EXPECT_EQ(gain.setIndex(1, port), 0);
        return gain;
    };
    write("InputChannel/Patch/Source", { 8 }, KVariant(PatchValue(0, PatchValue::kBuiltInInput, 0, 0, 2).toId()));
    write("InputChannel/Patch/Source", { 9 }, KVariant(PatchValue(0, PatchValue::kBuiltInInput, 0, 0, 3).toId()));
    // An id of 0 stands for no patch. The copy from this input therefore fails as a whole, even
    // though its own parameters could be read.
    write("InputChannel/Patch/Source", { 10 }, KVariant(0u));
    write("InputChannel/Input/Phase", { 8 }, KVariant(1));
    ASSERT_EQ(headAmpGain(2).setValue(KVariant(3000), 0), 0);

    ASSERT_EQ(Buffer::copy(kCopyInput, ZephraChInfo(ZephraChInfo::kInput, 8)), 0);
    ASSERT_EQ(Buffer::paste(ZephraChInfo(ZephraChInfo::kInput, 9)), 0);
    EXPECT_EQ(readInt("InputChannel/Input/Phase", { 9 }), 1);
    EXPECT_EQ(headAmpGain(3).value().toInt(), 3000);
    EXPECT_EQ(Buffer::copy(kCopyInput, ZephraChInfo(ZephraChInfo::kInput, 10)), kFailed)
        << "no port patched: its head amp cannot be named";
}

// Both the bus's own parameters and the sends stored with the inputs are taken. On the paste the
// input index stays and the mix index changes: the send at { 1, 4 } is written to { 1, 5 }.
TEST_F(CopyBufferTest, CopyWithSendTakesTheBusAndTheSendsArrivingAtIt)
{
    write("Mix/Fader/Level", { 4 }, KVariant(-1500));
    write("InputChannel/ToMix/Level", { 1, 4 }, KVariant(-700));
    ASSERT_GE(Buffer::copy(kCopyChannelWithSend, ZephraChInfo(ZephraChInfo::kMix, 4)), 0);
    ZephraChInfo source;
    EXPECT_EQ(Buffer::getCopiedKind(&source), kCopyChannelWithSend);
    EXPECT_EQ(source, ZephraChInfo(ZephraChInfo::kMix, 4));

    ASSERT_GE(Buffer::paste(ZephraChInfo(ZephraChInfo::kMix, 5)), 0);
    EXPECT_EQ(readInt("Mix/Fader/Level", { 5 }), -1500);
    EXPECT_EQ(readInt("InputChannel/ToMix/Level", { 1, 5 }), -700);
    EXPECT_EQ(Buffer::paste(kMatrix0), kOtherItemClass);
}

} // namespace

namespace {

// The mono and stereo faders of a model that has the mono bus.
class FaderLevelLinkTest : public ::testing::Test {
protected:
    // Field 0 is given a directory of its own here, one whose model has the mono bus.
    FaderLevelLinkTest()
        : m_Fields({ 0 }, std::map<int32_t, std::string> { { 0, TZ8_LEVEL_LINK_DIR } })
    {
    }
    // Addresses go to the fixture's own fields and set the first level only. They keep a pointer
    // to m_Fields, so they must not outlive the fixture.
    MMSFUNC::MMSAddress at(const char* path, int32_t index = 0)
    {
        MMSFUNC::MMSAddress address(&m_Fields, 0, nullptr, path);
        EXPECT_GT(address.depth(), 0u) << path;
        EXPECT_EQ(address.setIndex(0, index), 0) << path;
        return address;
    }
    void write(const char* path, int32_t value, int32_t index = 0)
    {
        ASSERT_EQ(at(path, index).setValue(KVariant(value), 0), 0) << path;
    }
    int32_t read(const char* path, int32_t index = 0) { return at(path, index).value().toInt(); }

    ConsoleTest::ShippedFields m_Fields;
};

TEST_F(FaderLevelLinkTest, AWholeChannelPasteOnOneBusReDerivesTheOther)
{
    write("Stereo/Fader/Level", -1000);
    write("Mono/Fader/Level", -2000);
    write("Mono/Fader/LevelOffset", -600);
    // With the link off the call still returns 0, so success does not mean that a level was
    // changed.
    ASSERT_EQ(Buffer::applyFaderLevelLink(m_Fields, kStereo0), 0);
    EXPECT_EQ(read("Mono/Fader/Level"), -2000) << "the link is off";

    write("Mono/Fader/LevelLinkWithSt", 1);
    ASSERT_EQ(Buffer::applyFaderLevelLink(m_Fields, kStereo0), 0);
    // The offset of -600 is applied through levelToTableIndex, so the expected level is the
    // table's answer and not simply the sum.
    EXPECT_EQ(read("Mono/Fader/Level"), levelToTableIndex(-1000, -600));

    write("Mono/Fader/Level", -3000);
    ASSERT_EQ(Buffer::applyFaderLevelLink(m_Fields, ZephraChInfo(ZephraChInfo::kMono, 0)), 0);
    // In the other direction the offset changes sign: mono at -3000 with an offset of -600 derives
    // the stereo level with +600.
    EXPECT_EQ(read("Stereo/Fader/Level", 0), levelToTableIndex(-3000, 600));
    EXPECT_EQ(read("Stereo/Fader/Level", 1), levelToTableIndex(-3000, 600)) << "both sides of the pair";

    // Both values are moved away from what the reset should give, so each check below needs a real
    // write. The level falls to -32768, the lowest 16-bit value, while the channel is switched on.
    write("Mono/Fader/On", 0);
    write("Mono/Fader/Level", 0);
    ASSERT_EQ(Buffer::resetBusFader(m_Fields, ZephraChInfo(ZephraChInfo::kMono, 0)), 0);
    EXPECT_EQ(read("Mono/Fader/Level"), -32768);
    EXPECT_EQ(read("Mono/Fader/On"), 1);
}

} // namespace
