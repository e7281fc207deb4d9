// One channel's parametric EQ, from parameters to six sections, beside its floor: the six
// tangents the sections cannot do without.
#include <benchmark/benchmark.h>

#include "ZephraGUI/Common/EQCurveCalculator.h"

#include <cmath>

namespace {

// The fourth number of each band is ten times the matching frequency in the floor below: 800
// beside 80.0, 120000 beside 12000.0. Change both lists together.
ZEPHRA::EQParameterSnapshot inputChannelEq()
{
    ZEPHRA::EQParameterSnapshot parameters;
    parameters.on = 1;
    parameters.filters = { {
        { 0, 1, 12, 800, 0, 0, 10, 100, 1000 },
        { 0, 1, 12, 120000, 0, 0, 10, 100, 1000 },
        { 1, 1, 0, 1000, -450, 2000, 10, 100, 1000 },
        { 0, 0, 0, 5000, 300, 1500, 10, 100, 1000 },
        { 0, 0, 0, 20000, -600, 700, 10, 100, 1000 },
        { 1, 1, 0, 80000, 600, 1000, 10, 100, 1000 },
    } };
    return parameters;
}

void BM_ParametricEqChannel(benchmark::State& state)
{
    const ZEPHRA::EQCurveCalculator calculator(48000, 4);
    ZEPHRA::EQParameterSnapshot parameters = inputChannelEq();
    ZEPHRA::EQBandSet bands;
    ZEPHRA::EQSections sections;
    for (auto _ : state) {
        // Handing out the address makes the compiler assume the parameters may have changed, so it
        // cannot move the work out of the loop.
        benchmark::DoNotOptimize(&parameters);
        (void)calculator.setupBands(bands, 3, parameters);
        calculator.computeCoefficients(sections, bands);
        benchmark::DoNotOptimize(sections.data());
    }
}
BENCHMARK(BM_ParametricEqChannel);

void BM_Floor_SixTangents(benchmark::State& state)
{
    double frequencies[6] = { 80.0, 12000.0, 100.0, 500.0, 2000.0, 8000.0 };
    for (auto _ : state) {
        // Without this the tangents of constant frequencies could be worked out at compile time,
        // leaving nothing to measure.
        benchmark::DoNotOptimize(frequencies);
        double sum = 0.0;
        // The argument is pi * f / 48000, so 12000 gives pi / 4 and adds a tangent of 1.
        for (double f : frequencies)
            sum += std::tan(3.14159265358979323846 * f / 48000.0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Floor_SixTangents);

} // namespace
