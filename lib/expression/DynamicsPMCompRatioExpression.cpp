/*
 * Shows a ratio with one decimal unless infiniteRatioText reports that it wrote the infinite form.
 * One table serves both the coarse and the fine steps.
 */
#include "expression/DynamicsPMCompRatioExpression.h"

#include "expression/CLocaleText.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumericTables.h"
#include "expression/ValueInfo.h"

namespace Expression {

DynamicsPMCompRatioExpression::DynamicsPMCompRatioExpression()
    : RatioExpression(kPMRatioTable.data(), kPMRatioTable.size(), kPMRatioTable.data(), kPMRatioTable.size())
{
}

int32_t DynamicsPMCompRatioExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    bool infinite = false;
    length = infiniteRatioText(buffer, capacity, value, info, infinite);
    // The length from infiniteRatioText is kept only for the infinite form; otherwise the number
    // replaces it, and with a scaling of 100 a value of 250 shows 2.5:1.
    if (!infinite) {
        const float shown = static_cast<float>(toElement(valueOf(value))) / static_cast<float>(info.scaling);
        length = formatCut(buffer, capacity, "%3.1f:1", shown);
    }
    return textResult(length);
}

} // namespace Expression
