/*
 * Computes second-order filter coefficients for a channel's parametric EQ and for a graphic EQ.
 * Work goes in two steps: a setup method turns a parameter snapshot into a band set with
 * frequency, gain, Q and section type, and a compute method then turns that band set into one
 * section per band. Both compute methods share computeSection, which limits its inputs and picks
 * the formula by type and by the sign of the gain. Setup leaves some fields of a band set
 * untouched, so the set carries values over from earlier calls. The on flag is copied into the set
 * but does not affect the coefficients.
 */
#include "ZephraGUI/Common/EQCurveCalculator.h"

#include <algorithm>
#include <cmath>

namespace ZEPHRA {

namespace {
    constexpr int32_t kLowestSampleRate = 44100;
    constexpr float kLowestFrequency = 16.0f;
    constexpr float kLowestQ = 0.1f;
    constexpr float kButterworthQ = 0.707106f;
    // The second stage of a fourth-order Butterworth high-pass.
    constexpr float kFourthOrderQ = 0.541196f;
    constexpr float kUnsetBandFrequency = 20.0f;
    constexpr int32_t kHighestKind = 15;
    constexpr uint32_t kHighestGraphicBand = 30;
    constexpr uint32_t kGraphicReferenceBand = 7;
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kLn10 = 2.30258509299404568402;
    constexpr double kLn2 = 0.69314718055994530942;
    // Beyond this the power of two is outside double range anyway.
    constexpr double kLargestExponent = 2100.0;

    // Which filters each channel kind has.
    enum Availability : uint8_t {
        // setupBands tests band i with HasBand1 << i, so the four band bits have to stay adjacent
        // and in band order.
        HasHpf = 1 << 0,
        HasLpf = 1 << 1,
        HasBand1 = 1 << 2,
        HasBand2 = 1 << 3,
        HasBand3 = 1 << 4,
        HasBand4 = 1 << 5,
    };
    constexpr uint8_t kAllBands = HasBand1 | HasBand2 | HasBand3 | HasBand4;
    constexpr uint8_t kOuterBands = HasBand1 | HasBand4;
    // Indexed directly by the channel kind, so the order of the rows is the meaning of the number;
    // a new kind needs a row here and a higher kHighestKind.
    constexpr std::array<uint8_t, kHighestKind + 1> kAvailability = {
        0, 0, 0, // none, unspecified, roll-out
        HasHpf | kAllBands, // input, first range
        HasHpf | kOuterBands, // input, second range
        kAllBands, // stereo input
        kAllBands, // FX return
        0, // DCA
        kAllBands, // DAW
        kAllBands, // mix
        kAllBands, // stereo mix
        0, // monitor
        HasLpf | kOuterBands, // mono
        kAllBands, // stereo
        kAllBands, // matrix
        0, // FX bus
    };

    float quantity(double value, uint32_t scaling)
    {
        // Snapshot values are whole numbers with a divisor: 1250 with a scaling of 10 is 125. A
        // scaling of 0 gives 0 instead of a division by zero.
        return scaling == 0 ? 0.0f : static_cast<float>(value / scaling);
    }

    float onGain(uint32_t on)
    {
        // Pass filters have no gain of their own, so their gain field carries the switch. A value
        // other than 1 counts as off.
        return on == 1 ? 1.0f : 0.0f;
    }

    void passThrough(EQCoefficients& section)
    {
        section = EQCoefficients();
    }

    // c1 and c2 arrive with the sign already turned: the denominator is 1 - c1 z^-1 - c2 z^-2, so
    // a user of the section adds the feedback terms. Values are narrowed to float only here, after
    // the arithmetic in double.
    void store(EQCoefficients& section, double c2, double c1, double b2, double b1, double b0)
    {
        section.c2 = static_cast<float>(c2);
        section.c1 = static_cast<float>(c1);
        section.b2 = static_cast<float>(b2);
        section.b1 = static_cast<float>(b1);
        section.b0 = static_cast<float>(b0);
    }

