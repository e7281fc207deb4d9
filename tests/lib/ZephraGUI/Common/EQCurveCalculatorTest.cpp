/*
 * Verifies the arithmetic behind the EQ curve display in two stages. Parameter snapshots are first
 * turned into band records of frequency, gain, Q and section type, and the records then into
 * second-order filter coefficients. The coefficient tests compare the magnitude response with
 * independent analog prototypes, so they do not depend on how the coefficients are calculated. The
 * band tests start from records filled with sentinel values, which shows the fields a setup leaves
 * unwritten. The graphic EQ has its own setup and its own rule for Q, tested at the end.
 */
#include <gtest/gtest.h>

#include "ZephraGUI/Common/EQCurveCalculator.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <vector>

using ZEPHRA::EQBandSet;
using ZEPHRA::EQCoefficients;
using ZEPHRA::EQCurveCalculator;
using ZEPHRA::EQFilterRecord;
using ZEPHRA::EQParameterSnapshot;
using ZEPHRA::GraphicEQBandSet;
using ZEPHRA::GraphicEQParameterSnapshot;

namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

// |H(e^jw)| of a section: (b0 + b1 z^-1 + b2 z^-2) / (1 - c1 z^-1 - c2 z^-2).
double sectionMagnitude(const EQCoefficients& c, double frequency, double sampleRate)
{
    // z^-1 on the unit circle. f / fs is the fraction of a full turn per sample, so half the
    // sample rate gives -1.
    const Complex z1 = std::polar(1.0, -2 * kPi * frequency / sampleRate);
    const Complex z2 = z1 * z1;
    return std::abs(
        (double(c.b0) + double(c.b1) * z1 + double(c.b2) * z2) / (1.0 - double(c.c1) * z1 - double(c.c2) * z2));
}

// The analog prototypes, normalised to a corner of 1 rad/s, with A = 10^(|G|/20), S = sqrt(A).
// The bilinear transform pre-warped to the corner maps a digital frequency f to
// W = tan(pi f / fs) / tan(pi f0 / fs), so |H_digital(f)| = |H_analog(jW)|.
using Prototype = std::function<Complex(Complex s, double A, double Q)>;

// At the corner s = j the terms s * s and 1 cancel, which leaves A: the peak has exactly the
// requested gain. Far from the corner the ratio tends to 1.
Complex bellBoost(Complex s, double A, double Q)
{
    return (s * s + A * s / Q + 1.0) / (s * s + s / Q + 1.0);
}
// The reciprocal of the boost, so a cut mirrors the boost of the same size on a dB scale.
Complex bellCut(Complex s, double A, double Q)
{
    return (s * s + s / Q + 1.0) / (s * s + A * s / Q + 1.0);
}
Complex bandPass(Complex s, double, double Q)
{
    return (s / Q) / (s * s + s / Q + 1.0);
}
Complex notch(Complex s, double, double Q)
{
    return (s * s + 1.0) / (s * s + s / Q + 1.0);
}
// Squares of first-order shelves: gain A at DC (low) or at high frequencies (high).
Complex lowShelfBoost(Complex s, double A, double)
{
    // At DC this is sqrt(A) squared, which is A; at high frequencies it tends to 1.
    return std::pow((s + std::sqrt(A)) / (s + 1.0), 2);
}
Complex lowShelfCut(Complex s, double A, double)
{
    return std::pow((s + 1.0) / (s + std::sqrt(A)), 2);
}
Complex highShelfBoost(Complex s, double A, double)
{
    return std::pow((std::sqrt(A) * s + 1.0) / (s + 1.0), 2);
}
Complex highShelfCut(Complex s, double A, double)
{
    return std::pow((s + 1.0) / (std::sqrt(A) * s + 1.0), 2);
}
Complex lowPass2(Complex s, double, double Q)
{
    return 1.0 / (s * s + s / Q + 1.0);
}
Complex highPass2(Complex s, double, double Q)
{
    return s * s / (s * s + s / Q + 1.0);
}
Complex lowPass1(Complex s, double, double)
{
    return 1.0 / (s + 1.0);
}
Complex highPass1(Complex s, double, double)
{
    return s / (s + 1.0);
}
// First-order shelves: 8 low (boost corner at f0), 9 high, 10 low (cut corner at f0), 11 high.
Complex shelf8Boost(Complex s, double A, double)
{
    return (s + A) / (s + 1.0);
}
Complex shelf8Cut(Complex s, double A, double)
{
    return (s + 1.0) / (s + A);
}
Complex shelf9Boost(Complex s, double A, double)
{
    return (A * s + 1.0) / (s + 1.0);
}
Complex shelf9Cut(Complex s, double A, double)
{
    return (s + 1.0) / (A * s + 1.0);
}
// At DC the gain is A, as for type 8, but the pole lies at 1 / A and the zero at the corner. Type
// 8 has them the other way about: its pole is at the corner and its zero at A.
Complex shelf10Boost(Complex s, double A, double)
{
    return (s + 1.0) / (s + 1.0 / A);
}
Complex shelf10Cut(Complex s, double A, double)
{
    return (s + 1.0 / A) / (s + 1.0);
}
// Goes from 1 at DC to A at high frequencies with the pole at A, whereas type 9 has its pole at
// the corner.
Complex shelf11Boost(Complex s, double A, double)
{
    return A * (s + 1.0) / (s + A);
}
Complex shelf11Cut(Complex s, double A, double)
{
    return (s / A + 1.0) / (s + 1.0);
}

