/*
 * Shows a dimmer level with one decimal, leaving failures and the minimum's own text to
 * rangeOrMinimumText.
 */
#include "expression/DimmerLevelExpression.h"

#include "expression/ExpressionText.h"
#include "expression/ValueFormat.h"

namespace Expression {

DimmerLevelExpression::DimmerLevelExpression()
    : FloorLevelExpression(nullptr, 0, 35, -9600)
{
}

int32_t DimmerLevelExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    bool written = false;
    const int32_t result = rangeOrMinimumText(buffer, length, capacity, value, info, written);
    if (result < 0 || written)
        return result;
    // Dividing by 10 leaves tenths for the single decimal, so -9600 becomes -960 and shows as
    // -96.0.
    length = formatFixedS16(buffer, capacity, static_cast<int16_t>(toElement(valueOf(value)) / 10), 1);
    return textResult(length);
}

} // namespace Expression
