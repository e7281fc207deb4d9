/*
 * Checks a family of value expressions in both directions: from a raw integer to its display text
 * or control position, and from a typed text, position, table index or click count back to an
 * integer. In the table-driven part a row pairs a shared const expression with a value range, an
 * input and the expected outcome, and one parameterized body per direction hands the row to a
 * helper such as textOf or fromText. The range matters as much as the expression, because its
 * limits, step and scaling decide how a value is held, snapped and printed. Plain tests cover what
 * does not fit a row: zero-width ranges, partial tables, item counts and colour lookup.
 */
#include "expression/AnalogInputGainExpression.h"
#include "expression/AutoMixerWeightExpression.h"
#include "expression/ChannelColorExpression.h"
#include "expression/ChannelGainExpression.h"
#include "expression/DimmerLevelExpression.h"
#include "expression/DynamicsClassicCompAttackExpression.h"
#include "expression/DynamicsClassicCompRatioExpression.h"
#include "expression/DynamicsDeEsserFrequencyExpression.h"
#include "expression/DynamicsDeEsserQFExpression.h"
#include "expression/DynamicsDecayExpression.h"
#include "expression/DynamicsGainExpression.h"
#include "expression/DynamicsHoldExpression.h"
#include "expression/DynamicsPMCompAttackExpression.h"
#include "expression/DynamicsPMCompRatioExpression.h"
#include "expression/DynamicsPMCompReleaseExpression.h"
#include "expression/DynamicsRangeExpression.h"
#include "expression/DynamicsThresholdExpression.h"
#include "expression/EnumExpressions.h"
#include "expression/ExpressionResult.h"
#include "expression/FadeTimeExpression.h"
#include "expression/FrequencyExpression.h"
#include "expression/MSDecodeSideGainExpression.h"
#include "expression/OnOffExpression.h"
#include "expression/PEQGainExpression.h"
#include "expression/PEQInputLevelExpression.h"
#include "expression/PEQQExpression.h"
#include "expression/PanExpression.h"
#include "expression/PatchPointExpression.h"
#include "expression/RelationExpression.h"
#include "expression/SlopeExpression.h"
#include "expression/TableOnlyExpressions.h"

#include "ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Expression;
using namespace ExpressionTest;

// One row: what an expression shows for a value.
struct TextCase {
    // Becomes the last part of the gtest name through the lambda that closes the instantiation, so
    // it must be unique within that instantiation and use just letters, digits and underscores.
    const char* name;
    // Not owned: it holds the address of one of the namespace-scope constants below, which outlive
    // the test run. A pointer to a temporary would dangle by the time the body runs.
    const IExpression* expression;
    // Limits, step and scaling, in makeInfo's argument order. Values stay raw integers: with a
    // scaling of 100, 1250 stands for 12.5.
    ValueInfo info;
    int32_t value;
    // Expected code. For a result other than kResultOk the text column is not compared, and the
    // rows leave it empty.
    int32_t result;
    std::string text;
};

class FamilyTextTest : public ::testing::TestWithParam<TextCase> { };

// The code is compared unconditionally, while text and length are compared just for rows that
// expect success, since a refused value has no text to hold against the row.
TEST_P(FamilyTextTest, ShowsTheValue)
{
    const TextCase& row = GetParam();
    const TextResult text = textOf(*row.expression, row.value, row.info);
    EXPECT_EQ(text.result, row.result);
    if (row.result == kResultOk) {
        EXPECT_EQ(text.text, row.text);
        // The reported length includes the terminator: "+12" has three characters and must answer
        // 4.
        EXPECT_EQ(text.length, row.text.size() + 1);
    }
}

// Prints whole decibels with an explicit plus: 1200 at scaling 100 reads "+12" and -600 reads
// "-6", while zero carries no sign.
const AnalogInputGainExpression kAnalogGain;
// Keeps one decimal and adds no plus. Its rows pass no scaling to makeInfo, yet 1500 reads "15.0",
// so the hundredths do not come from an argument in the row.
const AutoMixerWeightExpression kAutoMixer;
// Zero sits at the middle position, 180, so the two halves have different slopes: 150 positions
// carry 9600 units below zero and 2400 units above it. -4800 is half of the lower part and lands
// on 30 + 75 = 105.
const ChannelGainExpression kChannelGain;
// Zero sits at position 270 here, leaving 60 positions for the boost up to 2400. Text keeps a
// decimal ("+12.5" for 1250), but typed input lands on the range's step of 100: "-12.4" gives
// -1200.
const PEQInputLevelExpression kEQInputLevel;
// The range minimum, -32768, stands for minus infinity and is not part of the linear scale, which
// starts at the floor of -9600. Position 35 is that floor; 34 and 30 both give the minimum.
const DimmerLevelExpression kDimmer;
// Has the same minus-infinity minimum as the dimmer but a floor of -7200, and takes its values
// from a table: typed "-12.4" goes to the nearest entry, -1200.
const DynamicsRangeExpression kRange;
// Three values read as words: the minimum is "MONO", 0 is "STEREO" and 600 is "EXP.ST". Values
// between them read as signed decibels, such as "+3.5" for 350.
const MSDecodeSideGainExpression kSideGain;
// A normal click goes to the next whole decibel and a fine click moves by the range's step: from
// 1250 one click up gives 1300 or 1260. Typed text also ends on whole decibels, so "5.5" gives 500
// although 550 can be reached by fine clicks.
const PEQGainExpression kEQGain;
// Negative values are left: -63 reads "L63", 0 reads "C" and 5 reads "R5". Typed input also takes
// a plain signed number, so "-7" and "L7" style texts meet in the same scale.
const PanExpression kPan;
const DynamicsGainExpression kDynamicsGain;
const DynamicsThresholdExpression kThreshold;
const DynamicsPMCompAttackExpression kPMAttack;
const DynamicsClassicCompAttackExpression kClassicAttack;
// Decimals drop as the time grows: 5000 reads "50.00m", 50000 "500.0m", 500000 "5000m", and
// 2000000 changes to seconds as "20.00s". A typed number without "m" counts as seconds, so "19.6"
// is 19600 ms, or 1960000 at scaling 100, while "2.7m" is 270.
const DynamicsHoldExpression kHold;
// Its rows use a scaling of 1000 per millisecond: 150000 reads "150m" and 2500000 reads "2.50s".
const DynamicsDecayExpression kDecay;
const DynamicsPMCompReleaseExpression kPMRelease;
// Decimals shrink with size: 150 reads "1.50:1", 400 "4.0:1" and 1000 "10:1". The top value,
// 65535, is not a number of hundredths but the infinite ratio.
const DynamicsClassicCompRatioExpression kClassicRatio;
// Works in tenths, so 25 reads "2.5:1", and 255 is its infinite ratio. A range made for the
// classic ratio would therefore give wrong numbers here.
const DynamicsPMCompRatioExpression kPMRatio;
// Typed values snap to the R40 series, 40 steps per decade. At scaling 10, "1.2k" is 12000, which
// lies nearer to 11800 than to 12500 and gives 11800; "1.25k" is an entry itself and gives 12500.
const FrequencyExpression kFrequency;
const DynamicsDeEsserFrequencyExpression kDeEsserFrequency;
// Text is filled with spaces to four characters, "2.5 " and "1   ", so the trailing blanks in the
// rows are part of the expected result. Typed "0.6" is 60 and goes to the nearest entry, 63.
const DynamicsDeEsserQFExpression kDeEsserQ;
const PEQQExpression kEQQ;
// The stored slope is positive and the sign exists in text alone: 12 reads "-12", and typing "-12"
// gives 12 back.
const SlopeExpression kSlope;
// Shows the name of the nearest known point, so 54 reads "Pre EQ", whose own value is 50. Text and
// value are not exact inverses: 120 reads "Post ON", but typing that name gives 110.
const PatchPointExpression kPatchPoint;
// Acts as a two-way switch on a 0 to 255 range: 255 is "Left" and 0 is "Right". Position 330 gives
// 255, while 329 already gives 0.
const RelationExpression kRelation;
const OnOffExpression kOnOff;
// Shows milliseconds as seconds without a scaling argument: 1500 reads "1.5".
const FadeTimeExpression kFadeTime;

