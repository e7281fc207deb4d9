/*
 * Converts a signed gain to and from text, steps and positions. The base class gets no tables;
 * stepping goes through stepInShownUnits and positions through normalizedValueAtPosition, both of
 * which call back into this object.
 */
#include "expression/DynamicsGainExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/LinearPosition.h"
#include "expression/ScaledStep.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

namespace Expression {

DynamicsGainExpression::DynamicsGainExpression()
    : NumericTableExpressionT<int16_t>(30, 330, nullptr, 0, nullptr, 0)
{
}

int32_t DynamicsGainExpression::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
    uint32_t accelerationIndex, uint32_t stepKind) const
{
    return stepInShownUnits(*this, out, value, info, delta, accelerationIndex, stepKind);
}

int32_t DynamicsGainExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    const int16_t gain = toElement(valueOf(value));
    // The sign is decided on the raw gain, and the lambda formats into whatever buffer and room
    // writeWithPlus hands it. A gain of 125 is cut to 12 tenths and shows as +1.2.
    length = writeWithPlus(buffer, capacity, gain > 0,
        [&](char* rest, uint32_t room) { return formatFixedS16(rest, room, static_cast<int16_t>(gain / 10), 1); });
    return textResult(length);
}

int32_t DynamicsGainExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    // Typed numbers are multiplied up by the value's own scaling, unlike the text above, which
    // always divides by 10.
    return fromScaledText(out, text, length, info, info.scaling);
}

int32_t DynamicsGainExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    return normalizedValueAtPosition(*this, out, position, lowPosition(), highPosition(), info);
}

} // namespace Expression
