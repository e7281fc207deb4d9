/*
 * Formats an automixer weight with one decimal and leaves stepping to the table class, which gets
 * the same table for coarse and fine steps.
 */
#include "expression/AutoMixerWeightExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumericTables.h"
#include "expression/ValueFormat.h"

namespace Expression {

AutoMixerWeightExpression::AutoMixerWeightExpression()
    : NumericTableExpressionT<int16_t>(30, 300, kAutoMixerWeightTable.data(), kAutoMixerWeightTable.size(),
        kAutoMixerWeightTable.data(), kAutoMixerWeightTable.size())
{
}

int32_t AutoMixerWeightExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& /*info*/, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    // Dividing by ten drops the last digit, so an element of -2950 becomes -295 and reads "-29.5".
    // The info is not consulted.
    length = formatFixedS16(buffer, capacity, static_cast<int16_t>(toElement(valueOf(value)) / 10), 1);
    return textResult(length);
}

} // namespace Expression