double referenceMagnitude(const Prototype& prototype, double f, double f0, double fs, double gainDb, double q)
{
    // Evaluates the prototype at the pre-warped frequency. For f = f0 the ratio is exactly 1, the
    // prototype's corner. For 4000 Hz against 1000 Hz at 48 kHz it is tan(15°) / tan(3.75°), about
    // 4.09 instead of 4.
    const double w = std::tan(kPi * f / fs) / std::tan(kPi * f0 / fs);
    // A comes from the absolute gain and is never below 1: both +9 and -9 dB give about 2.82. The
    // direction lies in the prototype, which is why boosts and cuts have separate functions.
    return std::abs(prototype(Complex(0, w), std::pow(10.0, std::fabs(gainDb) / 20.0), q));
}

// Compares exactly, without a tolerance: a neutral section has to hand its input on unchanged, not
// nearly so.
void expectPassThrough(const EQCoefficients& c)
{
    EXPECT_EQ(c.b0, 1.0f);
    EXPECT_EQ(c.b1, 0.0f);
    EXPECT_EQ(c.b2, 0.0f);
    EXPECT_EQ(c.c1, 0.0f);
    EXPECT_EQ(c.c2, 0.0f);
}

TEST(EQCurveCalculatorTest, SectionsFollowTheirAnalogPrototypes)
{
    struct Row {
        int32_t type;
        float gain;
        float q;
        Prototype prototype;
    };
    const std::vector<Row> rows = {
        { 0, 6.0f, 2.0f, bellBoost },
        { 0, -9.0f, 2.0f, bellCut },
        { 1, 0.0f, 1.5f, bandPass }, // 0 dB still band-pass
        { 1, 4.0f, 1.5f, bandPass },
        { 1, -4.0f, 1.5f, notch },
        { 2, 6.0f, 1.0f, lowShelfBoost },
        { 2, -9.0f, 1.0f, lowShelfCut },
        { 3, 6.0f, 1.0f, highShelfBoost },
        { 3, -9.0f, 1.0f, highShelfCut },
        { 4, 1.0f, 0.707106f, lowPass2 },
        { 4, 0.0f, 3.0f, lowPass2 }, // switched off still filters
        { 5, 1.0f, 0.541196f, highPass2 },
        { 5, 0.0f, 0.707106f, highPass2 },
        { 6, 1.0f, 0.707106f, lowPass1 },
        { 7, 0.0f, 0.707106f, highPass1 },
        { 8, 6.0f, 1.0f, shelf8Boost },
        { 8, -9.0f, 1.0f, shelf8Cut },
        { 9, 6.0f, 1.0f, shelf9Boost },
        { 9, -9.0f, 1.0f, shelf9Cut },
        { 10, 6.0f, 1.0f, shelf10Boost },
        { 10, -9.0f, 1.0f, shelf10Cut },
        { 11, 6.0f, 1.0f, shelf11Boost },
        { 11, -9.0f, 1.0f, shelf11Cut },
    };
    const double f0 = 1000.0;
    // 32000 is below the floor and computes as 44100.
    const std::vector<std::pair<int32_t, double>> rates
        = { { 48000, 48000.0 }, { 32000, 44100.0 }, { 96000, 96000.0 } };
    for (const Row& row : rows) {
        for (const auto& [rate, effectiveRate] : rates) {
            SCOPED_TRACE(testing::Message() << "type " << row.type << " gain " << row.gain << " rate " << rate);
            EQCoefficients c;
            EQCurveCalculator::computeSection(c, rate, row.q, row.gain, static_cast<float>(f0), row.type);
            for (double f : { 31.0, 250.0, 700.0, 1000.0, 1400.0, 4000.0, 15000.0 }) {
                const double expected = referenceMagnitude(row.prototype, f, f0, effectiveRate, row.gain, row.q);
                // The absolute part of the tolerance is needed where the expected value is 0, as
                // for the notch at its centre of 1000 Hz. A purely relative bound would allow no
                // error at all there.
                EXPECT_NEAR(sectionMagnitude(c, f, effectiveRate), expected, 2e-4 * expected + 2e-5) << "at " << f;
            }
        }
    }
}

