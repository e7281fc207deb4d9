/*
 * Checks the one-knob modes, in which a single depth drives a whole EQ or compressor. Switching
 * the EQ mode on copies the live EQ to a backup; Intensity then scales the saved gains, while
 * Loudness and Vocal set curves of their own. The compressor mode holds some values fixed, derives
 * threshold, ratio and gain from the depth, and ends when the threshold is set by hand. The order
 * of writes matters: switch on, choose the mode, then set the depth, because switching on can
 * replace the mode and the depth.
 */
#include "LinkTestSupport.h"

#include "ZephraMMS/ZephraOneKnobEQ.h"

#include <gtest/gtest.h>

#include <string>

using namespace LinkTest;

namespace {

// The backup repeats the layout of the live EQ, so the same tail, such as BandL/Gain, names the
// live value under kEQ and the saved one under kBackup.
constexpr const char* kEQ = "PEQ/Bank/";
constexpr const char* kBackup = "PEQ/OneKnobBackup/";

class OneKnobTest : public testing::Test {
protected:
    static std::string at(const char* channel, const char* path) { return std::string(channel) + "/" + path; }
    // Joins the channel kind to the path: "Mix" with kEQ and "BandL/Gain" gives
    // Mix/PEQ/Bank/BandL/Gain. The first index is then the channel of that kind.
    int32_t write(const char* channel, const std::string& path, Indexes indexes, const KVariant& value)
    {
        return model.write(kMixing, at(channel, path.c_str()).c_str(), indexes, value);
    }
    KVariant read(const char* channel, const std::string& path, Indexes indexes)
    {
        return model.read(kMixing, at(channel, path.c_str()).c_str(), indexes);
    }
    int32_t get(const char* channel, const std::string& path, Indexes indexes)
    {
        return read(channel, path, indexes).getInteger();
    }

