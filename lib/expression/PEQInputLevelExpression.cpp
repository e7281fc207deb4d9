/*
 * Shows an EQ input level as text; stepping and position conversion come from the base class, set
 * up with a coarse and a fine table.
 */
#include "expression/PEQInputLevelExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumericTables.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

namespace Expression {

PEQInputLevelExpression::PEQInputLevelExpression()
    : BreakScaleExpression(
        kEQInputLevelCoarseTable.data(), kEQInputLevelCoarseTable.size(), kGainTable.data(), kGainTable.size(), 270, 0)
{
}

int32_t PEQInputLevelExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    const int64_t v = valueOf(value);
    if (v < valueOf(info.minimum) || v > valueOf(info.maximum))
        return kResultBadArgument;
    // The divisor is fixed and ignores the scaling, so values must be hundredths of a dB: -9600
    // becomes -960 tenths, read as -96.0.
    const int16_t tenths = static_cast<int16_t>(toElement(v) / 10);
    length = writeWithPlus(
        buffer, capacity, v > 0, [&](char* rest, uint32_t room) { return formatFixedS16(rest, room, tenths, 1); });
    return textResult(length);
}

} // namespace Expression
