/*
 * Holds the shared enumeration expressions to their conversions between item value and text, dial
 * degree or position, and to their stepping. Text checks run through two helpers that fold a
 * result code and its output into one struct, so an expectation can look at either. A table of
 * cases drives one common text test, and separate tests cover what is peculiar to single
 * enumerations. The dial, position and step tests work mainly on the two-item and four-item
 * enumerations, where the rounding can be followed by hand. Nothing here attaches model items or
 * listeners, so the shared instances are only asked for conversions.
 */
#include "klib/KVariant.h"
#include "uiexpressions/DanteClockMuteEnumExpression.h"
#include "uiexpressions/DanteClockSyncEnumExpression.h"
#include "uiexpressions/EnumExpressions.h"
#include "uiexpressions/SharedExpressions.h"
#include "uiexpressions/UIExpressionResult.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace UIExpressions;

struct Written {
    int32_t result;
    std::string text;
};

// Offers the expression `size` bytes of a 64-byte buffer, so `size` must stay at or below 64. The
// leading zero makes an untouched buffer read as empty, and the x fill makes stray characters
// visible after a text that lacks its terminator.
Written textOf(ITextExpression_v0& expression, int32_t value, uint32_t size = 32, uint32_t flags = 0)
{
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    buffer[0] = '\0';
    const int32_t result = expression.valueToText(buffer, size, KVariant(value), flags);
    // The text is taken over only on plain success. After a refusal it is empty, so tests of
    // failures compare the result code.
    return { result, result == kResultOk ? std::string(buffer) : std::string() };
}

struct Parsed {
    int32_t result;
    int32_t value;
};

// Passes the length without the terminator, and 0 for a null text. The start value -99 belongs to
// no enumeration listed here, so it shows up when a conversion leaves its output alone.
Parsed valueOf(ITextExpression_v0& expression, const char* text)
{
    KVariant out(int32_t { -99 });
    const int32_t result
        = expression.textToValue(out, text, text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0, 0);
    return { result, out.getInteger() };
}

// ---- every enumeration: its texts, its buffer size and the round trip -------------------

struct EnumCase {
    const char* name;
    // A plain function pointer, which the captureless lambdas below convert to. The shared
    // instance is fetched when the test body runs, not while the cases are being listed.
    EnumerateExpression& (*get)();
    std::vector<std::pair<int32_t, const char*>> items; // value, text
    // Bytes for the longest text plus its terminator: "100,000(100G)" has 13 characters, so the
    // link speeds need 14.
    uint32_t textSize;
};

// Values are not always item indexes: the clock sync list jumps from 10 to 255, and the clock mute
// values are powers of two. The extension counts are only sampled, but the sample must include a
// two-digit one because the test derives the buffer size from the longest text listed.
std::vector<EnumCase> enumCases()
{
    return {
        { "OnOff", []() -> EnumerateExpression& { return sharedOnOffEnumExpression(); }, { { 0, "OFF" }, { 1, "ON" } },
            4 },
        { "LinkSpeed", []() -> EnumerateExpression& { return sharedLinkSpeedEnumExpression(); },
            { { 0, "" }, { 1, "10" }, { 2, "100" }, { 3, "1,000(G)" }, { 4, "10,000(10G)" }, { 5, "100,000(100G)" } },
            14 },
        { "FaultStatus", []() -> EnumerateExpression& { return sharedFaultStatusEnumExpression(); },
            { { 0, "none" }, { 1, "warning" }, { 2, "error" }, { 3, "fault" } }, 8 },
        { "ExtensionCount", []() -> EnumerateExpression& { return sharedExtensionCountEnumExpression(); },
            { { 0, "0" }, { 9, "9" }, { 16, "16" } }, 3 },
        { "WCDIOSync", []() -> EnumerateExpression& { return sharedWCDIOSyncEnumExpression(); },
            { { 0, "Unknown (No clock)" }, { 1, "Unlock" }, { 2, "Lock but not sync'ed" }, { 3, "SRC ON" },
                { 4, "Sync'ed" } },
            21 },
        { "WCMasterSync", []() -> EnumerateExpression& { return sharedWCMasterSyncEnumExpression(); },
            { { 0, "Unlock" }, { 1, "Trying to lock" }, { 2, "Locked" } }, 15 },
        { "DanteClockSync", []() -> EnumerateExpression& { return sharedDanteClockSyncEnumExpression(); },
            { { 0, "Starting up" }, { 1, "Initializing" }, { 2, "Faulty" }, { 3, "Disabled" }, { 4, "Listening" },
                { 5, "Leader prepairing" }, { 6, "Running as Leader" }, { 7, "Passive" }, { 8, "Uncalibrated" },
                { 9, "Running as Follower" }, { 10, "Passive listening" }, { 255, "Invalid" } },
            20 },
        { "DanteClockMute", []() -> EnumerateExpression& { return sharedDanteClockMuteEnumExpression(); },
            { { 0, "Not muted" }, { 1, "Muted: Clock sync" }, { 2, "Muted: External clock" },
                { 4, "Muted: Internal clock" }, { 8, "Muted: PTP" }, { 16, "Muted: User operation" } },
            22 },
    };
}