    LinkedModel model;
};

// --- one-knob EQ ----------------------------------------------------------------------------

TEST_F(OneKnobTest, SwitchingOnSavesTheEqAndSelectsIntensity)
{
    // While the mode is off these are plain writes, hence 0x100: no node acts on them.
    ASSERT_EQ(write("InputChannel", std::string(kEQ) + "BandL/Gain", { 2 }, s(600)), 0x100);
    ASSERT_EQ(write("InputChannel", std::string(kEQ) + "Band/Frequency", { 2, 0, 0, 1 }, u(12000)), 0x100);
    ASSERT_EQ(write("InputChannel", std::string(kEQ) + "HPF/Frequency", { 2 }, u(1000)), 0x100);
    // The mode is read first, so the Intensity found below is known to come from switching on.
    EXPECT_TRUE(read("InputChannel", std::string(kEQ) + "OneKnob/Mode", { 2 }) == text("Vocal"));

    EXPECT_EQ(write("InputChannel", std::string(kEQ) + "OneKnob/On", { 2 }, u(1)), 0x900);
    EXPECT_TRUE(read("InputChannel", std::string(kEQ) + "OneKnob/Mode", { 2 }) == text("Intensity"));
    // Depth 50 is the neutral point of Intensity: 600 * 50 / 50 is 600 again. This is why the live
    // EQ stays as it was when the mode starts.
    EXPECT_EQ(get("InputChannel", std::string(kEQ) + "OneKnob/Depth", { 2 }), 50);
    EXPECT_EQ(get("InputChannel", std::string(kBackup) + "BandL/Gain", { 2 }), 600);
    EXPECT_EQ(get("InputChannel", std::string(kBackup) + "Band/Frequency", { 2, 0, 0, 1 }), 12000);
    EXPECT_EQ(get("InputChannel", std::string(kBackup) + "HPF/Frequency", { 2 }), 1000);
    EXPECT_EQ(get("InputChannel", std::string(kEQ) + "BandL/Gain", { 2 }), 600) << "the live EQ is unchanged";
    EXPECT_EQ(get("InputChannel", std::string(kEQ) + "Band/Frequency", { 2, 0, 0, 1 }), 12000);
}

TEST_F(OneKnobTest, IntensityScalesTheSavedGains)
{
    // A mix's mode reads "Vocal" from the definitions, which serves no mix: nothing happens
    // until a served mode is chosen.
    ASSERT_EQ(write("Mix", std::string(kEQ) + "OneKnob/On", { 1 }, u(1)), 0x900);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "OneKnob/Depth", { 1 }), 0);
    ASSERT_EQ(write("Mix", std::string(kEQ) + "OneKnob/Mode", { 1 }, text("Intensity")), 0x900);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "OneKnob/Depth", { 1 }), 50);
    ASSERT_EQ(write("Mix", std::string(kEQ) + "BandH/Type", { 1 }, u(2)), 0x900) << "watched: written again";
    // Without this saved gain, the 0 expected for the live high band below would prove nothing, as
    // scaling a 0 also gives 0.
    ASSERT_EQ(write("Mix", std::string(kBackup) + "BandH/Gain", { 1 }, s(800)), 0x900);
    struct Case {
        int32_t backupLow;
        int32_t backupMid;
        uint32_t depth;
        int32_t low;
        int32_t mid;
    };
    // The expected gain is the saved gain * depth / 50: 600 at 75 gives 900, -400 at 25 gives
    // -200, 750 at 100 gives 1500. Each depth differs from the one before it, starting from 50, so
    // each depth write is a change and can answer 0x900.
    const Case cases[] = {
        { 600, -450, 75, 900, -700 }, // -675, moved down onto the gain's 0.5 dB grid by the model
        { 600, -450, 0, 0, 0 },
        { -400, 600, 25, -200, 300 },
        { 300, 750, 100, 600, 1500 },
    };
    for (const Case& c : cases) {
        // The answers are not checked here, because the second row repeats the gains of the first
        // and so changes nothing.
        write("Mix", std::string(kBackup) + "BandL/Gain", { 1 }, s(c.backupLow));
        write("Mix", std::string(kBackup) + "Band/Gain", { 1, 0, 0, 1 }, s(c.backupMid));
        ASSERT_EQ(write("Mix", std::string(kEQ) + "OneKnob/Depth", { 1 }, u(c.depth)), 0x900) << c.depth;
        EXPECT_EQ(get("Mix", std::string(kEQ) + "BandL/Gain", { 1 }), c.low) << c.depth;
        EXPECT_EQ(get("Mix", std::string(kEQ) + "Band/Gain", { 1, 0, 0, 1 }), c.mid) << c.depth;
        EXPECT_EQ(get("Mix", std::string(kEQ) + "BandH/Gain", { 1 }), 0) << "a type-2 band is untouched";
    }
    // At depth 50 a saved gain applies unscaled, so the -500 must turn up live without another
    // depth write.
    write("Mix", std::string(kEQ) + "OneKnob/Depth", { 1 }, u(50));
    ASSERT_EQ(write("Mix", std::string(kBackup) + "BandL/Gain", { 1 }, s(-500)), 0x900);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "BandL/Gain", { 1 }), -500) << "a new saved value applies at once";
}

// The calculation works on two variants and needs no model, so this is a plain TEST without the
// fixture.
TEST(OneKnobStrategyTest, IntensityScalesTowardZero)
{
    const ZEPHRA::ZephraOneKnobEQCalcStrategyIntensity intensity;
    EXPECT_TRUE(intensity.calculate(s(600), u(75)) == s(900));
    // -45 * 33 / 50 is -29.7, and dropping the fraction gives -29 where rounding down would give
    // -30. The strategy leaves the 0.5 dB grid to the model, so values off the grid are right
    // here.
    EXPECT_TRUE(intensity.calculate(s(-45), u(33)) == s(-29));
    EXPECT_TRUE(intensity.calculate(s(-45), u(0)) == s(0));
    // A text is not scaled even when it holds digits, and the base class has no curve to offer;
    // both cases answer with an invalid variant.
    EXPECT_FALSE(intensity.calculate(text("600"), u(75)).isValid());
    EXPECT_FALSE(ZEPHRA::ZephraOneKnobEQCalcStrategy().calculate(s(600), u(75)).isValid());
}