TEST(EQCurveCalculatorTest, GainsATypeDoesNotActOnGiveExactPassThrough)
{
    struct Row {
        int32_t type;
        float gain;
    };
    // Bells and shelves are neutral at 0 dB, the pass filters 4 to 7 at negative gains, and types
    // outside 0 to 11 at any gain. Type 1 is absent because it still filters at 0 dB, and so do
    // the pass filters, as the table of the previous test shows.
    const std::vector<Row> rows = {
        { 0, 0.0f },
        { 2, 0.0f },
        { 3, 0.0f },
        { 8, 0.0f },
        { 9, 0.0f },
        { 10, 0.0f },
        { 11, 0.0f },
        { 4, -1.0f },
        { 5, -0.5f },
        { 6, -3.0f },
        { 7, -1.0f },
        { 12, 6.0f },
        { 255, -6.0f },
        { -1, 6.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " gain " << row.gain);
        // Starting from nines exposes a coefficient that the pass-through branch forgets to write.
        EQCoefficients c { 9, 9, 9, 9, 9 };
        EQCurveCalculator::computeSection(c, 48000, 1.0f, row.gain, 1000.0f, row.type);
        expectPassThrough(c);
    }
}

TEST(EQCurveCalculatorTest, InputsBelowTheirFloorsAreRaised)
{
    // Compares the bytes, so a raised input has to give the very same coefficients as the floor
    // itself, not merely similar ones.
    const auto same
        = [](const EQCoefficients& a, const EQCoefficients& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    EQCoefficients low;
    EQCoefficients floor;
    // Each pair changes one input: the rate has a floor of 44100, the frequency of 16 Hz and Q of
    // 0.1. The gain is 6 dB throughout, because a bell of 0 dB would be a pass-through for any
    // input and the comparison would prove nothing.
    EQCurveCalculator::computeSection(low, 8000, 1.0f, 6.0f, 1000.0f, 0);
    EQCurveCalculator::computeSection(floor, 44100, 1.0f, 6.0f, 1000.0f, 0);
    EXPECT_TRUE(same(low, floor));
    EQCurveCalculator::computeSection(low, 48000, 1.0f, 6.0f, 2.0f, 0);
    EQCurveCalculator::computeSection(floor, 48000, 1.0f, 6.0f, 16.0f, 0);
    EXPECT_TRUE(same(low, floor));
    EQCurveCalculator::computeSection(low, 48000, 0.0f, 6.0f, 1000.0f, 0);
    EQCurveCalculator::computeSection(floor, 48000, 0.1f, 6.0f, 1000.0f, 0);
    EXPECT_TRUE(same(low, floor));
}

TEST(EQCurveCalculatorTest, PowerOfTenMatchesTheLibrary)
{
    // The tolerance scales with the result, since the values run from below 1e-12 up to 1e10.
    for (double y : { 0.0, 1.0, -1.0, 0.3, 0.05, 0.75, 2.5, -3.7, 10.0, -12.25 })
        EXPECT_NEAR(EQCurveCalculator::powerOfTen(y), std::pow(10.0, y), 1e-10 * std::pow(10.0, y)) << y;
    // Exponents far out of range end in infinity or zero.
    EXPECT_EQ(EQCurveCalculator::powerOfTen(1e300), HUGE_VAL);
    EXPECT_EQ(EQCurveCalculator::powerOfTen(-1e300), 0.0);
}

TEST(EQCurveCalculatorTest, BandCountsAreLimited)
{
    // Requests above the capacity are cut to 4 parametric or 31 graphic bands, and smaller ones
    // are kept. The GraphicEQ tag argument selects the constructor for the graphic equaliser.
    EXPECT_EQ(EQCurveCalculator(48000, 9).bandCount(), 4u);
    EXPECT_EQ(EQCurveCalculator(48000, 2).bandCount(), 2u);
    EXPECT_EQ(EQCurveCalculator(EQCurveCalculator::GraphicEQ(), 48000, 40).bandCount(), 31u);
    EXPECT_EQ(EQCurveCalculator(EQCurveCalculator::GraphicEQ(), 44100, 31).sampleRate(), 44100);
}

// A band set whose every record holds recognisable values, to see what is left alone.
EQBandSet sentinelBands()
{
    EQBandSet bands;
    // The fields are frequency, gain, Q and type. None of these values results from the parameters
    // used below, so finding one later means that the field was not written.
    for (EQFilterRecord& band : bands.bands)
        band = { 123.0f, -7.0f, 3.25f, 42 };
    bands.on = 77;
    return bands;
}

ZEPHRA::EQFilterParameters filter(
    int32_t type, uint32_t on, uint32_t slope, uint32_t frequency, int32_t gain, uint32_t q)
{
    // The last three numbers are the divisors for frequency, gain and Q. A frequency of 800 is 80
    // Hz, a gain of -450 is -4.5 dB and a Q of 2000 is 2.
    return { type, on, slope, frequency, gain, q, 10, 100, 1000 };
}

class EQBandSetupTest : public testing::Test {
protected:
    EQBandSetupTest()
    {
        m_parameters.on = 1;
        // The positions match those of the band records: high-pass, low-pass, then the four bands
        // from low to high. Band n of the EQ is therefore entry 2 + n in both arrays.
        m_parameters.filters = { {
            filter(0, 1, 12, 800, 0, 0), // HPF 80 Hz
            filter(0, 1, 12, 120000, 0, 0), // LPF 12 kHz
            filter(0, 1, 0, 1000, -450, 2000), // BandL 100 Hz, -4.5 dB, Q 2
            filter(0, 0, 0, 5000, 300, 1500), // Band:0 500 Hz
            filter(0, 0, 0, 20000, 0, 700), // Band:1 2 kHz
            filter(0, 1, 0, 80000, 600, 1000), // BandH 8 kHz
        } };
    }

    EQCurveCalculator m_calculator { 48000, 4 };
    EQParameterSnapshot m_parameters;
};

TEST_F(EQBandSetupTest, AnInputChannelGetsAllItsBands)
{
    EQBandSet bands = sentinelBands();
    ASSERT_EQ(m_calculator.setupBands(bands, 3, m_parameters), 0);
    EXPECT_EQ(bands.on, 1u);
    const EQFilterRecord& hpf = bands.bands[0];
    EXPECT_EQ(hpf.frequency, 80.0f);
    EXPECT_EQ(hpf.type, 5);
    // For a pass filter the gain field carries the on switch as 1 or 0, not a level in dB.
    EXPECT_EQ(hpf.gain, 1.0f);
    EXPECT_EQ(hpf.q, 0.707106f);
    // No LPF on this kind: only the gain is cleared.
    EXPECT_EQ(bands.bands[1].gain, 0.0f);
    EXPECT_EQ(bands.bands[1].type, 42);
    EXPECT_EQ(bands.bands[1].frequency, 123.0f);
    const EQFilterRecord& low = bands.bands[2];
    EXPECT_EQ(low.frequency, 100.0f);
    EXPECT_EQ(low.gain, -4.5f);
    EXPECT_EQ(low.q, 2.0f);
    EXPECT_EQ(low.type, 0);
    EXPECT_EQ(bands.bands[5].gain, 6.0f);
    EXPECT_EQ(bands.bands[5].frequency, 8000.0f);
}

TEST_F(EQBandSetupTest, PassFilterSlopesChooseTypeAndQ)
{
    struct Row {
        int32_t kind;
        size_t record;
        uint32_t slope;
        uint32_t on;
        int32_t type;
        float gain;
        float q;
    };
    // Slopes 6 and 18 give the first-order types and 12 and 24 the second-order ones, with 24
    // using the lower Q. An unknown slope is handled differently by the two filters: the high-pass
    // clears its gain, while the low-pass leaves the whole record as it was.
    const std::vector<Row> rows = {
        { 3, 0, 6, 1, 7, 1.0f, 0.707106f }, { 3, 0, 12, 0, 5, 0.0f, 0.707106f }, { 3, 0, 18, 1, 7, 1.0f, 0.707106f },
        { 3, 0, 24, 1, 5, 1.0f, 0.541196f }, { 3, 0, 24, 2, 5, 0.0f, 0.541196f }, // only 1 counts as on
        { 3, 0, 36, 1, 42, 0.0f, 3.25f }, // unknown slope: only the gain is cleared
        { 12, 1, 6, 1, 6, 1.0f, 0.707106f }, { 12, 1, 12, 1, 4, 1.0f, 0.707106f },
        { 12, 1, 8, 1, 42, -7.0f, 3.25f }, // untouched
        { 12, 0, 12, 1, 42, 0.0f, 3.25f }, // no HPF on a mono bus
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " record " << row.record << " slope " << row.slope);
        // The parameters carry over from row to row, so each row sets both the slope and the
        // switch of its record; the bands start afresh from the sentinels.
        m_parameters.filters[row.record].slope = row.slope;
        m_parameters.filters[row.record].on = row.on;
        EQBandSet bands = sentinelBands();
        ASSERT_EQ(m_calculator.setupBands(bands, row.kind, m_parameters), 0);
        EXPECT_EQ(bands.bands[row.record].type, row.type);
        EXPECT_EQ(bands.bands[row.record].gain, row.gain);
        EXPECT_EQ(bands.bands[row.record].q, row.q);
    }
}