class EnumerationTextTest : public testing::TestWithParam<EnumCase> { };

// Each text is written into a buffer of exactly the reported size and then read back to its value.
// The longest text is found on the way, so that the size can be shown to be neither too small nor
// too generous.
TEST_P(EnumerationTextTest, EveryTextRoundTripsInABufferOfTheTextSize)
{
    const EnumCase& c = GetParam();
    EnumerateExpression& expression = c.get();
    uint32_t size = 0;
    ASSERT_EQ(expression.getTextSize(size, KVariant(0), 0), kResultOk);
    EXPECT_EQ(size, c.textSize);
    size_t longest = 0;
    int32_t longestValue = 0;
    for (const auto& [value, text] : c.items) {
        // The strict comparison keeps the first of equally long texts. For the clock mute that is
        // value 2, since "Muted: External clock" and "Muted: Internal clock" both have 21
        // characters.
        if (std::strlen(text) > longest) {
            longest = std::strlen(text);
            longestValue = value;
        }
        const Written written = textOf(expression, value, c.textSize);
        EXPECT_EQ(written.result, kResultOk) << value;
        EXPECT_EQ(written.text, text);
        const Parsed parsed = valueOf(expression, text);
        EXPECT_EQ(parsed.result, kResultOk) << text;
        EXPECT_EQ(parsed.value, value);
    }
    EXPECT_EQ(longest + 1, c.textSize) << "the size fits the longest text exactly";
    // One byte less must refuse the longest text outright instead of cutting it short.
    EXPECT_EQ(textOf(expression, longestValue, c.textSize - 1).result, kResultBadArgument);
    EXPECT_EQ(valueOf(expression, "no such text").result, kResultBadArgument);
    // A null text has its own result code, distinct from a text that matches no item.
    EXPECT_EQ(valueOf(expression, nullptr).result, kResultNoText);
    // The full 64 bytes are offered so that the flag, not the size, is what gets refused.
    EXPECT_EQ(textOf(expression, 0, 64, 0x20000).result, kResultNotSupported);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Enumerations, EnumerationTextTest, testing::ValuesIn(enumCases()),
    [](const testing::TestParamInfo<EnumCase>& info) { return std::string(info.param.name); });

TEST(Enumerations, OnOffReadsAndRefusesItemTwo)
{
    ITextExpression_v0& onOff = sharedOnOffEnumExpression();
    EXPECT_EQ(textOf(onOff, 1).text, "ON");
    EXPECT_EQ(valueOf(onOff, "OFF").value, 0);
    EXPECT_EQ(textOf(onOff, 2).result, kResultBadArgument);
    EXPECT_EQ(textOf(onOff, -1).result, kResultBadArgument);
    uint32_t size = 0;
    // This enumeration checks the value even when only the size is asked for; the clock sync
    // enumeration does not.
    EXPECT_EQ(onOff.getTextSize(size, KVariant(2), 0), kResultBadArgument);
    EXPECT_EQ(onOff.getTextSize(size, KVariant(0), 0x10000), kResultNotSupported) << "no range text";
    // 0xFFFF is the largest flag value below the refused 0x10000, so the pair marks where the
    // refusal begins.
    EXPECT_EQ(onOff.getTextSize(size, KVariant(0), 0xFFFF), kResultOk);
    EXPECT_EQ(textOf(onOff, 0, 32, 0x10000).result, kResultNotSupported);
    EXPECT_EQ(textOf(onOff, 1, 32, 4).text, "ON") << "no alternate texts: the plain one";
    EXPECT_EQ(onOff.valueToText(nullptr, 32, KVariant(0), 0), kResultNoText);
}

TEST(Enumerations, LinkSpeedNeedsFourteenBytes)
{
    ITextExpression_v0& speed = sharedLinkSpeedEnumExpression();
    EXPECT_EQ(textOf(speed, 5, 14).text, "100,000(100G)");
    EXPECT_EQ(textOf(speed, 5, 13).result, kResultBadArgument);
    EXPECT_EQ(textOf(speed, 1, 13).result, kResultBadArgument) << "the size counts, not the text";
}