TEST_F(OneKnobTest, LoudnessCurveOnAMix)
{
    ASSERT_EQ(write("Mix", std::string(kEQ) + "OneKnob/On", { 4 }, u(1)), 0x900);
    ASSERT_EQ(write("Mix", std::string(kEQ) + "OneKnob/Mode", { 4 }, text("Loudness")), 0x900);
    // Choosing the mode sets the shape of the curve at once, that is band type, frequencies and Q,
    // while the low gain stays at 0 for depth 0.
    EXPECT_EQ(get("Mix", std::string(kEQ) + "OneKnob/Depth", { 4 }), 0);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "BandL/Gain", { 4 }), 0);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "BandH/Type", { 4 }), 1);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "BandL/Frequency", { 4 }), 900);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "Band/Frequency", { 4, 0, 0, 0 }), 4000);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "Band/Frequency", { 4, 0, 0, 1 }), 20000);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "BandH/Frequency", { 4 }), 60000);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "BandL/Q", { 4 }), 560);

    // The depth moves each gain by its own amount, and not all the same way: at 50 the low band is
    // up by 1000 and the first middle band down by as much.
    ASSERT_EQ(write("Mix", std::string(kEQ) + "OneKnob/Depth", { 4 }, u(50)), 0x900);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "BandL/Gain", { 4 }), 1000);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "Band/Gain", { 4, 0, 0, 0 }), -1000);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "Band/Gain", { 4, 0, 0, 1 }), 100);
    EXPECT_EQ(get("Mix", std::string(kEQ) + "BandH/Gain", { 4 }), 500);
}

TEST_F(OneKnobTest, VocalOnAnInputAndNotOnAMix)
{
    // Answers 0x100 because the mode is still off. The same parameter answers 0x900 further down,
    // when the mode is on.
    ASSERT_EQ(write("InputChannel", "PEQ/On", { 7 }, u(1)), 0x100);
    ASSERT_EQ(write("InputChannel", std::string(kEQ) + "OneKnob/On", { 7 }, u(1)), 0x900);
    // Switching on selects Intensity on an input, so Vocal has to be chosen afterwards.
    ASSERT_EQ(write("InputChannel", std::string(kEQ) + "OneKnob/Mode", { 7 }, text("Vocal")), 0x900);
    ASSERT_EQ(write("InputChannel", std::string(kEQ) + "OneKnob/Depth", { 7 }, u(35)), 0x900);
    EXPECT_EQ(get("InputChannel", std::string(kEQ) + "HPF/Frequency", { 7 }), 1080);
    EXPECT_EQ(get("InputChannel", std::string(kEQ) + "HPF/On", { 7 }), 1);

    ASSERT_EQ(write("InputChannel", "PEQ/On", { 7 }, u(0)), 0x900) << "a watched parameter, re-applied";
    // Moves on to 36, since writing 35 again would be no change.
    ASSERT_EQ(write("InputChannel", std::string(kEQ) + "OneKnob/Depth", { 7 }, u(36)), 0x900);
    EXPECT_EQ(get("InputChannel", std::string(kEQ) + "HPF/On", { 7 }), 0) << "the HPF follows the EQ's switch";

    // Read beforehand, so the check holds for any shipped gain. The depth write below answers
    // 0x900 although the EQ stays as it is, so that answer alone does not show that a curve was
    // applied.
    const int32_t lowGain = get("Mix", std::string(kEQ) + "BandL/Gain", { 0 });
    EXPECT_TRUE(read("Mix", std::string(kEQ) + "OneKnob/Mode", { 0 }) == text("Vocal"));
    EXPECT_EQ(write("Mix", std::string(kEQ) + "OneKnob/Depth", { 0 }, u(35)), 0x900) << "not served: answers 1";
    EXPECT_EQ(get("Mix", std::string(kEQ) + "BandL/Gain", { 0 }), lowGain);
    EXPECT_TRUE(read("Mix", std::string(kEQ) + "OneKnob/Mode", { 0 }) == text("Vocal"));
}

