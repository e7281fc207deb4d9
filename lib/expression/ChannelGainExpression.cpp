/*
 * Binds the break scale to the gain table and prints a value as whole units from a table element
 * counted in hundredths.
 */
#include "expression/ChannelGainExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumericTables.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

namespace Expression {

ChannelGainExpression::ChannelGainExpression()
    : BreakScaleExpression(kGainTable.data(), kGainTable.size(), nullptr, 0, 180, 0)
{
}

int32_t ChannelGainExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& /*info*/, uint32_t /*flags*/) const
{
    // Cleared before the checks, so a refused call reports no text.
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    // The division and cast drop the fraction toward zero instead of rounding: an element of 250
    // prints as 2, and 299 does too.
    length = formatFixedS16(buffer, capacity, static_cast<int16_t>(toElement(valueOf(value)) / 100), 0);
    return textResult(length);
}

} // namespace Expression
