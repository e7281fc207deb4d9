/*
 * Runs fxDataConverterForTROV over an FX field filled with imported effect data and checks what it
 * leaves behind. Each case loads a rack through the fixture, converts the whole field in one call,
 * then reads back names, parameters and the bypass flag. The effect name decides the outcome: left
 * alone, replaced by a bypassed hall, turned into another reverb, or kept with its parameters
 * remapped and clamped. GoogleTest builds a new fixture for each test, so no converted data
 * carries over to the next.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MMSFunc/config/mmsf_FxDataConverterForTROV.h"
#include "ShippedTemporaryField.h"

using MMSFuncImportTest::ShippedTemporaryField;

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
constexpr int32_t kParamCount = 64;
using Params = std::vector<int32_t>;

// The first values, the rest of the 64 filled with fill.
Params bank(Params first, int32_t fill)
{
    // Pads at the end: bank({ 5, -7, 300000 }, 9) gives those three values and then 61 nines. A
    // list longer than 64 would be cut.
    first.resize(kParamCount, fill);
    return first;
}

class FxDataConverterTest : public ::testing::Test {
protected:
    // Needs at least 64 values, because params[k] is not bounds-checked; bank() guarantees that.
    // Both names get the same text, so a test can tell afterwards which of them the converter
    // rewrote. Bypass is not set here, so tests expecting 0 rely on the field's initial value.
    void load(int32_t rack, const char* name, const Params& params)
    {
        fx.setText("FX/Param/PluginName", { rack }, name);
        fx.setText("FX/Param/LibraryName", { rack }, name);
        for (int32_t k = 0; k < kParamCount; ++k)
            fx.set("FX/Param/Bank/Value", { rack, 0, 0, k }, KVariant(params[k]));
    }
    // Reads back the full 64 values, so comparing with a bank() result also covers the tail behind
    // the parameters an effect uses.
    Params params(int32_t rack) const
    {
        Params values;
        for (int32_t k = 0; k < kParamCount; ++k)
            values.push_back(fx.integer("FX/Param/Bank/Value", { rack, 0, 0, k }));
        return values;
    }
    std::string pluginName(int32_t rack) const { return fx.text("FX/Param/PluginName", { rack }); }
    std::string libraryName(int32_t rack) const { return fx.text("FX/Param/LibraryName", { rack }); }
    int32_t bypass(int32_t rack) const { return fx.integer("FX/Bypass", { rack }); }

    ShippedTemporaryField fx { "FX", "mms_FX.xml" };
};

TEST_F(FxDataConverterTest, RefusesANullFieldAndAFieldOfAnotherDefinition)
{
    EXPECT_EQ(kFailed, fxDataConverterForTROV(nullptr));
    ShippedTemporaryField mixing("Mixing", "mms_Mixing.xml");
    EXPECT_EQ(kFailed, fxDataConverterForTROV(mixing.get()));
}

TEST_F(FxDataConverterTest, EffectsInNoTableStayAsImported)
{
    // The negative and the very large value would reveal clamping, and the nines behind them would
    // reveal a cleared tail.
    const Params imported = bank({ 5, -7, 300000 }, 9);
    load(0, "Vintage", imported);
    load(1, "", imported);
    ASSERT_EQ(0, fxDataConverterForTROV(fx.get()));
    for (int32_t rack : { 0, 1 }) {
        EXPECT_EQ(imported, params(rack));
        EXPECT_EQ(0, bypass(rack));
    }
    EXPECT_EQ("Vintage", pluginName(0));
}

// Combines the fixture with a parameter, so TEST_P bodies can call load() and params() directly.
class ReplacedEffectTest : public FxDataConverterTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(ReplacedEffectTest, BecomesADefaultHallAndIsBypassed)
{
    // 77 occurs nowhere in the expected hall values, so a parameter that survived the replacement
    // would fail the comparison.
    load(1, GetParam(), bank({}, 77));
    ASSERT_EQ(0, fxDataConverterForTROV(fx.get()));
    EXPECT_EQ("RevHDHall", pluginName(1));
    EXPECT_EQ("RevHDHall", libraryName(1));
    EXPECT_EQ(bank({ 19, 3, 32, 55, 8, 35, 117 }, 0), params(1));
    EXPECT_EQ(1, bypass(1));
    EXPECT_EQ(0, bypass(0)); // the other rack is not touched
}

INSTANTIATE_TEST_SUITE_P(Replacements, ReplacedEffectTest,
    ::testing::Values("ReverbStage", "ReverseGate", "Delay->Reverb", "SingleDelay", "MultiBandComp"));

// reverbTime and preDelay go into source parameters 0 and 1; expected is the complete bank of the
// target effect.
struct ReverbRow {
    const char* source;
    const char* target;
    int32_t reverbTime;
    int32_t preDelay;
    Params expected;
};

// GoogleTest prints a parameter through this operator, so a failing case is reported by its effect
// name.
std::ostream& operator<<(std::ostream& out, const ReverbRow& row)
{
    return out << row.source;
}

class ReverbTest : public FxDataConverterTest, public ::testing::WithParamInterface<ReverbRow> { };

// The reverb time is kept (clamped), the pre-delay goes through the 0.1-to-200 table into the
// initial delay, everything else takes the target's defaults. Only the plug-in name changes.
TEST_P(ReverbTest, KeepsTheReverbTimeAndConvertsThePreDelay)
{
    const ReverbRow& row = GetParam();
    // The 99s in positions 2 and 3 and the 42s after them must not show up in those places in the
    // result, which proves that the defaults replaced them.
    load(0, row.source, bank({ row.reverbTime, row.preDelay, 99, 99 }, 42));
    ASSERT_EQ(0, fxDataConverterForTROV(fx.get()));
    EXPECT_EQ(row.target, pluginName(0));
    EXPECT_EQ(row.source, libraryName(0));
    EXPECT_EQ(row.expected, params(0));
    EXPECT_EQ(0, bypass(0));
}

// In the first row the time 20 is within range and stays, while the pre-delay 175 (17.5 ms)
// becomes step 12 in position 2. In the last row the time -5 is raised to 0, and 2500 lies above
// the table and ends on step 127.
INSTANTIATE_TEST_SUITE_P(Reverbs, ReverbTest,
    ::testing::Values(ReverbRow { "ReverbHall", "RevHDHall", 20, 175, bank({ 20, 3, 12, 55, 8, 35, 117 }, 0) },
        // 100 is above the 69 steps of the reverb time; 1.0 ms ends on step 0 (not the nearest).
        ReverbRow { "ReverbRoom", "RevHDRoom", 100, 10, bank({ 69, 3, 0, 50, 5, 19, 99 }, 0) },
        ReverbRow { "ReverbPlate", "RevHDPlate", -5, 2500, bank({ 0, 0, 127, 47, 7, 16, 96 }, 0) }));

// Source and expected positions need not match, since a dropped parameter moves the later ones
// down. In EarlyRef, source 6 is dropped, so 150, 0, 200 and 0 from positions 7 to 10 land in 6 to
// 9, clamped to 99, 1, 104 and 16.
struct MapRow {
    const char* effect;
    Params source;
    Params expected;
};

std::ostream& operator<<(std::ostream& out, const MapRow& row)
{
    return out << row.effect;
}

class ParamMapTest : public FxDataConverterTest, public ::testing::WithParamInterface<MapRow> { };

// Conversion comes before clamping. Phaser's source 20 first becomes 2 * 20 + 2 = 42 and is then
// limited to 11, while 4 becomes 10 and passes unchanged.
TEST_P(ParamMapTest, MapsConvertsAndClampsTheParameters)
{
    const MapRow& row = GetParam();
    // Uses rack 1 where the reverb cases use rack 0, so conversion is exercised on both.
    load(1, row.effect, row.source);
    ASSERT_EQ(0, fxDataConverterForTROV(fx.get()));
    EXPECT_EQ(row.effect, pluginName(1));
    EXPECT_EQ(row.expected, params(1));
    EXPECT_EQ(0, bypass(1));
}

// Source values past the mapped ones are 55 so that the clearing of the rest shows.
INSTANTIATE_TEST_SUITE_P(Effects, ParamMapTest,
    ::testing::Values(
        // 1: 1.7 m -> step 10; 3: 17.5 ms -> step 12; 6 dropped; 7..10 -> 6..9 clamped.
        MapRow { "EarlyRef", bank({ 9, 17, 4, 175, 5, 2, 11, 150, 0, 200, 0 }, 55),
            bank({ 5, 10, 4, 12, 5, 2, 99, 1, 104, 16 }, 0) },
        MapRow { "GateReverb", bank({ 1, 200, 4, 10, 5, 2, 11, -150, 11, 3, 118 }, 55),
            bank({ 1, 127, 4, 0, 5, 2, -99, 10, 3, 117 }, 0) },
        // 0: rate 0.40 Hz -> step 10; 3: 10.0 -> step 100; 4..6 dropped (the old 4 is lost).
        MapRow {
            "Chorus", bank({ 7, 40, 150, 100, 1, 9, 500, 0, 9, 3000 }, 55), bank({ 10, 40, 100, 100, 0, 9, 2000 }, 0) },
        MapRow {
            "Flange", bank({ 15, 62, 175, -120, 1, 1, 1, 0, 1, 50 }, 55), bank({ 19, 62, 106, -99, 0, 2, 100 }, 0) },
        MapRow { "Symphonic", bank({ 800, 70, 484, 1, 1, 1, 1, 14, 600 }, 55), bank({ 127, 70, 126, 1, 14, 600 }, 0) },
        // 5: 2v + 2 stages, clamped into 3 .. 11.
        MapRow { "Phaser", bank({ 0, 30, 55, 1, 1, 4, 16, 117, 0, 9, 500 }, 55),
            bank({ 2, 30, 55, 10, 16, 117, 0, 9, 500 }, 0) },
        MapRow { "Phaser", bank({ 0, 30, 55, 1, 1, 20, 16, 117, 0, 9, 500 }, 55),
            bank({ 2, 30, 55, 11, 16, 117, 0, 9, 500 }, 0) },
        // 8, 9: 0.1-to-400 table; 12 dropped; 13..16 -> 12..15.
        MapRow { "DualPitch", bank({ -30, 24, 6, -5, 100, 100, 0, 126, 1000, 4100, 0, 0, 0, 1, 6, 6, 50 }, 55),
            bank({ -24, 24, 6, -5, 100, 100, 0, 126, 32, 127, 0, 0, 1, 6, 6, 100 }, 0) },
        // Delays have no map: every parameter stays in place, clamped; the rest is kept.
        MapRow { "MonoDelay", bank({ 30000, -200, 0, 35, 105, 1, 9, 500 }, 55),
            bank({ 27000, -99, 1, 35, 105, 1, 9, 500 }, 55) },
        MapRow { "PingPongDelay", bank({ 0, 14, 4, 0, 115, 1, 15, 2001 }, 55),
            bank({ 10, 14, 4, 0, 115, 1, 14, 2000 }, 55) }));

} // namespace