    // On the outer bands the parameter is a small choice of its own, where 2 means high-pass on
    // the first band and low-pass on the last.
    int32_t bandSectionType(uint32_t band, int32_t parameterType)
    {
        if (band == 0)
            return parameterType == 1 ? EQCurveCalculator::LowShelf
                : parameterType == 2  ? EQCurveCalculator::HighPass
                                      : EQCurveCalculator::Peaking;
        if (band == EQCurveCalculator::kParametricBands - 1)
            return parameterType == 1 ? EQCurveCalculator::HighShelf
                : parameterType == 2  ? EQCurveCalculator::LowPass
                                      : EQCurveCalculator::Peaking;
        // The inner bands hold a section type already, so renumbering the section types would
        // change what their parameters mean.
        return parameterType;
    }
} // namespace

EQCurveCalculator::EQCurveCalculator(int32_t sampleRate, uint32_t bandCount)
    : m_sampleRate(sampleRate)
    , m_bandCount(std::min(bandCount, kParametricBands))
{
}

// The tag argument selects this overload. The clamp keeps setupGraphicBands, which loops up to
// m_bandCount, within the bands of its set.
EQCurveCalculator::EQCurveCalculator(GraphicEQ, int32_t sampleRate, uint32_t bandCount)
    : m_sampleRate(sampleRate)
    , m_bandCount(std::min(bandCount, kGraphicBands))
{
}

// Splits 10^y into 2^n * e^r, with r at most half of ln 2 in size, where a short fraction is
// accurate. For y = 1, n is 3 and r about 0.223: e^r is 1.25, and 1.25 * 8 = 10.
double EQCurveCalculator::powerOfTen(double y)
{
    // Infinities and NaN cannot be split into n and r, so the library settles them.
    if (!std::isfinite(y))
        return std::pow(10.0, y);
    const double x = y * kLn10;
    const double n = std::round(x / kLn2);
    // Also keeps the conversion to uint32_t below within range.
    if (std::fabs(n) > kLargestExponent)
        return n > 0 ? HUGE_VAL : 0.0;
    const double r = x - n * kLn2;
    const double t = r * r;
    // A continued fraction cut after four terms; (b + r) / (b - r) then gives e^r.
    const double b = 2.0 + t / (6.0 + t / (10.0 + t / 14.0));
    double power = 1.0;
    double base = n < 0 ? 0.5 : 2.0;
    // Builds 2^n by repeated squaring, one step per bit of n. The base may overflow after the last
    // set bit, which does no harm as it is not used again.
    for (auto e = static_cast<uint32_t>(std::fabs(n)); e != 0; e >>= 1) {
        if ((e & 1) != 0)
            power *= base;
        base *= base;
    }
    return (b + r) / (b - r) * power;
}

void EQCurveCalculator::computeSection(
    EQCoefficients& section, int32_t sampleRate, float q, float gain, float frequency, int32_t type)
{
    // The lower limits keep the divisions by fs and Q away from zero and K above zero for a
    // frequency of 0.
    const double fs = std::max(sampleRate, kLowestSampleRate);
    const float f = std::max(frequency, kLowestFrequency);
    const float Q = std::max(q, kLowestQ);
    const float G = gain;
    // Bilinear transform with the frequency pre-warped, so that the digital filter's corner falls
    // on f itself. At 1000 Hz and a rate of 48000, K is about 0.0655.
    const auto K = static_cast<float>(std::tan(kPi * f / fs));
    // Taken from the size of the gain, so A is at least 1 and each formula handles boost and cut
    // in separate branches: 6 dB and -6 dB both give about 1.995.
    const auto A = static_cast<float>(powerOfTen(std::fabs(G) / 20.0));
    const auto S = static_cast<float>(std::sqrt(static_cast<double>(A)));
    const float V = K / Q;
    const double k = K;
    const double k2 = k * k;
    const double a = A;
    const double s = S;
    const double v = V;
    switch (type) {
    case Peaking:
        // At the centre frequency the 1 + k2 parts cancel and a * v / v = a remains, the wanted
        // gain.
        if (G > 0) {
            const double d = 1 + k2 + v;
            const double b1 = 2 * (k2 - 1) / d;
            store(section, -(1 + k2 - v) / d, -b1, (1 + k2 - a * v) / d, b1, (1 + k2 + a * v) / d);
            return;
        }
        // Numerator and denominator of the boost trade places, so a cut exactly mirrors a boost of
        // the same size. The shelves below follow the same pattern.
        if (G < 0) {
            const double d = 1 + k2 + a * v;
            const double b1 = 2 * (k2 - 1) / d;
            store(section, -(1 + k2 - a * v) / d, -b1, (1 + k2 - v) / d, b1, (1 + k2 + v) / d);
            return;
        }
        break;
    case BandPass: {
        const double d = 1 + v + k2;
        const double c1 = 2 * (1 - k2) / d;
        const double c2 = -(1 - v + k2) / d;
        // Only the sign of the gain counts: from 0 up this is a band-pass with a peak of 1, below
        // 0 a notch at the same frequency.
        if (G >= 0)
            store(section, c2, c1, -v / d, 0, v / d);
        else
            store(section, c2, c1, (1 + k2) / d, -c1, (1 + k2) / d);
        return;
    }
    case LowShelf:
        // Two equal first-order shelves in a row, each giving the square root of the gain; that is
        // why s stands beside k and a beside k2. Q plays no part.
        if (G > 0) {
            const double d = (1 + k) * (1 + k);
            store(section, -(1 - k) * (1 - k) / d, (2 - 2 * k2) / d, (1 - k * s) * (1 - k * s) / d,
                (2 * a * k2 - 2) / d, (1 + k * s) * (1 + k * s) / d);
            return;
        }
        if (G < 0) {
            const double d = (1 + k * s) * (1 + k * s);
            store(section, -(1 - k * s) * (1 - k * s) / d, (2 - 2 * a * k2) / d, (1 - k) * (1 - k) / d,
                (2 * k2 - 2) / d, (1 + k) * (1 + k) / d);
            return;
        }
        break;
    case HighShelf:
        if (G > 0) {
            const double d = (1 + k) * (1 + k);
            store(section, -(1 - k) * (1 - k) / d, (2 - 2 * k2) / d, (s - k) * (s - k) / d, (2 * k2 - 2 * a) / d,
                (k + s) * (k + s) / d);
            return;
        }
        if (G < 0) {
            const double d = (k + s) * (k + s);
            store(section, -(s - k) * (s - k) / d, (2 * a - 2 * k2) / d, (1 - k) * (1 - k) / d, (2 * k2 - 2) / d,
                (1 + k) * (1 + k) / d);
            return;
        }
        break;
    case LowPass:
    case HighPass:
        // The gain is read for its sign alone, so 0 and 1 give the same coefficients; a negative
        // one falls through to passThrough.
        if (G >= 0) {
            const double d = 1 + v + k2;
            const double c1 = 2 * (1 - k2) / d;
            const double c2 = (v - 1 - k2) / d;
            if (type == LowPass)
                store(section, c2, c1, k2 / d, 2 * k2 / d, k2 / d);
            else
                store(section, c2, c1, 1 / d, -2 / d, 1 / d);
            return;
        }
        break;
    case LowPassFirstOrder:
    case HighPassFirstOrder:
        if (G >= 0) {
            // First-order sections leave c2 and b2 at 0 and ignore Q.
            const double c1 = (1 - k) / (1 + k);
            const double b0 = type == LowPassFirstOrder ? k / (1 + k) : 1 / (1 + k);
            store(section, 0, c1, 0, type == LowPassFirstOrder ? b0 : -b0, b0);
            return;
        }
        break;
    case LowShelfFirstOrder:
        if (G > 0) {
            const double d = 1 + k;
            store(section, 0, (1 - k) / d, 0, (k * a - 1) / d, (1 + k * a) / d);
            return;
        }
        if (G < 0) {
            const double d = 1 + k * a;
            store(section, 0, (1 - k * a) / d, 0, (k - 1) / d, (1 + k) / d);
            return;
        }
        break;
    case HighShelfFirstOrder:
        if (G > 0) {
            const double d = 1 + k;
            store(section, 0, (1 - k) / d, 0, (k - a) / d, (k + a) / d);
            return;
        }
        if (G < 0) {
            const double d = k + a;
            store(section, 0, (a - k) / d, 0, (k - 1) / d, (k + 1) / d);
            return;
        }
        break;
    case LowShelfCutCorner:
        // The first-order low shelf with k / a in place of k: the gain is the same, but the corner
        // moves down by the factor a.
        if (G > 0) {
            const double d = 1 + k / a;
            store(section, 0, (1 - k / a) / d, 0, (k - 1) / d, (1 + k) / d);
            return;
        }
        if (G < 0) {
            const double d = 1 + k;
            store(section, 0, (1 - k) / d, 0, (k / a - 1) / d, (1 + k / a) / d);
            return;
        }
        break;
    case HighShelfOtherCorner:
        // The first-order high shelf with k * a in place of k, which moves the corner up; at a cut
        // the factor cancels out of the denominator.
        if (G > 0) {
            const double d = 1 + k * a;
            store(section, 0, (1 - k * a) / d, 0, (k * a - a) / d, (k * a + a) / d);
            return;
        }
        if (G < 0) {
            const double d = 1 + k;
            store(section, 0, (1 - k) / d, 0, (k - 1 / a) / d, (k + 1 / a) / d);
            return;
        }
        break;
    default:
        break;
    }
    // Reached by a shelf or peaking gain of 0, a negative gain on a pass type and an unknown type,
    // so the section never keeps old coefficients.
    passThrough(section);
}

int32_t EQCurveCalculator::setupPassFilter(EQFilterRecord& band, uint32_t on, float frequency, float q, uint32_t slope,
    int32_t typeFor6dB, int32_t typeFor12dB)
{
    // Written before the slope is checked, so an unsupported slope still updates the frequency and
    // leaves the rest of the band alone.
    band.frequency = frequency;
    if (slope == 6)
        band.type = typeFor6dB;
    else if (slope == 12)
        band.type = typeFor12dB;
    else
        return kFailed;
    band.gain = onGain(on);
    band.q = q;
    return 0;
}

int32_t EQCurveCalculator::setupBands(
    EQBandSet& bands, int32_t channelKind, const EQParameterSnapshot& parameters) const
{
    // Guards the table lookup; on failure the band set is unchanged.
    if (channelKind < 0 || channelKind > kHighestKind)
        return kFailed;
    const uint8_t available = kAvailability[static_cast<size_t>(channelKind)];

    const EQFilterParameters& hpf = parameters.filters[EQParameterSnapshot::Hpf];
    EQFilterRecord& hpfBand = bands.bands[EQParameterSnapshot::Hpf];
    const float hpfFrequency = quantity(hpf.frequency, hpf.frequencyScaling);
    if ((available & HasHpf) == 0) {
        hpfBand.gain = 0.0f;
    } else if (hpf.slope == 6 || hpf.slope == 12) {
        (void)setupPassFilter(hpfBand, hpf.on, hpfFrequency, kButterworthQ, hpf.slope, HighPassFirstOrder, HighPass);
    } else if (hpf.slope == 18 || hpf.slope == 24) {
        // The curve shows the steeper slopes by their last stage.
        hpfBand.frequency = hpfFrequency;
        // 18 dB is a second-order stage followed by a first-order one, and 24 dB is two
        // second-order stages, hence the different type and Q.
        hpfBand.type = hpf.slope == 18 ? HighPassFirstOrder : HighPass;
        hpfBand.q = hpf.slope == 18 ? kButterworthQ : kFourthOrderQ;
        hpfBand.gain = onGain(hpf.on);
    } else {
        // Type, frequency and Q keep their earlier values here.
        hpfBand.gain = 0.0f;
    }

    const EQFilterParameters& lpf = parameters.filters[EQParameterSnapshot::Lpf];
    EQFilterRecord& lpfBand = bands.bands[EQParameterSnapshot::Lpf];
    if ((available & HasLpf) == 0) {
        lpfBand.gain = 0.0f;
    } else {
        // Another slope leaves type, gain and Q as they were.
        (void)setupPassFilter(lpfBand, lpf.on, quantity(lpf.frequency, lpf.frequencyScaling), kButterworthQ, lpf.slope,
            LowPassFirstOrder, LowPass);
    }

    bands.on = parameters.on;

    // A graphic calculator still has only the four parametric bands here.
    for (uint32_t i = 0; i < std::min(m_bandCount, kParametricBands); ++i) {
        const EQFilterParameters& filter = parameters.filters[EQParameterSnapshot::FirstBand + i];
        EQFilterRecord& band = bands.bands[EQParameterSnapshot::FirstBand + i];
        const float frequency = quantity(filter.frequency, filter.frequencyScaling);
        // An unset frequency is placed at 20 Hz, also for bands the channel lacks, since this
        // comes before the availability test.
        band.frequency = frequency == 0.0f ? kUnsetBandFrequency : frequency;
        if ((available & (HasBand1 << i)) == 0) {
            band.gain = 0.0f;
            continue;
        }
        band.gain = quantity(filter.gain, filter.gainScaling);
        band.q = quantity(filter.q, filter.qScaling);
        band.type = bandSectionType(i, filter.type);
        if (band.type == LowPass || band.type == HighPass) {
            band.frequency = frequency;
            band.gain = onGain(filter.on);
            band.q = kButterworthQ;
        }
    }
    return 0;
}

void EQCurveCalculator::computeCoefficients(EQSections& sections, const EQBandSet& bands) const
{
    // Section i comes from band i, so both arrays share the order given by the EQParameterSnapshot
    // indices.
    for (size_t i = 0; i < sections.size(); ++i) {
        const EQFilterRecord& band = bands.bands[i];
        computeSection(sections[i], m_sampleRate, band.q, band.gain, band.frequency, band.type);
    }
}

float EQCurveCalculator::graphicBandFrequency(uint32_t band)
{
    // Ten bands per decade around 100 Hz at band 7: band 17 is 1000 Hz and band 0 about 20 Hz. The
    // conversion to double comes before the subtraction, as bands below 7 would wrap around in
    // unsigned arithmetic.
    const double exponent = (static_cast<double>(std::min(band, kHighestGraphicBand)) - kGraphicReferenceBand) / 10.0;
    return static_cast<float>(100.0 * std::pow(10.0, exponent));
}

float EQCurveCalculator::graphicBandQ(float gain)
{
    const float tenths = std::fabs(gain) * 10.0f;
    // Written as a negated comparison so that NaN is caught as well, before the conversion to an
    // integer.
    if (!(tenths < 181.0f))
        return 10.0f;
    // Fractions of a tenth are cut off: 3.55 dB becomes 35 and gets Q 5.0, 3.65 dB becomes 36 and
    // gets 5.6. A larger gain gives a narrower band.
    const auto x = static_cast<uint32_t>(tenths);
    if (x <= 10)
        return 4.5f;
    if (x <= 35)
        return 5.0f;
    if (x <= 60)
        return 5.6f;
    if (x <= 85)
        return 6.3f;
    if (x <= 160)
        return 7.0f;
    if (x <= 170)
        return 8.0f;
    return 9.0f;
}

void EQCurveCalculator::setupGraphicBands(GraphicEQBandSet& bands, const GraphicEQParameterSnapshot& parameters) const
{
    // Q is left unset, because computeGraphicCoefficients derives it from the gain.
    bands.on = parameters.header[0];
    for (uint32_t i = 0; i < m_bandCount; ++i) {
        EQFilterRecord& band = bands.bands[i];
        band.frequency = graphicBandFrequency(i);
        band.gain = quantity(parameters.bands[i].gain, parameters.bands[i].gainScaling);
        band.type = Peaking;
    }
}

void EQCurveCalculator::computeGraphicCoefficients(GraphicEQSections& sections, const GraphicEQBandSet& bands) const
{
    // Covers the full set whatever m_bandCount is, so bands past that count use the gain already
    // in the set. Only the gain is read from it; frequency and type are fixed by the band's place.
    for (uint32_t i = 0; i < kGraphicBands; ++i) {
        const float gain = bands.bands[i].gain;
        computeSection(sections[i], m_sampleRate, graphicBandQ(gain), gain, graphicBandFrequency(i), Peaking);
    }
}

} // namespace ZEPHRA