TEST_F(EQBandSetupTest, BandTypesDependOnTheBandsPosition)
{
    struct Row {
        size_t band;
        int32_t parameterType;
        int32_t sectionType;
    };
    // The outer bands translate the type: 1 becomes a shelf and 2 a pass filter, low shelf and
    // high-pass for band 0, high shelf and low-pass for band 3, and other numbers fall back to a
    // bell. The middle bands pass the number through as the section type.
    const std::vector<Row> rows = {
        { 0, 1, 2 },
        { 0, 2, 5 },
        { 0, 0, 0 },
        { 0, 5, 0 },
        { 3, 1, 3 },
        { 3, 2, 4 },
        { 3, 7, 0 },
        { 1, 5, 5 },
        { 1, 4, 4 },
        { 2, 1, 1 },
        { 2, 9, 9 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "band " << row.band << " type " << row.parameterType);
        m_parameters.filters[2 + row.band].type = row.parameterType;
        EQBandSet bands = sentinelBands();
        ASSERT_EQ(m_calculator.setupBands(bands, 5, m_parameters), 0);
        EXPECT_EQ(bands.bands[2 + row.band].type, row.sectionType);
        // Puts the band back to a bell, so that one row's type does not linger in the parameters
        // of the next.
        m_parameters.filters[2 + row.band].type = 0;
    }
}

