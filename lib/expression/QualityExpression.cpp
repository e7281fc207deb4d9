/*
 * Formats a table-based Q as a fixed-point number. One table is given to the base twice, so coarse
 * and fine steps are alike.
 */
#include "expression/QualityExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

namespace Expression {

QualityExpression::QualityExpression(
    const uint16_t* table, uint32_t count, TrailingZeros zeros, bool checkRange)
    : NumericTableExpressionT<uint16_t>(30, 330, table, count, table, count)
    , m_zeros(zeros)
    , m_checkRange(checkRange)
{
}

int32_t QualityExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (m_checkRange && !isWithinRange(value, info))
        return kResultBadArgument;
    length = formatFixedU16(buffer, capacity, toElement(valueOf(value)), decimalsOfScaling(info.scaling));
    // Without text in the buffer there is nothing to blank, so this return must come first.
    if (length == 0)
        return kResultNoRoom;
    // Zeros become spaces instead of being cut off, so length stays valid.
    if (m_zeros == TrailingZeros::Blanked)
        blankTrailingZeros(buffer, true);
    return kResultOk;
}

} // namespace Expression