TEST(Enumerations, ClockSyncValueTwoFiftyFiveIsInvalid)
{
    ITextExpression_v0& sync = sharedDanteClockSyncEnumExpression();
    EXPECT_EQ(textOf(sync, 255).text, "Invalid");
    EXPECT_EQ(valueOf(sync, "Invalid").value, 255);
    // Values 11 and 255 share one text, but reading it gives 255, so 11 does not survive a round
    // trip.
    EXPECT_EQ(textOf(sync, 11).text, "Invalid");
    // These are the neighbours of the accepted values: 12 follows 11, and 254 and 256 enclose 255.
    for (int32_t refused : { 12, 254, 256, -1 })
        EXPECT_EQ(textOf(sync, refused).result, kResultBadArgument) << refused;
    // "Starting up" would fit in 12 bytes, yet 19 are refused because the enumeration asks for 20
    // whatever the value.
    EXPECT_EQ(textOf(sync, 0, 19).result, kResultBadArgument);
    uint32_t size = 0;
    // 200 has no text, but the size is still reported, as it does not depend on the value here.
    EXPECT_EQ(sync.getTextSize(size, KVariant(200), 0), kResultOk);
    EXPECT_EQ(size, 20u);
    EXPECT_EQ(sync.getTextSize(size, KVariant(0), 0x10000), kResultNotSupported);
    EXPECT_EQ(textOf(sync, 0, 32, 0x10000).result, kResultNotSupported);
}

TEST(Enumerations, ClockMuteTakesSingleBitsOnly)
{
    ITextExpression_v0& mute = sharedDanteClockMuteEnumExpression();
    // 3 is 1 + 2 and 24 is 8 + 16: a combination of bits has no text, even though each of its bits
    // has one.
    EXPECT_EQ(textOf(mute, 3).result, kResultBadArgument);
    EXPECT_EQ(textOf(mute, 24).result, kResultBadArgument);
    EXPECT_EQ(textOf(mute, 5).result, kResultBadArgument) << "item 5 is not the value 5";
    EXPECT_EQ(textOf(mute, 8, 21).result, kResultBadArgument);
    EXPECT_EQ(textOf(mute, 8, 64, 0x10000).result, kResultNotSupported);
    EXPECT_EQ(valueOf(mute, "Muted: PTP").value, 8);
}

TEST(Enumerations, TextIsReadWithinItsLength)
{
    KVariant out;
    // Only the first 5 characters count, so "errorXYZ" reads as "error", which is value 2.
    ASSERT_EQ(sharedFaultStatusEnumExpression().textToValue(out, "errorXYZ", 5, 0), kResultOk);
    EXPECT_EQ(out.getInteger(), 2);
    // With length 0 the characters "100" are ignored. They would otherwise give value 2.
    ASSERT_EQ(sharedLinkSpeedEnumExpression().textToValue(out, "100", 0, 0), kResultOk);
    EXPECT_EQ(out.getInteger(), 0) << "nothing typed is the empty first item";
}

// ---- dial, positions, stepping ------------------------------------------------------------

struct DegreeRow {
    int32_t degree;
    uint32_t level;
    int32_t item;
    int32_t result;
};

class TwoItemDialTest : public testing::TestWithParam<DegreeRow> { };

// Two items sit at 30 and 330 degrees. The degree is first wrapped into one turn and then held to
// that range: 390 becomes 30 and gives item 0, whereas clamping first would give item 1. Likewise
// -1 becomes 359, is held to 330 and reports an adjustment. The halfway point 180 belongs to the
// upper item, 179 to the lower, and rounding to an item inside the range is not reported as an
// adjustment.
TEST_P(TwoItemDialTest, DegreeWrapsAndClamps)
{
    const DegreeRow& row = GetParam();
    KVariant out(int32_t { -7 });
    EXPECT_EQ(sharedOnOffEnumExpression().degreeToValue(out, row.degree, row.level), row.result);
    EXPECT_EQ(out.getInteger(), row.item);
}

INSTANTIATE_TEST_SUITE_P(Degrees, TwoItemDialTest,
    testing::Values(DegreeRow { 390, 1, 0, kResultOk }, DegreeRow { 330, 1, 1, kResultOk },
        DegreeRow { 331, 1, 1, kResultAdjusted }, DegreeRow { 10, 1, 0, kResultAdjusted },
        DegreeRow { -30, 1, 1, kResultOk }, DegreeRow { 180, 1, 1, kResultOk }, DegreeRow { 179, 1, 0, kResultOk },
        DegreeRow { 720 + 30, 0, 0, kResultOk }, DegreeRow { -1, 1, 1, kResultAdjusted }));