TEST_F(EQBandSetupTest, FilterBandsAndUnscaledFrequencies)
{
    // A band turned into a pass filter takes the on switch and a Butterworth Q.
    m_parameters.filters[2].type = 2;
    // The same parameter type 2 gives a high-pass in the lowest band and a low-pass in the
    // highest. With the switch off, the latter gets a gain of 0 and its 600 is ignored.
    m_parameters.filters[5].type = 2;
    m_parameters.filters[5].on = 0;
    // Without scaling a peaking band sits at 20 Hz, a filter band at 0 Hz.
    m_parameters.filters[3].frequencyScaling = 0;
    // A divisor of 0 must not be divided by. The fallback depends on the section type: 0 Hz for
    // the band that became a filter, 20 Hz for the bell.
    m_parameters.filters[2].frequencyScaling = 0;
    EQBandSet bands = sentinelBands();
    ASSERT_EQ(m_calculator.setupBands(bands, 9, m_parameters), 0);
    EXPECT_EQ(bands.bands[2].type, 5);
    EXPECT_EQ(bands.bands[2].frequency, 0.0f);
    EXPECT_EQ(bands.bands[2].gain, 1.0f);
    EXPECT_EQ(bands.bands[2].q, 0.707106f);
    EXPECT_EQ(bands.bands[3].frequency, 20.0f);
    EXPECT_EQ(bands.bands[5].type, 4);
    EXPECT_EQ(bands.bands[5].gain, 0.0f);
    EXPECT_EQ(bands.bands[5].frequency, 8000.0f);
}

