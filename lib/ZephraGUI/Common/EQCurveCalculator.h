#pragma once

#include <array>
#include <cstdint>

namespace ZEPHRA {

// One band as a section sees it. For the pass filters the gain carries the on switch (1.0 on,
// 0.0 off) instead of decibels.
struct EQFilterRecord {
    float frequency = 0.0f;
    float gain = 0.0f;
    float q = 0.0f;
    int32_t type = 0;
};

// One second-order section: H = (b0 + b1 z^-1 + b2 z^-2) / (1 - c1 z^-1 - c2 z^-2).
struct EQCoefficients {
    float c2 = 0.0f;
    float c1 = 0.0f;
    float b2 = 0.0f;
    float b1 = 0.0f;
    float b0 = 1.0f;
};

// One filter of a channel's EQ as the model holds it; a quantity is its value over its scaling
// (0 when the scaling is 0).
struct EQFilterParameters {
    int32_t type = 0;
    uint32_t on = 0;
    uint32_t slope = 0;
    uint32_t frequency = 0;
    int32_t gain = 0;
    uint32_t q = 0;
    uint32_t frequencyScaling = 0;
    uint32_t gainScaling = 0;
    uint32_t qScaling = 0;
};

// A channel's parametric EQ: the EQ on word, then HPF, LPF, BandL, Band:0, Band:1, BandH.
struct EQParameterSnapshot {
    enum Filter : uint32_t { Hpf = 0, Lpf = 1, FirstBand = 2 };
    uint32_t on = 0;
    std::array<EQFilterParameters, 6> filters {};
};

// Band records in the order of the snapshot's filters, then the EQ on word.
struct EQBandSet {
    std::array<EQFilterRecord, 6> bands {};
    uint32_t on = 0;
};

struct GraphicEQBandParameters {
    int32_t gain = 0;
    uint32_t gainScaling = 0;
    std::array<uint32_t, 3> unused {};
};

// A graphic EQ: a header whose first word (the GEQ on word) is copied through, then 31 bands.
struct GraphicEQParameterSnapshot {
    std::array<uint32_t, 4> header {};
    std::array<GraphicEQBandParameters, 31> bands {};
};

struct GraphicEQBandSet {
    std::array<EQFilterRecord, 31> bands {};
    uint32_t on = 0;
};

using EQSections = std::array<EQCoefficients, 6>;
using GraphicEQSections = std::array<EQCoefficients, 31>;

// Turns a channel's EQ parameters into band records and each record into one second-order
// section at the console's sample rate, for the widgets that draw EQ curves. No state beyond
// the rate and the band count; no allocation.
class EQCurveCalculator {
public:
    static constexpr uint32_t kParametricBands = 4;
    static constexpr uint32_t kGraphicBands = 31;
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    enum SectionType : int32_t {
        Peaking = 0,
        BandPass = 1,
        LowShelf = 2,
        HighShelf = 3,
        LowPass = 4,
        HighPass = 5,
        LowPassFirstOrder = 6,
        HighPassFirstOrder = 7,
        LowShelfFirstOrder = 8,
        HighShelfFirstOrder = 9,
        LowShelfCutCorner = 10,
        HighShelfOtherCorner = 11,
    };

    struct GraphicEQ { };

    // A parametric EQ of at most 4 bands.
    EQCurveCalculator(int32_t sampleRate, uint32_t bandCount);
    // A graphic EQ of at most 31 bands.
    EQCurveCalculator(GraphicEQ, int32_t sampleRate, uint32_t bandCount);

    int32_t sampleRate() const { return m_sampleRate; }
    uint32_t bandCount() const { return m_bandCount; }

    // 0, or 0x80000000 (nothing written) for a kind above 15.
    int32_t setupBands(EQBandSet& bands, int32_t channelKind, const EQParameterSnapshot& parameters) const;
    // All six sections.
    void computeCoefficients(EQSections& sections, const EQBandSet& bands) const;
    void setupGraphicBands(GraphicEQBandSet& bands, const GraphicEQParameterSnapshot& parameters) const;
    // All 31 sections, each with the Q its gain calls for.
    void computeGraphicCoefficients(GraphicEQSections& sections, const GraphicEQBandSet& bands) const;

    // Rate, frequency and Q below their floors (44100, 16 Hz, 0.1) are raised to them; a type
    // above 11, and the gains a type does not act on, give the pass-through section.
    static void computeSection(
        EQCoefficients& section, int32_t sampleRate, float q, float gain, float frequency, int32_t type);
    // Writes frequency, type, gain (the on switch) and Q; 0x80000000 with only the frequency
    // written for a slope other than 6 and 12.
    static int32_t setupPassFilter(EQFilterRecord& band, uint32_t on, float frequency, float q, uint32_t slope,
        int32_t typeFor6dB, int32_t typeFor12dB);
    static double powerOfTen(double y);
    // Centre of graphic band i (limited to 0..30): 100 * 10^((i - 7) / 10) Hz.
    static float graphicBandFrequency(uint32_t band);
    // The Q a graphic band uses for its gain.
    static float graphicBandQ(float gain);

private:
    int32_t m_sampleRate;
    uint32_t m_bandCount;
};

} // namespace ZEPHRA
