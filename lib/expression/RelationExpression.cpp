/*
 * Treats a parameter as a two-way switch between the maximum and minimum of its ValueInfo.
 * Stepping, typed text and positions all end in writeSide, which writes one of the two limits, so
 * these paths produce no value in between. In the other direction, toText and toPosition compare
 * the value with the maximum.
 */
#include "expression/RelationExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/TextScan.h"
#include "expression/TypedText.h"
#include "expression/ValueInfo.h"

namespace Expression {

RelationExpression::RelationExpression()
    : NumericTableExpressionT<uint16_t>(30, 330, nullptr, 0, nullptr, 0)
{
}

void RelationExpression::writeSide(KVariant& out, const ValueInfo& info, bool left) const
{
    writeElement(out, toElement(valueOf(left ? info.maximum : info.minimum)));
}

int32_t RelationExpression::stepValue(KVariant& out, const KVariant& /*value*/, const ValueInfo& info, int32_t delta,
    uint32_t /*accelerationIndex*/, uint32_t /*stepKind*/) const
{
    // The current value and the size of delta play no part: +1 and +5 both give the maximum, -1
    // the minimum, and 0 counts as upward.
    writeSide(out, info, delta >= 0);
    return kResultOk;
}

int32_t RelationExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    // Both operands pass through toElement, the same conversion writeSide applies, so a written
    // maximum compares equal here.
    const bool left = toElement(valueOf(value)) == toElement(valueOf(info.maximum));
    length = writeText(buffer, capacity, left ? "Left" : "Right");
    return textResult(length);
}

int32_t RelationExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    const TypedText typed(text, length);
    const char* side = typed.text();
    if (compareTextNoCase(side, "RIGHT") == 0 || compareTextNoCase(side, "0") == 0) {
        writeSide(out, info, false);
        return kResultOk;
    }
    if (compareTextNoCase(side, "LEFT") == 0 || compareTextNoCase(side, "255") == 0) {
        writeSide(out, info, true);
        return kResultOk;
    }
    return kResultBadArgument;
}

int32_t RelationExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    // Only a value at or above the maximum takes the high position; with a maximum of 255, 254
    // still gives the low one.
    position = valueOf(value) < valueOf(info.maximum) ? lowPosition() : highPosition();
    return kResultOk;
}

int32_t RelationExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    writeSide(out, info, position >= highPosition());
    return kResultOk;
}

} // namespace Expression