TEST_F(EQBandSetupTest, KindsWithoutABandClearOnlyItsGain)
{
    EQBandSet bands = sentinelBands();
    // The second input range has the outer bands only.
    ASSERT_EQ(m_calculator.setupBands(bands, 4, m_parameters), 0);
    for (size_t record : { 3u, 4u }) {
        EXPECT_EQ(bands.bands[record].gain, 0.0f);
        EXPECT_EQ(bands.bands[record].type, 42);
        EXPECT_EQ(bands.bands[record].q, 3.25f);
    }
    // The frequency is still written for a band the kind does not have: 5000 / 10 = 500. Type and
    // Q keep their sentinels.
    EXPECT_EQ(bands.bands[3].frequency, 500.0f);
    EXPECT_EQ(bands.bands[2].gain, -4.5f);

    // A DCA has no EQ at all.
    bands = sentinelBands();
    // Kind 7 is known, so the call succeeds; the cleared gains are what flattens the curve.
    ASSERT_EQ(m_calculator.setupBands(bands, 7, m_parameters), 0);
    for (size_t record = 0; record < bands.bands.size(); ++record)
        EXPECT_EQ(bands.bands[record].gain, 0.0f) << record;
}

TEST_F(EQBandSetupTest, AnUnknownKindWritesNothing)
{
    // The first value past the known kinds, one far beyond and a negative one. The byte comparison
    // shows that the check comes before anything is written, the on switch included.
    for (int32_t kind : { 16, 200, -1 }) {
        EQBandSet bands = sentinelBands();
        const EQBandSet before = bands;
        EXPECT_EQ(m_calculator.setupBands(bands, kind, m_parameters), static_cast<int32_t>(0x80000000u)) << kind;
        EXPECT_EQ(std::memcmp(&bands, &before, sizeof bands), 0) << kind;
    }
}

TEST_F(EQBandSetupTest, ASwitchedOffHighPassStillFilters)
{
    m_parameters.filters[0].on = 0;
    // Starts from a default band set instead of the sentinels, whose type 42 would give a
    // pass-through by being unknown and hide what is tested here.
    EQBandSet bands;
    ASSERT_EQ(m_calculator.setupBands(bands, 3, m_parameters), 0);
    ZEPHRA::EQSections sections;
    m_calculator.computeCoefficients(sections, bands);
    // 2 Hz below an 80 Hz second-order high-pass: about -64 dB.
    EXPECT_LT(sectionMagnitude(sections[0], 2.0, 48000.0), 1e-3);
    // No LPF on an input channel: a bell of 0 dB, which passes through.
    expectPassThrough(sections[1]);
}

