/*
 * Reads a typed count as a delay by way of the derived class's microsecondsOf, then holds it to
 * the range and rounds it to the step.
 */
#include "expression/DelayRateExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/NumberConversion.h"
#include "expression/TypedText.h"
#include "expression/ValueInfo.h"

namespace Expression {

DelayRateExpression::DelayRateExpression(double rate, const uint32_t* table, uint32_t count)
    : DelayTimeBase(300, table, count)
    , m_rate(rate)
{
}

uint32_t DelayRateExpression::roundToStep(uint32_t value, int64_t step)
{
    if (step == 0)
        return 0;
    // Removing the sign lets a negative step round like a positive one.
    const int64_t grid = step < 0 ? -step : step;
    const int64_t remainder = value % grid;
    // Doubling the remainder compares it with half a step without fractions: with a step of 20, 49
    // becomes 40 and 50 becomes 60. The sum is 64-bit, so rounding up near the top of the range
    // cannot wrap.
    return saturate<uint32_t>(value - remainder + (remainder * 2 >= grid ? grid : 0));
}

int32_t DelayRateExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    const TypedText typed(text, length);
    if (typed.isEmpty())
        return kResultBadArgument;
    double delay = microsecondsOf(typed.leadingNumber());
    const double minimum = static_cast<double>(valueOf(info.minimum));
    const double maximum = static_cast<double>(valueOf(info.maximum));
    // Noted before the clamping below, which would hide that the typed count was outside.
    const bool held = delay < minimum || delay > maximum;
    if (delay > maximum)
        delay = maximum;
    if (delay < minimum)
        delay = minimum;
    out.setUInt32(roundToStep(saturate<uint32_t>(delay), info.step.getInteger()));
    return held ? kResultOutOfRange : kResultOk;
}

} // namespace Expression
