/*
 * Checks the expressions that show a delay stored in microseconds as milliseconds, feet, metres,
 * frames or samples. Each unit is tested for its text, for typed input, or for the distance moved
 * by fine and normal clicks, with results rounded to the step of the value information. The frame
 * and sample table expressions get their rate when constructed. The forwarding ones follow a
 * process-wide choice made by the two select functions, so those tests must select first, then
 * convert, and finally restore the choice.
 */
#include "expression/DelaySelection.h"
#include "expression/DelayTimeExpression.h"
#include "expression/DelayTimeFeetExpression.h"
#include "expression/DelayTimeFrameExpression.h"
#include "expression/DelayTimeFrameTableExpression.h"
#include "expression/DelayTimeMeterExpression.h"
#include "expression/DelayTimeSampleExpression.h"
#include "expression/DelayTimeSampleTableExpression.h"
#include "expression/ExpressionResult.h"

#include "ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using namespace Expression;
using namespace ExpressionTest;

// Scaling 1000 relates the stored microseconds to milliseconds: 1000000 is one second, shown as
// 1000.00.
const ValueInfo kDelayInfo = makeInfo(0, 1000000, 1, 1000);

TEST(DelayTimeExpression, MillisecondsWithTheLastDigitDropped)
{
    const DelayTimeExpression delay;
    EXPECT_EQ(textOf(delay, 1000000, kDelayInfo).text, "1000.00");
    // 12.345 ms is cut to 12.34, not rounded.
    EXPECT_EQ(textOf(delay, 12345, kDelayInfo).text, "12.34");
    EXPECT_EQ(textOf(delay, 12345, kDelayInfo, 0, 0).result, kResultNotSupported);
}

TEST(DelayTimeExpression, TypedMilliseconds)
{
    const DelayTimeExpression delay;
    ValueResult out = fromText(delay, "12.5", kDelayInfo);
    EXPECT_EQ(out.result, kResultOk);
    EXPECT_EQ(out.value.getInteger(), 12500);
    // The suffix k multiplies by a thousand: 2000 ms is 2000000 µs, which is held to the maximum
    // of 1000000. Text without a number is refused here, whereas DefaultExpression reads it as 0.
    out = fromText(delay, "2k", kDelayInfo);
    EXPECT_EQ(out.result, kResultOutOfRange);
    EXPECT_EQ(out.value.getInteger(), 1000000);
    out = fromText(delay, "-3", kDelayInfo);
    EXPECT_EQ(out.result, kResultOutOfRange);
    EXPECT_EQ(out.value.getInteger(), 0);
    EXPECT_EQ(fromText(delay, "soon", kDelayInfo).result, kResultBadArgument);
}

TEST(DelayTimeExpression, NormalStepsMoveInWholeMilliseconds)
{
    const DelayTimeExpression delay;
    // A normal click goes to the next whole millisecond in its direction, so from 12345 the first
    // click down only drops the remainder and gives 12000. From a value that is already whole it
    // moves a full millisecond.
    EXPECT_EQ(stepped(delay, 12345, kDelayInfo, 1, StepNormal).value.getInteger(), 13000);
    EXPECT_EQ(stepped(delay, 12345, kDelayInfo, -1, StepNormal).value.getInteger(), 12000);
    EXPECT_EQ(stepped(delay, 12000, kDelayInfo, -1, StepNormal).value.getInteger(), 11000);
    const ValueInfo tenMicroseconds = makeInfo(0, 1000000, 10, 1000);
    EXPECT_EQ(stepped(delay, 12345, tenMicroseconds, 1, StepFine).value.getInteger(), 12350);
    EXPECT_EQ(stepped(delay, 5, tenMicroseconds, -3, StepFine).value.getInteger(), 0);
}

TEST(DelayTimeExpression, PositionsAreLinearAndNormalized)
{
    const DelayTimeExpression delay;
    const ValueInfo info = makeInfo(0, 1000000, 10, 1000);
    EXPECT_EQ(fromPosition(delay, 180, info).value.getInteger(), 500000);
    // One of the 300 positions is worth 3333.3 µs, which the 10 µs step turns into 3330. Position
    // 400 lies beyond the end and gives the maximum.
    EXPECT_EQ(fromPosition(delay, 31, info).value.getInteger(), 3330);
    EXPECT_EQ(fromPosition(delay, 400, info).value.getInteger(), 1000000);
    EXPECT_EQ(positionOf(delay, 500000, info).position, 180u);
}