TEST_F(OneKnobTest, EqChangesReachThePairedInput)
{
    ASSERT_EQ(model.write(kMixing, "InputChannel/Signal/Relation", { 3 }, u(128)), 0x900) << "the stereo link pairs";
    // The gain goes in on input 4, while the mode is switched on through input 3. Input 4 must
    // still end up with its own backup, mode and depth.
    ASSERT_EQ(write("InputChannel", std::string(kEQ) + "BandL/Gain", { 4 }, s(400)), 0x900) << "mirrored on input 3";
    ASSERT_EQ(write("InputChannel", std::string(kEQ) + "OneKnob/On", { 3 }, u(1)), 0x900);
    EXPECT_TRUE(read("InputChannel", std::string(kEQ) + "OneKnob/Mode", { 4 }) == text("Intensity"));
    EXPECT_EQ(get("InputChannel", std::string(kBackup) + "BandL/Gain", { 4 }), 400);
    EXPECT_EQ(get("InputChannel", std::string(kEQ) + "OneKnob/Depth", { 4 }), 50);
}

// --- one-knob compressor --------------------------------------------------------------------

constexpr const char* kComp = "Comp/Bank/Compressor/";
constexpr const char* kKnob = "Comp/Bank/OneKnob/";

TEST_F(OneKnobTest, CompressorSwitchOnHoldsTheFixedValues)
{
    // Threshold, attack and knee start away from the values the mode holds, so finding the fixed
    // ones afterwards shows that they were written. Depth 30 moves nothing while the mode is off
    // and must go back to 0.
    write("InputChannel", std::string(kComp) + "Threshold", { 1 }, s(-1000));
    write("InputChannel", std::string(kComp) + "Attack", { 1 }, s(40));
    write("InputChannel", std::string(kComp) + "Knee", { 1 }, text("SOFT-1"));
    write("InputChannel", std::string(kKnob) + "Depth", { 1 }, u(30));
    EXPECT_EQ(write("InputChannel", std::string(kKnob) + "On", { 1 }, u(1)), 0x900);
    EXPECT_EQ(get("InputChannel", std::string(kKnob) + "Depth", { 1 }), 0);
    EXPECT_EQ(get("InputChannel", std::string(kComp) + "Threshold", { 1 }), 0);
    EXPECT_EQ(get("InputChannel", std::string(kComp) + "Ratio", { 1 }), 10);
    EXPECT_EQ(get("InputChannel", std::string(kComp) + "Gain", { 1 }), 0);
    EXPECT_EQ(get("InputChannel", std::string(kComp) + "Attack", { 1 }), 25);
    EXPECT_EQ(get("InputChannel", std::string(kComp) + "Release", { 1 }), 296000);
    EXPECT_TRUE(read("InputChannel", std::string(kComp) + "Knee", { 1 }) == text("SOFT-2"));
}

TEST_F(OneKnobTest, CompressorDepthTable)
{
    ASSERT_EQ(write("Matrix", std::string(kKnob) + "On", { 0 }, u(1)), 0x900);
    struct Case {
        uint32_t depth;
        int32_t threshold;
        int32_t ratio;
        int32_t gain;
    };
    // The rows fit two rules: threshold is depth * -54 cut toward zero to a multiple of 100, and
    // gain is depth * 12.6 cut to a multiple of 10. Depth 33 gives -1782 and 415.8, so -1700 and
    // 410. The ratio moves in steps: 50 and 51 share a threshold but not a ratio. The last row
    // drops from 100 to 8, so the values must follow downward too.
    const Case cases[] = {
        { 33, -1700, 15, 410 },
        { 50, -2700, 20, 630 },
        { 51, -2700, 25, 640 },
        { 100, -5400, 60, 1260 },
        { 8, -400, 10, 100 },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(write("Matrix", std::string(kKnob) + "Depth", { 0 }, u(c.depth)), 0x900) << c.depth;
        EXPECT_EQ(get("Matrix", std::string(kComp) + "Threshold", { 0 }), c.threshold) << c.depth;
        EXPECT_EQ(get("Matrix", std::string(kComp) + "Ratio", { 0 }), c.ratio) << c.depth;
        EXPECT_EQ(get("Matrix", std::string(kComp) + "Gain", { 0 }), c.gain) << c.depth;
    }
}

