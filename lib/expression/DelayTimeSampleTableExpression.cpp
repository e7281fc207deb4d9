/*
 * Steps and shows a delay kept in microseconds as samples of one rate. No table is involved:
 * stepValue turns the delay into a sample count with samplesOf, moves the count, and returns
 * through microsecondsOf to a multiple of the value's step.
 */
#include "expression/DelayTimeSampleTableExpression.h"

#include "expression/CLocaleText.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/ValueInfo.h"

#include <algorithm>
#include <cmath>

namespace Expression {

namespace {

    constexpr int64_t kFineSamples = 100;

} // namespace

DelayTimeSampleTableExpression::DelayTimeSampleTableExpression(double samplesPerSecond)
    : DelayRateExpression(samplesPerSecond, nullptr, 0)
{
}

double DelayTimeSampleTableExpression::samplesOf(uint32_t microseconds) const
{
    return microseconds / 1000.0 * rate() / 1000.0;
}

double DelayTimeSampleTableExpression::microsecondsOf(double samples) const
{
    return rate() == 0 ? 0.0 : samples * 1000.0 / rate() * 1000.0;
}

int32_t DelayTimeSampleTableExpression::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info,
    int32_t delta, uint32_t accelerationIndex, uint32_t stepKind) const
{
    const int64_t step = info.step.getInteger();
    // The step divides the new delay below, so 0 is refused first.
    if (step == 0)
        return kResultOutOfRange;
    const double samples = samplesOf(toElement(valueOf(value)));
    int64_t count = 0;
    if (stepKind == StepFine) {
        const int64_t whole = saturate<int32_t>(samples);
        const int64_t remainder = whole % kFineSamples;
        // Rounds to the nearest hundred before moving: at 48000 samples per second 5000 µs is 240
        // samples, taken as 200, and one step of factor 1 gives 300, or 6250 µs.
        count = whole - remainder + (remainder < kFineSamples / 2 ? 0 : kFineSamples);
        count += static_cast<int64_t>(getAccelerationFactor(info, accelerationIndex, StepFine)) * delta * kFineSamples;
    } else {
        // Rounding up lets a delay just short of a sample count as that sample: 1020 µs at 48000
        // is 48.96 samples and starts from 49.
        count = saturate<int32_t>(std::ceil(samples));
        count += static_cast<int64_t>(getAccelerationFactor(info, accelerationIndex, StepNormal)) * delta;
    }
    // Stepping below zero samples stops at a delay of 0.
    const double delay = microsecondsOf(static_cast<double>(std::max<int64_t>(0, count)));
    out.setUInt32(saturate<uint32_t>(static_cast<double>(step) * saturate<int64_t>(delay / step)));
    return kResultOk;
}

int32_t DelayTimeSampleTableExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& /*info*/, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    length = formatCut(buffer, capacity, "%5.0f", samplesOf(toElement(valueOf(value))));
    return textResult(length);
}

} // namespace Expression