TEST(EnumerationDial, ItemsSpreadOverThirtyToThreeHundredThirty)
{
    EnumerateExpression& count = sharedExtensionCountEnumExpression();
    int32_t degree = 0;
    // The 17 items 0 to 16 share 300 degrees, 18.75 each: item 8 lies at 30 + 150 = 180.
    ASSERT_EQ(count.valueToDegree(degree, KVariant(8)), kResultOk);
    EXPECT_EQ(degree, 180);
    ASSERT_EQ(count.valueToDegree(degree, KVariant(16)), kResultOk);
    EXPECT_EQ(degree, 330);
    degree = -1;
    // 17 is one past the last item. The refusal must leave the caller's degree as it was.
    EXPECT_EQ(count.valueToDegree(degree, KVariant(17)), kResultBadArgument);
    EXPECT_EQ(degree, -1);
}

TEST(EnumerationAvailability, AboveLevelOneTheFirstTwoItemsGiveWay)
{
    EnumerateExpression& fault = sharedFaultStatusEnumExpression();
    // The arguments are the item and then the level. Item 1 is lost between levels 1 and 2, while
    // item 2 stays even at 1000.
    EXPECT_TRUE(fault.isAvailable(1, 1));
    EXPECT_FALSE(fault.isAvailable(1, 2));
    EXPECT_TRUE(fault.isAvailable(2, 1000));

    KVariant out;
    // Position 1 of 4 is item 1: at level 2 the nearer of item 0 (searched, not available)
    // and item 2 is a tie, so the upper one wins.
    EXPECT_EQ(fault.positionToValue(out, 1, 4, 2), kResultAdjusted);
    EXPECT_EQ(out.getInteger(), 2);
    EXPECT_EQ(fault.positionToValue(out, 1, 4, 1), kResultOk);
    EXPECT_EQ(out.getInteger(), 1);
    // Below item 0 lies -1, nearer than item 2: held to 0.
    EXPECT_EQ(fault.degreeToValue(out, 30, 2), kResultOk);
    EXPECT_EQ(out.getInteger(), 0);
}

TEST(EnumerationPositions, ItemsSpreadOverThePositions)
{
    EnumerateExpression& fault = sharedFaultStatusEnumExpression();
    uint32_t position = 0;
    // Four items over positions 0 to 6: item 2 lands on 2 * 6 / 3 = 4, and item 3 on the last one.
    ASSERT_EQ(fault.valueToPosition(position, KVariant(2), 7), kResultOk);
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(fault.valueToPosition(position, KVariant(4), 7), kResultBadArgument);
    EXPECT_EQ(fault.valueToPosition(position, KVariant(1), 0), kResultBadArgument);
    KVariant out;
    // Position 99 is held to 6, which is item 3, and still counts as plain success.
    ASSERT_EQ(fault.positionToValue(out, 99, 7, 0), kResultOk) << "held to the last position";
    EXPECT_EQ(out.getInteger(), 3);
    // A single position leaves no span to spread the items over, so it is refused.
    EXPECT_EQ(fault.positionToValue(out, 0, 1, 0), kResultBadArgument);
}

// A start item, the signed number of steps, the level that decides which items are available, and
// the item expected.
struct StepRow {
    int32_t from;
    int32_t steps;
    uint32_t level;
    int32_t to;
};

class EnumerationStepTest : public testing::TestWithParam<StepRow> { };

// Steps past either end stop there and still succeed: 1 plus 10 gives 3. At level 2 item 1 is
// passed over, so one step up from 0 reaches 2, and two steps down from 3 go by way of 2 to 0.
TEST_P(EnumerationStepTest, MovesOverAvailableItems)
{
    const StepRow& row = GetParam();
    KVariant item(row.from);
    EXPECT_EQ(sharedFaultStatusEnumExpression().stepValue(item, row.steps, row.level, 9), kResultOk);
    EXPECT_EQ(item.getInteger(), row.to);
}

INSTANTIATE_TEST_SUITE_P(Steps, EnumerationStepTest,
    testing::Values(StepRow { 0, 1, 0, 1 }, StepRow { 0, 2, 0, 2 }, StepRow { 1, 10, 0, 3 }, StepRow { 2, -1, 0, 1 },
        StepRow { 0, -1, 0, 0 }, StepRow { 2, 0, 0, 2 }, StepRow { 3, -1, 2, 2 }, StepRow { 3, -2, 2, 0 },
        StepRow { 0, 1, 2, 2 }));

TEST(EnumerationSteps, ValueThatIsNoItemIsRefused)
{
    KVariant item(int32_t { 9 });
    // 9 lies outside items 0 to 3. It is refused and kept, not pulled to the nearest item before
    // stepping.
    EXPECT_EQ(sharedFaultStatusEnumExpression().stepValue(item, 1, 0, 0), kResultBadArgument);
    EXPECT_EQ(item.getInteger(), 9);
}

} // namespace
