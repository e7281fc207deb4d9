/*
 * Shows a threshold in whole units, reads it back with the value's scaling, and turns a control
 * position into a value. The base class gets no tables, so fromPosition calculates between the
 * range's ends.
 */
#include "expression/DynamicsThresholdExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/LinearPosition.h"
#include "expression/NumberConversion.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

namespace Expression {

DynamicsThresholdExpression::DynamicsThresholdExpression()
    : NumericTableExpressionT<int16_t>(30, 330, nullptr, 0, nullptr, 0)
{
}

int32_t DynamicsThresholdExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    // The division cuts toward zero, so -2550 shows as -25.
    length = formatFixedS16(buffer, capacity, static_cast<int16_t>(toElement(valueOf(value)) / 100), 0);
    return textResult(length);
}

int32_t DynamicsThresholdExpression::fromText(
    KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    return fromScaledText(out, text, length, info, info.scaling);
}

int32_t DynamicsThresholdExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    int64_t threshold = 0;
    const int32_t found = signedValueAtPosition(
        threshold, position, lowPosition(), highPosition(), valueOf(info.minimum), valueOf(info.maximum), 0.5);
    // On failure the helper's result is passed on and out is left untouched.
    if (found != kResultOk)
        return found;
    // The 64-bit threshold is held within 32 bits before it is wrapped, then normalized as a fine
    // step.
    return normalize(out, KVariant(saturate<int32_t>(threshold)), info, StepFine);
}

} // namespace Expression
