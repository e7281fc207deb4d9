/*
 * Shows a compressor ratio with fewer decimals as it grows, after infiniteRatioText has had the
 * chance to write the infinite form. The coarse and fine tables go to the base class.
 */
#include "expression/DynamicsClassicCompRatioExpression.h"

#include "expression/CLocaleText.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumericTables.h"
#include "expression/ValueInfo.h"

namespace Expression {

DynamicsClassicCompRatioExpression::DynamicsClassicCompRatioExpression()
    : RatioExpression(kClassicRatioCoarseTable.data(), kClassicRatioCoarseTable.size(), kClassicRatioFineTable.data(),
        kClassicRatioFineTable.size())
{
}

int32_t DynamicsClassicCompRatioExpression::toText(char* buffer, uint32_t& length, uint32_t capacity,
    const KVariant& value, const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    bool infinite = false;
    length = infiniteRatioText(buffer, capacity, value, info, infinite);
    // The infinite text is already complete here, so the numeric forms must not overwrite it.
    if (infinite)
        return textResult(length);
    // The thresholds are raw values.
    const uint16_t ratio = toElement(valueOf(value));
    const double shown = static_cast<double>(ratio) / info.scaling;
    // With a scaling of 100, 150 shows 1.50:1, 400 shows 4.0:1 and 1050 shows 10:1, since the last
    // form divides whole numbers and drops the fraction.
    if (ratio < 400)
        length = formatCut(buffer, capacity, "%4.2f:1", shown);
    else if (ratio < 1000)
        length = formatCut(buffer, capacity, "%3.1f:1", shown);
    else if (info.scaling == 0)
        return kResultBadArgument;
    else
        length = formatCut(buffer, capacity, "%u:1", ratio / info.scaling);
    return textResult(length);
}

} // namespace Expression