// In hundredths of a decibel: -96 dB to +24 dB, with a step of one whole decibel.
const ValueInfo kGainInfo = makeInfo(-9600, 2400, 100, 100);
// The minimum is the minus-infinity marker and not -327.68 dB; the finite part begins at the
// expression's own floor. The step of 10 is a tenth of a decibel, so typed "-12.34" becomes -1230.
const ValueInfo kDimmerInfo = makeInfo(-32768, 0, 10, 100);
const ValueInfo kRangeInfo = makeInfo(-32768, 0, 100, 100);
const ValueInfo kSideGainInfo = makeInfo(-32768, 600, 10, 100);
const ValueInfo kEQGainInfo = makeInfo(-1800, 1800, 10, 100);
const ValueInfo kPanInfo = makeInfo(-63, 63);
// Hundredths of a millisecond: 20 is 0.2 ms and 2000000 is 20 s.
const ValueInfo kHoldInfo = makeInfo(20, 2000000, 1, 100);
// Hundredths, so 100 is 1:1. The maximum has to stay 65535 for the rows that expect the infinite
// ratio.
const ValueInfo kRatioInfo = makeInfo(100, 65535, 1, 100);
const ValueInfo kOnOffInfo = makeInfo(0, 1);
const std::string kMinusInfinity = std::string("-") + kInfinity;