TEST(DelayTimeFeetExpression, FeetWithOneDecimal)
{
    const DelayTimeFeetExpression feet;
    EXPECT_EQ(textOf(feet, 1000, kDelayInfo).text, "1.1");
    const ValueResult out = fromText(feet, "10", kDelayInfo);
    EXPECT_EQ(out.result, kResultOk);
    // One foot takes about 887.1 µs, so 10 feet are 8871 µs and the 1000 µs above are 1.127 feet,
    // shown as 1.1. Two feet are 1774.2 µs, which becomes 1770 on the 10 µs grid used in the last
    // check.
    EXPECT_EQ(out.value.getInteger(), 8871);
    EXPECT_EQ(fromText(feet, "", kDelayInfo).result, kResultBadArgument);
    EXPECT_EQ(fromText(feet, "5000", kDelayInfo).result, kResultOutOfRange);
    // One normal click: from 1.1 ft rounded to 1 ft up to 2 ft, in whole steps.
    EXPECT_EQ(stepped(feet, 1000, makeInfo(0, 1000000, 10), 1, StepNormal).value.getInteger(), 1770);
}

TEST(DelayTimeMeterExpression, MetresWithOneDecimal)
{
    const DelayTimeMeterExpression metres;
    EXPECT_EQ(textOf(metres, 1000000, kDelayInfo).text, "343.6");
    const ValueInfo step1 = makeInfo(0, 1000000, 1);
    // A tenth of a metre takes about 291 µs. A fine click moves by that quantum and a normal click
    // by a whole metre, 2910 µs.
    EXPECT_EQ(stepped(metres, 0, step1, 1, StepFine).value.getInteger(), 291);
    EXPECT_EQ(stepped(metres, 0, step1, 1, StepNormal).value.getInteger(), 2910);
    EXPECT_EQ(stepped(metres, 100, step1, -5, StepFine).value.getInteger(), 0);
    // Without a step there is no grid from which to form the quantum, so the click is refused.
    EXPECT_EQ(stepped(metres, 0, makeInfo(0, 1000000, 0), 1, StepFine).result, kResultOutOfRange);
    // A step above the tenth-metre quantum leaves no quantum.
    EXPECT_EQ(stepped(metres, 0, makeInfo(0, 1000000, 500), 1, StepFine).result, kResultOutOfRange);
}

// Start times of frames 0 to 24 at 24 frames per second, indexed by frame number and rounded to 20
// µs: frame 1 is 41666.7, stored as 41660, and frame 2 is 83333.3, stored as 83340. The step in
// m_info has to match this rounding, or typed and stepped values would miss the table entries.
constexpr std::array<uint32_t, 25> kFrames24
    = { 0, 41660, 83340, 125000, 166660, 208340, 250000, 291660, 333340, 375000, 416660, 458340, 500000, 541660, 583340,
          625000, 666660, 708340, 750000, 791660, 833340, 875000, 916660, 958340, 1000000 };

class FrameTableTest : public ::testing::Test {
protected:
    const DelayTimeFrameTableExpression m_frames { 24.0, kFrames24.data(), kFrames24.size() };
    const ValueInfo m_info = makeInfo(0, 1000000, 20, 1000);
};

TEST_F(FrameTableTest, FramesWithTwoDecimals)
{
    EXPECT_EQ(textOf(m_frames, 41660, m_info).text, "1.00");
    EXPECT_EQ(textOf(m_frames, 1000000, m_info).text, "24.00");
}

TEST_F(FrameTableTest, NormalStepsGoToTheNextWholeFrame)
{
    // 50000 lies between frame 1 at 41660 and frame 2 at 83340, so a click goes to one of these.
    // At either end of the table further clicks change nothing.
    EXPECT_EQ(stepped(m_frames, 50000, m_info, 1, StepNormal).value.getInteger(), 83340);
    EXPECT_EQ(stepped(m_frames, 50000, m_info, -1, StepNormal).value.getInteger(), 41660);
    EXPECT_EQ(stepped(m_frames, 41660, m_info, 1, StepNormal).value.getInteger(), 83340);
    EXPECT_EQ(stepped(m_frames, 1000000, m_info, 5, StepNormal).value.getInteger(), 1000000);
    EXPECT_EQ(stepped(m_frames, 0, m_info, -1, StepNormal).value.getInteger(), 0);
}