TEST_F(OneKnobTest, CompressorHandSetValuesWhileOn)
{
    ASSERT_EQ(write("Mix", std::string(kKnob) + "On", { 2 }, u(1)), 0x900);
    ASSERT_EQ(write("Mix", std::string(kKnob) + "Depth", { 2 }, u(50)), 0x900);
    // Attack is one of the fixed values: the node puts 25 back, and the mode stays on.
    EXPECT_EQ(write("Mix", std::string(kComp) + "Attack", { 2 }, s(40)), 0x900);
    EXPECT_EQ(get("Mix", std::string(kComp) + "Attack", { 2 }), 25) << "written back";
    EXPECT_EQ(write("Mix", "Comp/Bank/Type", { 2 }, text("EXPANDER")), 0x900);
    EXPECT_EQ(get("Mix", std::string(kComp) + "Threshold", { 2 }), -2700) << "the type changes nothing else";
    EXPECT_EQ(get("Mix", std::string(kKnob) + "On", { 2 }), 1);

    // Threshold is handled differently from attack: the value set by hand wins and the mode ends.
    // The depth goes to 0 without a new calculation, which would have moved the threshold from
    // -1500 to 0.
    EXPECT_EQ(write("Mix", std::string(kComp) + "Threshold", { 2 }, s(-1500)), 0x900);
    EXPECT_EQ(get("Mix", std::string(kKnob) + "On", { 2 }), 0) << "a hand-set threshold ends the mode";
    EXPECT_EQ(get("Mix", std::string(kKnob) + "Depth", { 2 }), 0);
    EXPECT_EQ(get("Mix", std::string(kComp) + "Threshold", { 2 }), -1500);

    // With the mode off the depth is only a stored number, so 70 must not move the threshold.
    EXPECT_EQ(write("Mix", std::string(kKnob) + "Depth", { 2 }, u(70)), 0x100) << "off: left alone";
    EXPECT_EQ(write("Mix", std::string(kComp) + "Attack", { 2 }, s(60)), 0x100);
    EXPECT_EQ(get("Mix", std::string(kComp) + "Threshold", { 2 }), -1500);
    // Mix 5 was not switched on in this test; the switch belongs to each mix.
    EXPECT_EQ(write("Mix", std::string(kKnob) + "Depth", { 5 }, u(70)), 0x100) << "another mix's mode is off";
}

TEST_F(OneKnobTest, CompressorPartnerFollows)
{
    ASSERT_EQ(model.write(kMixing, "InputChannel/Signal/Relation", { 3 }, u(128)), 0x900) << "the stereo link pairs";
    // Switched on through input 4 but driven through input 3, so neither side of the pair is a
    // fixed leader. The write to input 3 answers 0 because its switch is already 1.
    ASSERT_EQ(write("InputChannel", std::string(kKnob) + "On", { 4 }, u(1)), 0x900);
    ASSERT_EQ(write("InputChannel", std::string(kKnob) + "On", { 3 }, u(1)), 0) << "the stereo link mirrored it";
    ASSERT_EQ(write("InputChannel", std::string(kKnob) + "Depth", { 3 }, u(100)), 0x900);
    for (uint32_t channel : { 3u, 4u }) {
        EXPECT_EQ(get("InputChannel", std::string(kComp) + "Threshold", { channel }), -5400) << channel;
        EXPECT_EQ(get("InputChannel", std::string(kComp) + "Ratio", { channel }), 60) << channel;
        EXPECT_EQ(get("InputChannel", std::string(kComp) + "Gain", { channel }), 1260) << channel;
        EXPECT_EQ(get("InputChannel", std::string(kKnob) + "Depth", { channel }), 100) << channel;
    }
    // Input 5 lies just outside the pair and must keep its threshold.
    EXPECT_EQ(get("InputChannel", std::string(kComp) + "Threshold", { 5 }), 0);
}

} // namespace