// The refusal code depends on the expression and cannot be copied from a neighbouring row: a gain,
// ratio or time row outside its limits expects kResultBadArgument, while pan at 64 expects
// kResultOutOfRange. On/off answers kResultOutOfRange even for 5 in a 0 to 10 range, because 5 is
// inside the limits but is neither of its two states.
INSTANTIATE_TEST_SUITE_P(Texts, FamilyTextTest,
    ::testing::Values(
        TextCase { "AnalogGainPositive", &kAnalogGain, makeInfo(-600, 6600, 100, 100), 1200, kResultOk, "+12" },
        TextCase { "AnalogGainNegative", &kAnalogGain, makeInfo(-600, 6600, 100, 100), -600, kResultOk, "-6" },
        TextCase { "AnalogGainZero", &kAnalogGain, makeInfo(-600, 6600, 100, 100), 0, kResultOk, "0" },
        TextCase { "AnalogGainNoScaling", &kAnalogGain, makeInfo(-600, 6600, 100, 0), 1200, kResultOk, "+" },
        TextCase { "AutoMixerOff", &kAutoMixer, makeInfo(-10000, 1500), -10000, kResultOk, "-100.0" },
        TextCase { "AutoMixerTop", &kAutoMixer, makeInfo(-10000, 1500), 1500, kResultOk, "15.0" },
        TextCase { "ChannelGainLowest", &kChannelGain, kGainInfo, -9600, kResultOk, "-96" },
        TextCase { "ChannelGainTop", &kChannelGain, kGainInfo, 2400, kResultOk, "24" },
        TextCase { "EQInputLevelPositive", &kEQInputLevel, kGainInfo, 1250, kResultOk, "+12.5" },
        TextCase { "EQInputLevelLowest", &kEQInputLevel, kGainInfo, -9600, kResultOk, "-96.0" },
        TextCase { "EQInputLevelOutside", &kEQInputLevel, kGainInfo, 2500, kResultBadArgument, "" },
        TextCase { "DimmerMinimum", &kDimmer, kDimmerInfo, -32768, kResultOk, kMinusInfinity },
        TextCase { "DimmerFloor", &kDimmer, kDimmerInfo, -9600, kResultOk, "-96.0" },
        TextCase { "DimmerOutside", &kDimmer, kDimmerInfo, 10, kResultBadArgument, "" },
        TextCase { "RangeMinimum", &kRange, kRangeInfo, -32768, kResultOk, kMinusInfinity },
        TextCase { "RangeZero", &kRange, kRangeInfo, 0, kResultOk, "0" },
        TextCase { "RangeFloor", &kRange, kRangeInfo, -7200, kResultOk, "-72" },
        TextCase { "SideGainStereo", &kSideGain, kSideGainInfo, 0, kResultOk, "STEREO" },
        TextCase { "SideGainMono", &kSideGain, kSideGainInfo, -32768, kResultOk, "MONO" },
        TextCase { "SideGainExpanded", &kSideGain, kSideGainInfo, 600, kResultOk, "EXP.ST" },
        TextCase { "SideGainPositive", &kSideGain, kSideGainInfo, 350, kResultOk, "+3.5" },
        TextCase { "SideGainNegative", &kSideGain, kSideGainInfo, -9000, kResultOk, "-90.0" },
        TextCase { "EQGainPositive", &kEQGain, kEQGainInfo, 1250, kResultOk, "+12.5" },
        TextCase { "EQGainNegative", &kEQGain, kEQGainInfo, -1800, kResultOk, "-18.0" },
        TextCase { "EQGainScalingBelowTen", &kEQGain, makeInfo(-18, 18, 1, 1), 5, kResultBadArgument, "" },
        TextCase { "PanLeft", &kPan, kPanInfo, -63, kResultOk, "L63" },
        TextCase { "PanCentre", &kPan, kPanInfo, 0, kResultOk, "C" },
        TextCase { "PanRight", &kPan, kPanInfo, 5, kResultOk, "R5" },
        TextCase { "PanOutside", &kPan, kPanInfo, 64, kResultOutOfRange, "" },
        TextCase { "DynamicsGainPositive", &kDynamicsGain, makeInfo(0, 1800, 10, 100), 250, kResultOk, "+2.5" },
        TextCase { "DynamicsGainOutside", &kDynamicsGain, makeInfo(0, 1800, 10, 100), -10, kResultBadArgument, "" },
        TextCase { "Threshold", &kThreshold, makeInfo(-5400, 0, 100, 100), -5400, kResultOk, "-54" },
        TextCase { "PMAttack", &kPMAttack, makeInfo(0, 120), 12, kResultOk, "12m" },
        TextCase { "ClassicAttack", &kClassicAttack, makeInfo(10, 80000, 1, 100), 1103, kResultOk, "11.03m" },
        TextCase { "ClassicAttackOutside", &kClassicAttack, makeInfo(10, 80000, 1, 100), 9, kResultBadArgument, "" },
        TextCase { "HoldHundredths", &kHold, kHoldInfo, 5000, kResultOk, "50.00m" },
        TextCase { "HoldTenths", &kHold, kHoldInfo, 50000, kResultOk, "500.0m" },
        TextCase { "HoldWhole", &kHold, kHoldInfo, 500000, kResultOk, "5000m" },
        TextCase { "HoldSeconds", &kHold, kHoldInfo, 2000000, kResultOk, "20.00s" },
        TextCase { "HoldOutside", &kHold, kHoldInfo, 10, kResultBadArgument, "" },
        TextCase { "DecayMilli", &kDecay, makeInfo(3340, 42700000, 1, 1000), 150000, kResultOk, "150m" },
        TextCase { "DecaySeconds", &kDecay, makeInfo(3340, 42700000, 1, 1000), 2500000, kResultOk, "2.50s" },
        TextCase { "PMReleaseMilli", &kPMRelease, makeInfo(8500, 42700000, 1, 1000), 8500, kResultOk, "8.50m" },
        TextCase { "ClassicRatioSmall", &kClassicRatio, kRatioInfo, 150, kResultOk, "1.50:1" },
        TextCase { "ClassicRatioMiddle", &kClassicRatio, kRatioInfo, 400, kResultOk, "4.0:1" },
        TextCase { "ClassicRatioLarge", &kClassicRatio, kRatioInfo, 1000, kResultOk, "10:1" },
        TextCase {
            "ClassicRatioInfinite", &kClassicRatio, kRatioInfo, 65535, kResultOk, std::string(kInfinity) + ":1" },
        TextCase { "PMRatio", &kPMRatio, makeInfo(10, 255, 1, 10), 25, kResultOk, "2.5:1" },
        TextCase {
            "PMRatioInfinite", &kPMRatio, makeInfo(10, 255, 1, 10), 255, kResultOk, std::string(kInfinity) + ":1" },
        TextCase { "FrequencyKilo", &kFrequency, makeInfo(200, 200000, 1, 10), 10000, kResultOk, "1.00k" },
        TextCase { "FrequencyTens", &kFrequency, makeInfo(200, 200000, 1, 10), 125000, kResultOk, "12.5k" },
        TextCase { "FrequencyPlain", &kFrequency, makeInfo(200, 200000, 1, 10), 2500, kResultOk, "250" },
        TextCase {
            "DeEsserFrequencyOutside", &kDeEsserFrequency, makeInfo(8000, 160000, 1, 10), 200, kResultBadArgument, "" },
        TextCase { "DeEsserQFraction", &kDeEsserQ, makeInfo(50, 2500, 1, 100), 250, kResultOk, "2.5 " },
        TextCase { "DeEsserQWhole", &kDeEsserQ, makeInfo(50, 2500, 1, 100), 100, kResultOk, "1   " },
        TextCase { "DeEsserQOutside", &kDeEsserQ, makeInfo(50, 2500, 1, 100), 3000, kResultBadArgument, "" },
        // Every digit shown: a bare "4." reads as a broken value.
        TextCase { "EQQWhole", &kEQQ, makeInfo(100, 16000, 1, 100), 400, kResultOk, "4.00" },
        TextCase { "EQQTenth", &kEQQ, makeInfo(100, 16000, 1, 100), 110, kResultOk, "1.10" },
        TextCase { "EQQLargest", &kEQQ, makeInfo(100, 16000, 1, 100), 16000, kResultOk, "160.00" },
        TextCase { "EQQHundredth", &kEQQ, makeInfo(100, 16000, 1, 100), 125, kResultOk, "1.25" },
        TextCase { "Slope", &kSlope, makeInfo(6, 24), 12, kResultOk, "-12" },
        TextCase { "PatchPointPostOn", &kPatchPoint, makeInfo(10, 140), 120, kResultOk, "Post ON" },
        TextCase { "PatchPointNearest", &kPatchPoint, makeInfo(10, 140), 54, kResultOk, "Pre EQ" },
        TextCase { "PatchPointOutside", &kPatchPoint, makeInfo(10, 140), 5, kResultBadArgument, "" },
        TextCase { "RelationLeft", &kRelation, makeInfo(0, 255), 255, kResultOk, "Left" },
        TextCase { "RelationRight", &kRelation, makeInfo(0, 255), 0, kResultOk, "Right" },
        TextCase { "OnOffOff", &kOnOff, kOnOffInfo, 0, kResultOk, "OFF" },
        TextCase { "OnOffOn", &kOnOff, kOnOffInfo, 1, kResultOk, "ON" },
        TextCase { "OnOffBetween", &kOnOff, makeInfo(0, 10), 5, kResultOutOfRange, "" },
        TextCase { "FadeTime", &kFadeTime, makeInfo(0, 60000), 1500, kResultOk, "1.5" }),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// One row: the value a typed text gives.
struct TypedCase {
    const char* name;
    const IExpression* expression;
    ValueInfo info;
    const char* text;
    int32_t result;
    // Compared just for rows that expect kResultOk; rows for refused text put 0 here as a filler.
    int32_t value;
};

class FamilyFromTextTest : public ::testing::TestWithParam<TypedCase> { };

// Parses the row's text with fromText. The integer is read after a successful parse only, since a
// refusal promises no particular value in the output.
TEST_P(FamilyFromTextTest, ReadsTheTypedText)
{
    const TypedCase& row = GetParam();
    const ValueResult out = fromText(*row.expression, row.text, row.info);
    EXPECT_EQ(out.result, row.result);
    if (row.result == kResultOk) {
        EXPECT_EQ(out.value.getInteger(), row.value);
    }
}

// Leading blanks and letter case do not matter ("  12", "r5", "RIGHT"), but blank text is refused.
// A number beyond the limits is handled per expression: pan holds "R99" at 63 and EQ gain holds
// "-40" at -1800, while slope refuses "30". A unit prefix is read but a full unit is not: "1.2k"
// passes and "1.2kHz" is refused.
INSTANTIATE_TEST_SUITE_P(Texts, FamilyFromTextTest,
    ::testing::Values(TypedCase { "PanLeft", &kPan, kPanInfo, "L10", kResultOk, -10 },
        TypedCase { "PanRightLowerCase", &kPan, kPanInfo, "r5", kResultOk, 5 },
        TypedCase { "PanCentre", &kPan, kPanInfo, "C", kResultOk, 0 },
        TypedCase { "PanCenterWord", &kPan, kPanInfo, "center", kResultOk, 0 },
        TypedCase { "PanZero", &kPan, kPanInfo, "0", kResultOk, 0 },
        TypedCase { "PanNumber", &kPan, kPanInfo, "  12", kResultOk, 12 },
        TypedCase { "PanMinus", &kPan, kPanInfo, "-7", kResultOk, -7 },
        TypedCase { "PanPlus", &kPan, kPanInfo, "+7", kResultOk, 7 },
        TypedCase { "PanBeyond", &kPan, kPanInfo, "R99", kResultOk, 63 },
        TypedCase { "PanUnknownSide", &kPan, kPanInfo, "X5", kResultBadArgument, 0 },
        TypedCase { "PanSideWithoutNumber", &kPan, kPanInfo, "L", kResultBadArgument, 0 },
        TypedCase { "PanEmpty", &kPan, kPanInfo, "   ", kResultBadArgument, 0 },
        TypedCase { "ClassicRatio", &kClassicRatio, kRatioInfo, "4:1", kResultOk, 400 },
        TypedCase { "ClassicRatioSpaced", &kClassicRatio, kRatioInfo, " 2.5 : 1", kResultOk, 250 },
        TypedCase { "ClassicRatioNoNumber", &kClassicRatio, kRatioInfo, ":1", kResultBadArgument, 0 },
        TypedCase { "ClassicRatioBlank", &kClassicRatio, kRatioInfo, "  ", kResultBadArgument, 0 },
        TypedCase { "PMRatio", &kPMRatio, makeInfo(10, 255, 1, 10), "2.5:1", kResultOk, 25 },
        TypedCase { "HoldMilli", &kHold, kHoldInfo, "2.7m", kResultOk, 270 },
        TypedCase { "HoldSeconds", &kHold, kHoldInfo, "19.6", kResultOk, 1960000 },
        TypedCase { "ClassicAttack", &kClassicAttack, makeInfo(10, 80000, 1, 100), "11.03m", kResultOk, 1103 },
        TypedCase { "PMAttack", &kPMAttack, makeInfo(0, 120), "12m", kResultOk, 12 },
        TypedCase { "DeEsserQ", &kDeEsserQ, makeInfo(50, 2500, 1, 100), "2.5", kResultOk, 250 },
        TypedCase { "DeEsserQNearest", &kDeEsserQ, makeInfo(50, 2500, 1, 100), "0.6", kResultOk, 63 },
        TypedCase { "FrequencyPrefix", &kFrequency, makeInfo(200, 200000, 1, 10), "1.25k", kResultOk, 12500 },
        TypedCase { "FrequencyNearestR40", &kFrequency, makeInfo(200, 200000, 1, 10), "1.2k", kResultOk, 11800 },
        TypedCase { "FrequencyWithUnit", &kFrequency, makeInfo(200, 200000, 1, 10), "1.2kHz", kResultBadArgument, 0 },
        TypedCase { "SideGainMono", &kSideGain, kSideGainInfo, "mono", kResultOk, -32768 },
        TypedCase { "SideGainStereo", &kSideGain, kSideGainInfo, "Stereo", kResultOk, 0 },
        TypedCase { "SideGainExpanded", &kSideGain, kSideGainInfo, "exp.st", kResultOk, 600 },
        TypedCase { "SideGainNumber", &kSideGain, kSideGainInfo, "-12.5", kResultOk, -1250 },
        TypedCase { "SideGainJunk", &kSideGain, kSideGainInfo, "wide", kResultBadArgument, 0 },
        TypedCase { "EQGainWholeOnly", &kEQGain, kEQGainInfo, "5.5", kResultOk, 500 },
        TypedCase { "EQGainHeld", &kEQGain, kEQGainInfo, "-40", kResultOk, -1800 },
        TypedCase { "EQInputLevel", &kEQInputLevel, kGainInfo, "-12.4", kResultOk, -1200 },
        TypedCase { "DimmerSnaps", &kDimmer, kDimmerInfo, "-12.34", kResultOk, -1230 },
        TypedCase { "RangeNearestEntry", &kRange, kRangeInfo, "-12.4", kResultOk, -1200 },
        TypedCase { "Threshold", &kThreshold, makeInfo(-5400, 0, 100, 100), "-20", kResultOk, -2000 },
        TypedCase { "DynamicsGain", &kDynamicsGain, makeInfo(0, 1800, 10, 100), "2.5", kResultOk, 250 },
        TypedCase { "SlopeNegative", &kSlope, makeInfo(6, 24), "-12", kResultOk, 12 },
        TypedCase { "SlopeOutside", &kSlope, makeInfo(6, 24), "30", kResultBadArgument, 0 },
        TypedCase { "SlopeBlank", &kSlope, makeInfo(6, 24), " ", kResultBadArgument, 0 },
        TypedCase { "PatchPoint", &kPatchPoint, makeInfo(10, 140), "post on", kResultOk, 110 },
        TypedCase { "PatchPointSpaces", &kPatchPoint, makeInfo(10, 140), "  Pre EQ", kResultOk, 50 },
        TypedCase { "PatchPointUnknown", &kPatchPoint, makeInfo(10, 140), "nope", kResultBadArgument, 0 },
        TypedCase { "RelationLeftNumber", &kRelation, makeInfo(0, 255), "255", kResultOk, 255 },
        TypedCase { "RelationLeftWord", &kRelation, makeInfo(0, 255), "left", kResultOk, 255 },
        TypedCase { "RelationRight", &kRelation, makeInfo(0, 255), "RIGHT", kResultOk, 0 },
        TypedCase { "RelationJunk", &kRelation, makeInfo(0, 255), "up", kResultBadArgument, 0 },
        TypedCase { "OnOffOn", &kOnOff, kOnOffInfo, "on", kResultOk, 1 },
        TypedCase { "OnOffOff", &kOnOff, kOnOffInfo, "Off", kResultOk, 0 },
        TypedCase { "OnOffJunk", &kOnOff, kOnOffInfo, "maybe", kResultBadArgument, 0 },
        TypedCase { "OnOffEmpty", &kOnOff, kOnOffInfo, "", kResultBadArgument, 0 }),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// Typed values round half away from zero: a negative text gives the mirror of its positive one.
const ValueInfo kShippedThresholdInfo = makeInfo(-7200, 0, 1, 100);
// Spans both signs so that a text and its mirror are both inside the limits; the range above ends
// at 0 and would not let "72.005" through unchanged.
const ValueInfo kWideThresholdInfo = makeInfo(-10000, 10000, 1, 100);
// With a scaling of 1 the rounding point falls at 0.5 itself, so 0.4, 0.5 and 0.6 show the three
// sides of it: 0, 1 and 1, and with a minus 0, -1 and -1.
const ValueInfo kWholeThresholdInfo = makeInfo(-100, 100, 1, 1);

// A second instantiation of the same suite needs its own prefix, as "Texts" is taken. "72.005"
// times 100 is 7200.5 and must give 7201, and "-72.005" must give -7201; plain truncation would
// give 7200 and adding a half before rounding down would give -7200 for the negative one. As
// 72.005 has no exact binary form, these rows also catch a half lost to floating-point error.
INSTANTIATE_TEST_SUITE_P(Rounding, FamilyFromTextTest,
    ::testing::Values(TypedCase { "Lowest", &kThreshold, kShippedThresholdInfo, "-72", kResultOk, -7200 },
        TypedCase { "Hundredths", &kThreshold, kShippedThresholdInfo, "-71.99", kResultOk, -7199 },
        TypedCase { "Whole", &kThreshold, kShippedThresholdInfo, "-20", kResultOk, -2000 },
        TypedCase { "Zero", &kThreshold, kShippedThresholdInfo, "0", kResultOk, 0 },
        TypedCase { "MinusZero", &kThreshold, kShippedThresholdInfo, "-0", kResultOk, 0 },
        TypedCase { "PositiveHalfUp", &kThreshold, kWideThresholdInfo, "72.005", kResultOk, 7201 },
        TypedCase { "NegativeHalfDown", &kThreshold, kWideThresholdInfo, "-72.005", kResultOk, -7201 },
        TypedCase { "PositiveBelowHalf", &kThreshold, kWideThresholdInfo, "12.344", kResultOk, 1234 },
        TypedCase { "NegativeBelowHalf", &kThreshold, kWideThresholdInfo, "-12.344", kResultOk, -1234 },
        TypedCase { "PositiveAboveHalf", &kThreshold, kWideThresholdInfo, "12.346", kResultOk, 1235 },
        TypedCase { "NegativeAboveHalf", &kThreshold, kWideThresholdInfo, "-12.346", kResultOk, -1235 },
        TypedCase { "PositiveFourTenths", &kThreshold, kWholeThresholdInfo, "0.4", kResultOk, 0 },
        TypedCase { "NegativeFourTenths", &kThreshold, kWholeThresholdInfo, "-0.4", kResultOk, 0 },
        TypedCase { "PositiveHalf", &kThreshold, kWholeThresholdInfo, "0.5", kResultOk, 1 },
        TypedCase { "NegativeHalf", &kThreshold, kWholeThresholdInfo, "-0.5", kResultOk, -1 },
        TypedCase { "PositiveSixTenths", &kThreshold, kWholeThresholdInfo, "0.6", kResultOk, 1 },
        TypedCase { "NegativeSixTenths", &kThreshold, kWholeThresholdInfo, "-0.6", kResultOk, -1 }),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// One row: the value at a position.
struct PositionCase {
    const char* name;
    const IExpression* expression;
    ValueInfo info;
    // Control position; the scale in these rows runs from 30 at the bottom to 330 at the top.
    uint32_t position;
    int32_t value;
};

class FamilyFromPositionTest : public ::testing::TestWithParam<PositionCase> { };

// Maps the position with fromPosition and expects kResultOk throughout, including for a position
// below the scale, which is held at the bottom: slope at position 0 gives 6.
TEST_P(FamilyFromPositionTest, MapsThePosition)
{
    const PositionCase& row = GetParam();
    const ValueResult out = fromPosition(*row.expression, row.position, row.info);
    EXPECT_EQ(out.result, kResultOk);
    EXPECT_EQ(out.value.getInteger(), row.value);
}

// On a plain scale the value is minimum + (position - 30) * span / 300: slope at 130 is 6 + 100 *
// 18 / 300 = 12. Scales with a floor start at 35 instead. Side gain rises from -9000 at 35 to 0 at
// 270, so 269 gives about -38, which the step of 10 turns into -40. The rows sit on both sides of
// such breaks because an off-by-one there changes the value sharply, as from -32768 to -9600.
INSTANTIATE_TEST_SUITE_P(Positions, FamilyFromPositionTest,
    ::testing::Values(PositionCase { "ChannelGainCentre", &kChannelGain, kGainInfo, 180, 0 },
        PositionCase { "ChannelGainTop", &kChannelGain, kGainInfo, 330, 2400 },
        PositionCase { "ChannelGainBottom", &kChannelGain, kGainInfo, 30, -9600 },
        PositionCase { "ChannelGainHalfDown", &kChannelGain, kGainInfo, 105, -4800 },
        PositionCase { "EQInputLevelBreak", &kEQInputLevel, kGainInfo, 270, 0 },
        PositionCase { "EQInputLevelTop", &kEQInputLevel, kGainInfo, 330, 2400 },
        PositionCase { "DimmerBelowFloor", &kDimmer, kDimmerInfo, 30, -32768 },
        PositionCase { "DimmerJustBelowFloor", &kDimmer, kDimmerInfo, 34, -32768 },
        PositionCase { "DimmerFloor", &kDimmer, kDimmerInfo, 35, -9600 },
        PositionCase { "DimmerTop", &kDimmer, kDimmerInfo, 330, 0 },
        PositionCase { "RangeFloor", &kRange, kRangeInfo, 35, -7200 },
        PositionCase { "RangeBelowFloor", &kRange, kRangeInfo, 31, -32768 },
        PositionCase { "SideGainBelowFloor", &kSideGain, kSideGainInfo, 34, -32768 },
        PositionCase { "SideGainFloor", &kSideGain, kSideGainInfo, 35, -9000 },
        PositionCase { "SideGainRising", &kSideGain, kSideGainInfo, 269, -40 },
        PositionCase { "SideGainStereo", &kSideGain, kSideGainInfo, 270, 0 },
        PositionCase { "SideGainTop", &kSideGain, kSideGainInfo, 330, 600 },
        PositionCase { "EQGainBottom", &kEQGain, kEQGainInfo, 30, -1800 },
        PositionCase { "EQGainCentre", &kEQGain, kEQGainInfo, 180, 0 },
        PositionCase { "EQGainUp", &kEQGain, kEQGainInfo, 255, 900 },
        PositionCase { "PanLeft", &kPan, kPanInfo, 30, -63 }, PositionCase { "PanRight", &kPan, kPanInfo, 330, 63 },
        PositionCase { "AnalogGainBottom", &kAnalogGain, makeInfo(-600, 6600, 100, 100), 30, -600 },
        PositionCase { "AnalogGainTop", &kAnalogGain, makeInfo(-600, 6600, 100, 100), 330, 6600 },
        PositionCase { "SlopeBottom", &kSlope, makeInfo(6, 24), 0, 6 },
        PositionCase { "SlopeTop", &kSlope, makeInfo(6, 24), 330, 24 },
        PositionCase { "SlopeMiddle", &kSlope, makeInfo(6, 24), 130, 12 },
        PositionCase { "ThresholdMiddle", &kThreshold, makeInfo(-5400, 0, 100, 100), 180, -2700 },
        PositionCase { "DynamicsGainUnsigned", &kDynamicsGain, makeInfo(-600, 600, 10, 100), 30, -600 },
        PositionCase { "DynamicsGainMiddle", &kDynamicsGain, makeInfo(-600, 600, 10, 100), 180, 0 },
        PositionCase { "PMAttack", &kPMAttack, makeInfo(0, 120), 180, 60 },
        PositionCase { "RelationBelowTop", &kRelation, makeInfo(0, 255), 329, 0 },
        PositionCase { "RelationTop", &kRelation, makeInfo(0, 255), 330, 255 }),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

// The reverse of the position table, using the same break points, so a change to one direction
// must be matched in the other. Analog gain 3000 is 3600 of 7200 units above its minimum and lands
// on 30 + 150 = 180.
TEST(FamilyPositions, ValuesToPositions)
{
    EXPECT_EQ(positionOf(kChannelGain, -4800, kGainInfo).position, 105u);
    EXPECT_EQ(positionOf(kChannelGain, 0, kGainInfo).position, 180u);
    EXPECT_EQ(positionOf(kEQInputLevel, 0, kGainInfo).position, 270u);
    EXPECT_EQ(positionOf(kEQGain, 900, kEQGainInfo).position, 255u);
    EXPECT_EQ(positionOf(kEQGain, -1800, kEQGainInfo).position, 30u);
    EXPECT_EQ(positionOf(kPan, 0, kPanInfo).position, 180u);
    EXPECT_EQ(positionOf(kDimmer, -32768, kDimmerInfo).position, 30u);
    EXPECT_EQ(positionOf(kDimmer, -9600, kDimmerInfo).position, 35u);
    EXPECT_EQ(positionOf(kDimmer, 0, kDimmerInfo).position, 330u);
    EXPECT_EQ(positionOf(kSideGain, -9000, kSideGainInfo).position, 35u);
    EXPECT_EQ(positionOf(kSideGain, 0, kSideGainInfo).position, 270u);
    EXPECT_EQ(positionOf(kSideGain, 600, kSideGainInfo).position, 330u);
    // One below the top already falls to the bottom position, in line with the switch behaviour in
    // the other direction.
    EXPECT_EQ(positionOf(kRelation, 254, makeInfo(0, 255)).position, 30u);
    EXPECT_EQ(positionOf(kAnalogGain, 3000, makeInfo(-600, 6600, 100, 100)).position, 180u);
}

// A value information from an unbound widget may have minimum = maximum = 0: every division
// by a span is refused instead.
TEST(FamilyPositions, ZeroRangeIsRefusedNotDivided)
{
    // Minimum and maximum are both 0, so each span computed from them is 0 and an integer division
    // by it would be undefined behaviour.
    const ValueInfo unbound = makeInfo(0, 0);
    // Values below, at and above zero are tried because the gain scales have a separate span on
    // each side of their break.
    EXPECT_EQ(positionOf(kChannelGain, -5, unbound).result, kResultBadArgument);
    EXPECT_EQ(positionOf(kChannelGain, 0, unbound).result, kResultBadArgument);
    EXPECT_EQ(positionOf(kEQInputLevel, 5, unbound).result, kResultBadArgument);
    EXPECT_EQ(positionOf(kSideGain, 5, unbound).result, kResultBadArgument);
    // EQ gain and pan refuse with kResultOutOfRange where the others answer kResultBadArgument;
    // callers that compare codes see the difference.
    EXPECT_EQ(positionOf(kEQGain, 5, unbound).result, kResultOutOfRange);
    EXPECT_EQ(positionOf(kPan, -5, unbound).result, kResultOutOfRange);
    // The limits differ here, but the maximum equals the floor, so the span that counts, floor to
    // maximum, is still 0. Checking minimum against maximum alone would miss this.
    EXPECT_EQ(positionOf(kDimmer, -9600, makeInfo(-32768, -9600)).result, kResultBadArgument);
    EXPECT_EQ(positionOf(kRange, -7200, makeInfo(-32768, -7200)).result, kResultBadArgument);
    // The casts give the list one element type; pointers to different classes would leave the
    // initializer list's type undeducible.
    for (const IExpression* expression : { static_cast<const IExpression*>(&kChannelGain),
             static_cast<const IExpression*>(&kEQInputLevel), static_cast<const IExpression*>(&kDimmer),
             static_cast<const IExpression*>(&kSideGain), static_cast<const IExpression*>(&kEQGain) }) {
        // Covers the ends, the centre and a point off the scale. No exact code is demanded, just
        // one not below kResultFailed: what matters is that each call returns instead of dividing
        // by zero.
        for (uint32_t position : { 0u, 30u, 180u, 300u, 330u })
            EXPECT_GE(fromPosition(*expression, position, unbound).result, kResultFailed);
    }
}

// One row: where a value ends up after turning by a number of clicks.
struct StepCase {
    const char* name;
    const IExpression* expression;
    ValueInfo info;
    int32_t value;
    // Signed number of clicks; a count above one is applied as that many moves, so 2 from the
    // dimmer's minimum gives -9600 and then -9590.
    int32_t delta;
    // StepNormal or StepFine. The two can differ in size: pan moves from 0 to 5 on a normal click
    // and to 1 on a fine one.
    uint32_t kind;
    int32_t expected;
};

class FamilyStepTest : public ::testing::TestWithParam<StepCase> { };

TEST_P(FamilyStepTest, MovesByClicks)
{
    const StepCase& row = GetParam();
    const ValueResult out = stepped(*row.expression, row.value, row.info, row.delta, row.kind);
    // Accepts positive codes as well as plain success, so a move that is held at a limit may say
    // so; the value check below still pins the outcome.
    EXPECT_GE(out.result, 0);
    EXPECT_EQ(out.value.getInteger(), row.expected);
}

// The jump across the gap between minus infinity and the floor takes exactly one click either way:
// -32768 to -9600 and back for the dimmer. A click that would pass the limit stops at it: pan from
// 60 goes to 63 and not 65, and EQ gain from 1750 with five clicks stays at 1800.
INSTANTIATE_TEST_SUITE_P(Steps, FamilyStepTest,
    ::testing::Values(StepCase { "DimmerUpFromMinimum", &kDimmer, kDimmerInfo, -32768, 1, StepNormal, -9600 },
        StepCase { "DimmerUpTwoFromMinimum", &kDimmer, kDimmerInfo, -32768, 2, StepNormal, -9590 },
        StepCase { "DimmerDownFromFloor", &kDimmer, kDimmerInfo, -9600, -1, StepNormal, -32768 },
        StepCase { "RangeUpFromMinimum", &kRange, kRangeInfo, -32768, 1, StepNormal, -7200 },
        StepCase { "RangeUpFromFloor", &kRange, kRangeInfo, -7200, 1, StepNormal, -7100 },
        StepCase { "RangeDownFromFloor", &kRange, kRangeInfo, -7200, -1, StepNormal, -32768 },
        StepCase { "SideGainUpFromMinimum", &kSideGain, kSideGainInfo, -32768, 1, StepNormal, -9000 },
        StepCase { "EQGainWholeUp", &kEQGain, kEQGainInfo, 1250, 1, StepNormal, 1300 },
        StepCase { "EQGainWholeDown", &kEQGain, kEQGainInfo, 1250, -1, StepNormal, 1200 },
        StepCase { "EQGainFine", &kEQGain, kEQGainInfo, 1250, 1, StepFine, 1260 },
        StepCase { "EQGainHeldAtTop", &kEQGain, kEQGainInfo, 1750, 5, StepNormal, 1800 },
        StepCase { "DynamicsGainWhole", &kDynamicsGain, makeInfo(0, 1800, 10, 100), 250, 1, StepNormal, 300 },
        StepCase { "PanCoarse", &kPan, kPanInfo, 0, 1, StepNormal, 5 },
        StepCase { "PanCoarseToEnd", &kPan, kPanInfo, 60, 1, StepNormal, 63 },
        StepCase { "PanFine", &kPan, kPanInfo, 0, 1, StepFine, 1 },
        StepCase { "ClassicRatioCoarse", &kClassicRatio, kRatioInfo, 100, 1, StepNormal, 110 },
        StepCase { "ClassicRatioFine", &kClassicRatio, kRatioInfo, 100, 1, StepFine, 105 },
        StepCase { "RelationUp", &kRelation, makeInfo(0, 255), 0, 1, StepNormal, 255 },
        StepCase { "RelationDown", &kRelation, makeInfo(0, 255), 255, -1, StepNormal, 0 }),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(PEQGainExpression, IndexStopsAreMultiplesOfHalfDecibels)
{
    // 37 stops leave 36 intervals over a span of 3600, so neighbouring stops are 100 apart and the
    // ends, -1800 and 1800, are both included.
    const uint32_t stops = 37;
    for (uint32_t index = 0; index < stops; ++index) {
        KVariant out;
        // ASSERT rather than EXPECT: after a failed call the output holds nothing worth testing,
        // so the test ends here.
        ASSERT_EQ(kEQGain.fromIndex(out, index, stops, makeInfo(-1800, 1800, 1, 100)), kResultOk);
        // 50 units are half a decibel at scaling 100. The remainder of a negative multiple is also
        // 0, so the check holds on both sides of zero.
        EXPECT_EQ(out.getInteger() % 50, 0) << "stop " << index << " gives " << out.getInteger();
    }
    KVariant out;
    // -25 lies halfway between -50 and 0 and goes to the larger multiple.
    ASSERT_EQ(kEQGain.fromIndex(out, 1, 3, makeInfo(-50, 0)), kResultOk);
    EXPECT_EQ(out.getInteger(), 0);
}

// Normalizing 5 in a 0 to 1 range succeeds with the value held at 1, and the code 2 tells the
// caller that it was changed. Code that tests for equality with kResultOk would take this for a
// failure.
TEST(OnOffExpression, ClampedValueAnswersTwo)
{
    const ValueResult out = normalized(kOnOff, 5, kOnOffInfo);
    EXPECT_EQ(out.result, 2);
    EXPECT_EQ(out.value.getInteger(), 1);
    // "OFF" takes four characters with its terminator; with 3 as the last argument the answer is
    // kResultNotSupported and not a shortened text.
    EXPECT_EQ(textOf(kOnOff, 0, kOnOffInfo, 0, 3).result, kResultNotSupported);
}

TEST(ChannelColorExpression, ColourOfName)
{
    const ChannelColorExpression colors;
    // Filled with a value that none of the expected colours contain, so a byte that toColor fails
    // to write shows up in the checks.
    ColorBytes colour = { 9, 9, 9, 9 };
    EXPECT_EQ(colors.toColor(colour, KVariant("Orange", 1024)), kResultOk);
    EXPECT_EQ(colour[0], 0);
    EXPECT_EQ(colour[1], 255);
    EXPECT_EQ(colour[2], 127);
    EXPECT_EQ(colour[3], 0);
    EXPECT_EQ(colors.toColor(colour, KVariant("Yellow", 1024)), kResultOk);
    EXPECT_EQ(colour[3], 15);
    // Names match exactly, in case too.
    EXPECT_EQ(colors.toColor(colour, KVariant("orange", 1024)), kResultOk);
    // A name that is not found still answers kResultOk, with these three bytes set to 0. The OR is
    // 0 only if each of them is. The call before left 15 in the last byte, so this also proves
    // that the old colour is cleared.
    EXPECT_EQ(colour[1] | colour[2] | colour[3], 0);
    // A number is no colour name and is treated like an unknown one: success, with zero bytes.
    EXPECT_EQ(colors.toColor(colour, KVariant(2)), kResultOk);
    EXPECT_EQ(colour[1] | colour[2] | colour[3], 0);
    uint32_t count = 0;
    // Counting takes no value information, so a null pointer is passed for it.
    EXPECT_EQ(colors.getItemCount(count, nullptr, TextFormName), kResultOk);
    EXPECT_EQ(count, 9u);
}

// The form argument picks the column of the text table: entry 1 of the filter types is "HIGH
// SHELF" as a label and "HSLF" in short form. Typed text finds its entry without regard to case,
// so "s-3" gives 3.
TEST(EnumExpressions, TablesAndForms)
{
    const DynamicsKneeExpression knee;
    const PanModeExpression panMode;
    const DynamicsDeEsserFilterTypeExpression filter;
    const SignalStereoInputTypeExpression stereoInput;
    EXPECT_EQ(textOf(knee, 0, makeInfo(0, 6), TextFormShort).text, "Hrd");
    EXPECT_EQ(textOf(panMode, 1, makeInfo(0, 2), TextFormLabel).text, "LCR");
    EXPECT_EQ(textOf(filter, 1, makeInfo(0, 2), TextFormLabel).text, "HIGH SHELF");
    EXPECT_EQ(textOf(filter, 1, makeInfo(0, 2), TextFormShort).text, "HSLF");
    EXPECT_EQ(textOf(stereoInput, 4, makeInfo(0, 5), TextFormLabel).text, "LR Inv");
    EXPECT_EQ(fromText(knee, "s-3", makeInfo(0, 6)).value.getInteger(), 3);
    KVariant out;
    // Item 5 is refused although the range's maximum is 5, and item 4 is accepted, so the last
    // usable item is not simply the maximum.
    EXPECT_EQ(knee.valueOfItem(out, 5, makeInfo(0, 5)), kResultOutOfRange);
    EXPECT_EQ(knee.valueOfItem(out, 4, makeInfo(0, 5)), kResultOk);

    const struct {
        // Bound to a temporary in each row. Brace initialization of an aggregate extends the
        // temporary's life to that of the array; giving this struct a constructor would end that
        // and leave the references dangling in the loop.
        const IExpression& expression;
        uint32_t count;
    } counts[] = { { ABSelectExpression(), 2 }, { BusTypeExpression(), 2 }, { DynamicsKeyinSourceExpression(), 14 },
        { DynamicsKeyinSurroundLinkExpression(), 4 }, { DynamicsTypeExpression(), 6 }, { EffectTypeExpression(), 18 },
        { IconNameExpression(), 56 }, { PEQTypeExpression(), 3 }, { SignalTypeExpression(), 3 } };
    // Guards the table sizes: adding or dropping an entry in one of these tables must be matched
    // by its count above.
    for (const auto& table : counts) {
        uint32_t count = 0;
        EXPECT_EQ(table.expression.getItemCount(count, nullptr, TextFormName), kResultOk);
        EXPECT_EQ(count, table.count);
    }
}

TEST(PartialTables, ConstructorsTakeAPartOfTheSharedTable)
{
    // From the fourth entry on, the range table starts at minus infinity and then -69 dB.
    const DynamicsRangeExpression from69(3, 71);
    // The floor follows the chosen part of the table and is not fixed by the class; the full table
    // of kRange still answers -7200 further down.
    EXPECT_EQ(from69.floorValue(), -6900);
    // 71 stops fit minus infinity plus the 70 whole decibels from -69 to 0.
    EXPECT_EQ(from69.getStepCount(kRangeInfo, StepFine), 71u);
    EXPECT_EQ(stepped(from69, -32768, kRangeInfo, 1, StepNormal).value.getInteger(), -6900);
    EXPECT_EQ(kRange.floorValue(), -7200);

    const SlopeExpression steepOnly(2, 2);
    // Starting at the third of 6, 12, 18 and 24 leaves 18 and 24, so 6 goes to the nearest
    // remaining entry, 18, even though the range itself still allows 6.
    EXPECT_EQ(normalized(steepOnly, 6, makeInfo(6, 24)).value.getInteger(), 18);
    // Start and count both lie past the end of the table; the expression must still report one
    // step instead of none.
    const SlopeExpression beyond(9, 9);
    EXPECT_EQ(beyond.getStepCount(makeInfo(6, 24), StepFine), 1u);

    // At 40 steps per decade, entry 80 is two decades above the first: 200 becomes 20000, or 2 kHz
    // at scaling 10. The 41 entries from there cover one decade with both ends included.
    const FrequencyExpression upperDecade(80, 41);
    EXPECT_EQ(normalized(upperDecade, 200, makeInfo(200, 200000, 1, 10)).value.getInteger(), 20000);
    EXPECT_EQ(upperDecade.getStepCount(makeInfo(200, 200000), StepFine), 41u);
}

// Sets an expression with a table beside one without. The release table holds values at its ends,
// 62 and 9990, whereas the gate relies on the range alone.
TEST(TableOnlyExpressions, ReleaseTableAndTablelessGate)
{
    const DynamicsClassicCompReleaseExpression release;
    const GateAttackExpression gate;
    EXPECT_EQ(release.getStepCount(makeInfo(62, 9990), StepFine), 301u);
    EXPECT_EQ(normalized(release, 0, makeInfo(62, 9990)).value.getInteger(), 62);
    EXPECT_EQ(normalized(release, 20000, makeInfo(62, 9990)).value.getInteger(), 9990);
    // With no table the range's step does the snapping: 7 with a step of 5 goes to 5.
    EXPECT_EQ(normalized(gate, 7, makeInfo(0, 100, 5)).value.getInteger(), 5);
    // The text comes from the range's scaling too: 7 divided by 10 reads "0.7".
    EXPECT_EQ(textOf(gate, 7, makeInfo(0, 100, 1, 10)).text, "0.7");
}

} // namespace