TEST_F(FrameTableTest, FineStepsMoveByHundredthsOfAFrame)
{
    // 1.00 frame + 0.01 frame = 42083.3 µs, rounded to the 20 µs step.
    EXPECT_EQ(stepped(m_frames, 41660, m_info, 1, StepFine).value.getInteger(), 42080);
    EXPECT_EQ(stepped(m_frames, 100, m_info, -3, StepFine).value.getInteger(), 0);
}

TEST_F(FrameTableTest, PositionsSnapToWholeFrames)
{
    // Frames reach their maximum at position 300, not 330. The middle is therefore 165, which
    // gives frame 12 at 500000.
    EXPECT_EQ(fromPosition(m_frames, 300, m_info).value.getInteger(), 1000000);
    EXPECT_EQ(fromPosition(m_frames, 30, m_info).value.getInteger(), 0);
    EXPECT_EQ(fromPosition(m_frames, 165, m_info).value.getInteger(), 500000);
    EXPECT_EQ(positionOf(m_frames, 500000, m_info).position, 165u);
}

TEST_F(FrameTableTest, TypedFramesRoundToTheStep)
{
    ValueResult out = fromText(m_frames, "1", m_info);
    EXPECT_EQ(out.result, kResultOk);
    EXPECT_EQ(out.value.getInteger(), 41660);
    out = fromText(m_frames, "30", m_info);
    EXPECT_EQ(out.result, kResultOutOfRange);
    EXPECT_EQ(out.value.getInteger(), 1000000);
    EXPECT_EQ(fromText(m_frames, "", m_info).result, kResultBadArgument);
    // A rate of 0 has no frame duration; typed frames then give 0 instead of a division by zero.
    const DelayTimeFrameTableExpression stopped(0.0, kFrames24.data(), kFrames24.size());
    EXPECT_EQ(fromText(stopped, "3", m_info).value.getInteger(), 0);
}

class SampleTableTest : public ::testing::Test {
protected:
    const DelayTimeSampleTableExpression m_samples { 48000.0 };
    const ValueInfo m_info = makeInfo(0, 1000000, 10, 1000);
};

TEST_F(SampleTableTest, SamplesRightAlignedInFive)
{
    EXPECT_EQ(textOf(m_samples, 1000, m_info).text, "   48");
    EXPECT_EQ(textOf(m_samples, 1000000, m_info).text, "48000");
}

TEST_F(SampleTableTest, TypedSamplesRoundToTheStep)
{
    ValueResult out = fromText(m_samples, "48", m_info);
    EXPECT_EQ(out.result, kResultOk);
    EXPECT_EQ(out.value.getInteger(), 1000);
    // 1 sample is 20.83 µs: 20 on a 10 µs grid.
    EXPECT_EQ(fromText(m_samples, "1", m_info).value.getInteger(), 20);
}

TEST_F(SampleTableTest, StepsMoveByHundredOrSingleSamples)
{
    // 48 samples round to 0 hundreds; one fine click gives 100 samples = 2083.3 µs.
    EXPECT_EQ(stepped(m_samples, 1000, m_info, 1, StepFine).value.getInteger(), 2080);
    // A normal click moves by one sample, so here it is the smaller of the two: 49 samples are
    // 1020.8 µs, giving 1020. Sixty clicks down from 48 samples would go below zero and stop at 0.
    EXPECT_EQ(stepped(m_samples, 1000, m_info, 1, StepNormal).value.getInteger(), 1020);
    EXPECT_EQ(stepped(m_samples, 1000, m_info, -60, StepNormal).value.getInteger(), 0);
    EXPECT_EQ(stepped(m_samples, 1000, makeInfo(0, 1000000, 0), 1, StepNormal).result, kResultOutOfRange);
}

