/*
 * Shows, reads and positions an attack time kept in whole milliseconds. The base class gets no
 * tables, and positions go through normalizedValueAtPosition.
 */
#include "expression/DynamicsPMCompAttackExpression.h"

#include "expression/CLocaleText.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/LinearPosition.h"

namespace Expression {

DynamicsPMCompAttackExpression::DynamicsPMCompAttackExpression()
    : NumericTableExpressionT<int16_t>(30, 330, nullptr, 0, nullptr, 0)
{
}

int32_t DynamicsPMCompAttackExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    // The raw value is printed as it stands, without the scaling, so 12 shows as 12m.
    length = formatCut(buffer, capacity, "%dm", static_cast<int32_t>(toElement(valueOf(value))));
    return textResult(length);
}

int32_t DynamicsPMCompAttackExpression::fromText(
    KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    // The factor turns typed seconds into milliseconds: 12m is 0.012 seconds, which gives 12 and
    // so matches the text shown.
    return fromScaledText(out, text, length, info, 1000.0);
}

int32_t DynamicsPMCompAttackExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    return normalizedValueAtPosition(*this, out, position, lowPosition(), highPosition(), info);
}

} // namespace Expression
