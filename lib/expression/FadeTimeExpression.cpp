/*
 * Shows a millisecond time in seconds; everything but the text output comes from
 * DefaultExpression.
 */
#include "expression/FadeTimeExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/ValueFormat.h"
#include "klib/KVariant.h"

namespace Expression {

FadeTimeExpression::FadeTimeExpression()
    : DefaultExpression(30, 330)
{
}

int32_t FadeTimeExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& /*info*/, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    // Dividing by 100 leaves tenths of a second and cuts the rest: 1590 becomes 15, shown as 1.5.
    length = formatFixedU32(buffer, capacity, static_cast<uint32_t>(value.getInteger()) / 100, 1);
    return textResult(length);
}

} // namespace Expression