// The selection is process-wide: each test leaves it as it found it (30 fps, 48000 Hz).
class DelaySelectionTest : public ::testing::Test {
protected:
    // GoogleTest runs this even when an ASSERT ended the test body early, so a failed test does
    // not pass its rate on to the next one.
    void TearDown() override
    {
        EXPECT_EQ(selectDelayFrameExpression(KVariant(0)), kResultOk);
        EXPECT_EQ(selectDelaySampleExpression(KVariant("48000", 1024)), kResultOk);
    }

    const DelayTimeFrameExpression m_frames;
    const DelayTimeSampleExpression m_samples;
    const ValueInfo m_info = makeInfo(0, 1000000, 20, 1000);
};

// framesBelowOneSecond is a time in microseconds, not a count: the whole frame reached by one
// normal click down from one second. At 30 fps that is frame 29, 966666.7 µs, rounded to 966660.
// At 29.97 fps one second is not a whole frame, so the click also lands on frame 29, at 967640.
struct FrameSettingCase {
    int32_t setting;
    const char* oneSecond;
    int32_t framesBelowOneSecond;
};

class FrameSettingTest : public DelaySelectionTest, public ::testing::WithParamInterface<FrameSettingCase> { };

TEST_P(FrameSettingTest, SelectsTheFrameRate)
{
    ASSERT_EQ(selectDelayFrameExpression(KVariant(GetParam().setting)), kResultOk);
    EXPECT_EQ(textOf(m_frames, 1000000, m_info).text, GetParam().oneSecond);
    EXPECT_EQ(stepped(m_frames, 1000000, m_info, -1, StepNormal).value.getInteger(), GetParam().framesBelowOneSecond);
}

INSTANTIATE_TEST_SUITE_P(Settings, FrameSettingTest,
    ::testing::Values(FrameSettingCase { 0, "30.00", 966660 }, FrameSettingCase { 1, "30.00", 966660 },
        FrameSettingCase { 2, "29.97", 967640 }, FrameSettingCase { 3, "29.97", 967640 },
        FrameSettingCase { 4, "25.00", 960000 }, FrameSettingCase { 5, "24.00", 958340 }));

TEST_F(DelaySelectionTest, UnknownFrameSettingKeepsTheRate)
{
    // Starts from 29.97 because a refused setting that fell back to 30 would otherwise go
    // unnoticed. The setting must be an integer: the string "2" is refused although 2 is valid.
    ASSERT_EQ(selectDelayFrameExpression(KVariant(3)), kResultOk);
    EXPECT_EQ(selectDelayFrameExpression(KVariant(6)), kResultFailed);
    EXPECT_EQ(selectDelayFrameExpression(KVariant(-1)), kResultFailed);
    EXPECT_EQ(selectDelayFrameExpression(KVariant("2", 1024)), kResultFailed);
    EXPECT_EQ(textOf(m_frames, 1000000, m_info).text, "29.97");
}

TEST_F(DelaySelectionTest, WordClockSourceSelectsTheSampleRate)
{
    EXPECT_EQ(textOf(m_samples, 1000, m_info).text, "   48");
    // The rate is recognised with the "Int" prefix, and also as the bare "48000" used in TearDown.
    // It must be a string; the integer 48000 is refused, and a refusal keeps 96000 in force.
    ASSERT_EQ(selectDelaySampleExpression(KVariant("Int 96000", 1024)), kResultOk);
    EXPECT_EQ(textOf(m_samples, 1000, m_info).text, "   96");
    EXPECT_EQ(selectDelaySampleExpression(KVariant("Int 44100", 1024)), kResultFailed);
    EXPECT_EQ(selectDelaySampleExpression(KVariant(48000)), kResultFailed);
    EXPECT_EQ(textOf(m_samples, 1000, m_info).text, "   96");
}

TEST_F(DelaySelectionTest, ForwardingExpressionsHaveNoStepsOfTheirOwn)
{
    // Both queries answer 0, where DefaultExpression gives at least 1, so callers must not divide
    // by these results.
    EXPECT_EQ(m_frames.getStepCount(m_info, StepFine), 0u);
    EXPECT_EQ(m_samples.getAccelerationFactor(m_info, 5, StepNormal), 0u);
    uint32_t items = 9;
    EXPECT_EQ(m_frames.getItemCount(items, nullptr, TextFormName), kResultNotSupported);
    EXPECT_EQ(items, 0u);
}

} // namespace
