/*
 * Handles pan as a signed number, negative for left and positive for right. Text and positions
 * have their own conversions here, while index conversion is inherited and uses the fine table.
 * Both typed and position input end in normalize with the fine step, which applies the range and
 * the allowed values.
 */
#include "expression/PanExpression.h"

#include "expression/CLocaleText.h"
#include "expression/CentreScale.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/NumericTables.h"
#include "expression/TextScan.h"
#include "expression/TypedText.h"
#include "expression/ValueInfo.h"
#include "klib/CharClass.h"

namespace Expression {

namespace {

    // The side a typed pan starts with: +1 right, -1 left, 0 not a side.
    int32_t sideOf(char letter)
    {
        // The cast keeps characters above 127 from becoming negative before the case conversion.
        switch (toUpper(static_cast<unsigned char>(letter))) {
        case '+':
        case 'R':
            return 1;
        case '-':
        case 'L':
            return -1;
        default:
            return 0;
        }
    }

} // namespace

PanExpression::PanExpression()
    : NumericTableExpressionT<int32_t>(
        30, 330, kPanCoarseTable.data(), kPanCoarseTable.size(), kPanFineTable.data(), kPanFineTable.size())
{
}

int32_t PanExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    const int64_t v = valueOf(value);
    if (v < valueOf(info.minimum) || v > valueOf(info.maximum))
        return kResultOutOfRange;
    if (v == 0)
        length = writeText(buffer, capacity, "C");
    else if (v < 0)
        length = formatCut(buffer, capacity, "L%lld", static_cast<long long>(-v));
    else
        length = formatCut(buffer, capacity, "R%lld", static_cast<long long>(v));
    return textResult(length);
}

int32_t PanExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    const TypedText typed(text, length);
    const char* first = typed.afterSpaces();
    if (*first == '\0')
        return kResultBadArgument;
    int32_t pan = 0;
    // These must match the whole text. Something like "CX" falls through to the side test, where C
    // is no side, and is refused.
    if (compareTextNoCase(first, "CENTER") == 0 || compareTextNoCase(first, "C") == 0
        || compareTextNoCase(first, "0") == 0) {
        pan = 0;
    } else if (isDigit(static_cast<unsigned char>(*first))) {
        // A number without a side counts as right, so "20" means R20.
        TypedText::readInteger(first, pan);
    } else {
        const int32_t side = sideOf(*first);
        if (side == 0 || !TypedText::readInteger(first + 1, pan))
            return kResultBadArgument;
        // "L20" gives 20 * -1 = -20. The 64-bit product and saturation cover a number whose
        // negation does not fit in 32 bits.
        pan = saturate<int32_t>(static_cast<int64_t>(pan) * side);
    }
    // The fine table holds each whole number from -63 to 63, so a typed 22 is not pulled to the
    // coarse stop 20.
    return normalize(out, KVariant(pan), info, StepFine);
}

int32_t PanExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    return CentreScale::toPosition(position, valueOf(value), valueOf(info.minimum), valueOf(info.maximum));
}

int32_t PanExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    // The scale works from the range limits instead of table entries, so the result still has to
    // be normalized.
    const int64_t pan = CentreScale::fromPosition(position, valueOf(info.minimum), valueOf(info.maximum));
    return normalize(out, KVariant(saturate<int32_t>(pan)), info, StepFine);
}

} // namespace Expression