TEST(GraphicEQTest, BandsSitOnTenthDecadesWithTheirScaledGains)
{
    GraphicEQParameterSnapshot parameters;
    parameters.header[0] = 1;
    for (size_t i = 0; i < parameters.bands.size(); ++i)
        parameters.bands[i] = { static_cast<int32_t>(i) * 10 - 150, 10, {} };
    // Without scaling the gain has to become 0; band 4 would otherwise come out at -11 dB.
    parameters.bands[4].gainScaling = 0;
    GraphicEQBandSet bands;
    for (EQFilterRecord& band : bands.bands)
        band = { 1.0f, 1.0f, 3.25f, 42 };
    EQCurveCalculator(EQCurveCalculator::GraphicEQ(), 48000, 31).setupGraphicBands(bands, parameters);
    EXPECT_EQ(bands.on, 1u);
    struct Row {
        size_t band;
        double frequency;
        float gain;
    };
    // Band i lies at 100 * 10^((i - 7) / 10) Hz: band 7 at 100 Hz, band 17 a decade higher at 1000
    // Hz and band 0 at 10^1.3, about 19.95 Hz.
    for (const Row& row : std::vector<Row> { { 0, 19.9526, -15.0f }, { 4, 50.1187, 0.0f }, { 7, 100.0, -8.0f },
             { 17, 1000.0, 2.0f }, { 30, 19952.6, 15.0f } }) {
        EXPECT_NEAR(bands.bands[row.band].frequency, row.frequency, row.frequency * 1e-5) << row.band;
        EXPECT_EQ(bands.bands[row.band].gain, row.gain) << row.band;
        EXPECT_EQ(bands.bands[row.band].type, 0);
        EXPECT_EQ(bands.bands[row.band].q, 3.25f); // not written
    }
}

TEST(GraphicEQTest, TheGainChoosesTheBandsQ)
{
    struct Row {
        float gain;
        float q;
    };
    // Q grows in steps with the size of the gain, and the sign does not matter: 3.6 and -3.6 both
    // give 5.6. The rows sit close to the steps, with 3.5 still at 5.0 and 18.05 still at 9.0, and
    // even a huge gain ends at 10.
    const std::vector<Row> rows = { { 0.0f, 4.5f }, { 1.0f, 4.5f }, { -1.0f, 4.5f }, { 3.5f, 5.0f }, { 3.6f, 5.6f },
        { -3.6f, 5.6f }, { 8.5f, 6.3f }, { 16.0f, 7.0f }, { 17.0f, 8.0f }, { 18.0f, 9.0f }, { 18.05f, 9.0f },
        { 15.0f, 7.0f }, { -18.1f, 10.0f }, { 1e30f, 10.0f } };
    for (const Row& row : rows)
        EXPECT_EQ(EQCurveCalculator::graphicBandQ(row.gain), row.q) << row.gain;

    // The sections use that Q at the band's centre whatever the record says. (+15 dB falls in
    // the Q 7.0 step of the table.)
    GraphicEQBandSet bands;
    // Frequency, Q and type are deliberately wrong here. A bell at 1000 Hz with a Q of 7 can come
    // out only if the calculation takes nothing but the gain from the record.
    bands.bands[17] = { 5.0f, 15.0f, 0.5f, 3 };
    bands.bands[13] = { 5.0f, -3.6f, 0.5f, 3 };
    ZEPHRA::GraphicEQSections sections;
    EQCurveCalculator(EQCurveCalculator::GraphicEQ(), 48000, 31).computeGraphicCoefficients(sections, bands);
    for (double f : { 500.0, 1000.0, 1100.0 }) {
        const double expected = referenceMagnitude(bellBoost, f, 1000.0, 48000.0, 15.0, 7.0);
        EXPECT_NEAR(sectionMagnitude(sections[17], f, 48000.0), expected, 2e-4 * expected) << f;
    }
    // The centre of band 13 by the tenth-decade rule: 10^((13 - 7) / 10) times 100, about 398 Hz.
    const double f0 = 100.0 * std::pow(10.0, 0.6);
    for (double f : { 200.0, f0, 450.0 }) {
        const double expected = referenceMagnitude(bellCut, f, f0, 48000.0, -3.6, 5.6);
        EXPECT_NEAR(sectionMagnitude(sections[13], f, 48000.0), expected, 2e-4 * expected) << f;
    }
    // A band nobody set has no gain and must not colour the curve.
    expectPassThrough(sections[5]);
}

} // namespace
