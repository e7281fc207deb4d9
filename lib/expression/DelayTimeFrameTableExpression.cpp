/*
 * Steps and shows a delay kept in microseconds as frames of one rate. Normal steps walk the table
 * of whole-frame delays, while fine steps calculate in hundredths of a frame and come back through
 * microsecondsOf. Text is computed from the rate alone, so it needs no table.
 */
#include "expression/DelayTimeFrameTableExpression.h"

#include "expression/CLocaleText.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/ValueInfo.h"

#include <algorithm>
#include <cmath>

namespace Expression {

namespace {

    constexpr double kMicrosecondsPerSecond = 1000000.0;
    constexpr double kHundredth = 0.01;

} // namespace

DelayTimeFrameTableExpression::DelayTimeFrameTableExpression(
    double framesPerSecond, const uint32_t* table, uint32_t count)
    : DelayRateExpression(framesPerSecond, table, count)
{
}

double DelayTimeFrameTableExpression::microsecondsOf(double frames) const
{
    // A rate of 0 gives a delay of 0 instead of a division by zero.
    return rate() == 0 ? 0.0 : frames * kMicrosecondsPerSecond / rate();
}

int32_t DelayTimeFrameTableExpression::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info,
    int32_t delta, uint32_t accelerationIndex, uint32_t stepKind) const
{
    const uint32_t v = toElement(valueOf(value));
    if (stepKind == StepFine) {
        const double factor = getAccelerationFactor(info, accelerationIndex, StepFine);
        const double moved = factor * delta * kHundredth;
        // Snaps to a whole hundredth before moving: at 25 frames per second 40000 µs is 100
        // hundredths, and one step of factor 1 gives 1.01 frames, or 40400 µs.
        const double hundredths = std::round(rate() * v / kMicrosecondsPerSecond / kHundredth);
        const double delay = microsecondsOf(std::max(0.0, hundredths * kHundredth + moved));
        out.setUInt32(roundToStep(saturate<uint32_t>(delay), info.step.getInteger()));
        return kResultOk;
    }
    const uint32_t* table = nullptr;
    uint32_t count = 0;
    if (!tableOfKind(StepNormal, table, count))
        return kResultFailed;
    // From a value between two frames, the first step reaches the next frame in its direction.
    const uint32_t* const end = table + count;
    const uint32_t* const atOrAbove = std::lower_bound(table, end, v);
    // With entries 40000 and 80000, a value of 50000 finds 80000; stepping up starts one entry
    // lower and lands on 80000, stepping down lands on 40000.
    int64_t start = atOrAbove - table;
    if (atOrAbove == end)
        start = count - 1;
    else if (*atOrAbove != v && atOrAbove != table && delta >= 0)
        start -= 1;
    const int64_t factor = getAccelerationFactor(info, accelerationIndex, StepNormal);
    // The product is formed in 64 bits, so a large delta stops at an end of the table instead of
    // wrapping.
    const int64_t index = std::clamp<int64_t>(start + factor * delta, 0, count - 1);
    out.setUInt32(table[index]);
    return kResultOk;
}

int32_t DelayTimeFrameTableExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& /*info*/, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    length = formatCut(buffer, capacity, "%.2f", toElement(valueOf(value)) * rate() / kMicrosecondsPerSecond);
    return textResult(length);
}

} // namespace Expression
