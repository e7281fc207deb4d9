/*
 * Steps, prints and reads a delay held in microseconds and shown in milliseconds. Normal steps
 * move between whole milliseconds and fine steps between multiples of the parameter's step. Both
 * step kinds and typed text finish in normalize, which has the last word on range and grid.
 */
#include "expression/DelayTimeExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

namespace Expression {

namespace {

    constexpr int64_t kMicrosecondsPerMillisecond = 1000;

} // namespace

DelayTimeExpression::DelayTimeExpression()
    : DelayTimeBase(330, nullptr, 0)
{
}

int32_t DelayTimeExpression::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
    uint32_t accelerationIndex, uint32_t stepKind) const
{
    const int64_t v = valueOf(value);
    const int64_t factor = getAccelerationFactor(info, accelerationIndex, stepKind);
    int64_t moved = 0;
    if (stepKind == StepFine) {
        // Replacing 0 by 1 keeps the division below valid.
        const int64_t step = info.step.getInteger() == 0 ? 1 : info.step.getInteger();
        // The integer division first drops any part of a step, so the result is on the grid: 1010
        // with a step of 20 and one click up becomes 20 * (50 + 1) = 1020.
        moved = step * (v / step + delta * factor);
    } else {
        // First to the next whole millisecond in the direction of the step.
        const int64_t whole
            = delta >= 0 ? floorDivide(v, kMicrosecondsPerMillisecond) : ceilDivide(v, kMicrosecondsPerMillisecond);
        // Starting from 2500, one click up gives (2 + 1) * 1000 = 3000 and one click down gives (3
        // - 1) * 1000 = 2000, so a partial millisecond is used up by the first click.
        moved = (whole + delta * factor) * kMicrosecondsPerMillisecond;
    }
    return normalize(out, KVariant(saturate<int32_t>(moved)), info, stepKind);
}

// Dividing by 10 leaves hundredths of a millisecond, which print with two decimals: 12345 becomes
// 1234 and then 12.34.
int32_t DelayTimeExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& /*info*/, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    // The last microsecond digit is dropped, not rounded.
    length = formatFixedU32(buffer, capacity, toElement(valueOf(value)) / 10, 2);
    return textResult(length);
}

int32_t DelayTimeExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    if (text == nullptr)
        return kResultBadArgument;
    int32_t status = 0;
    const double delay = parseSI(text, length, &status) * info.scaling;
    // Checked before delay is used, so unreadable text leaves out untouched.
    if (status < 0)
        return kResultBadArgument;
    const int64_t minimum = valueOf(info.minimum);
    const int64_t maximum = valueOf(info.maximum);
    // Compared as a double, ahead of the conversion to an integer, so a huge number gives the
    // maximum with an error status.
    if (delay < minimum || delay > maximum) {
        writeElement(out, toElement(delay < minimum ? minimum : maximum));
        return kResultOutOfRange;
    }
    // The delay is in range here; adding 0.5 rounds it to a whole microsecond before normalize
    // looks for the nearest step.
    return normalize(out, KVariant(saturate<uint32_t>(delay + 0.5)), info, StepFine);
}

} // namespace Expression
