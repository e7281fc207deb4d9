/*
 * Reads a typed ratio and offers derived classes the text for the maximum.
 */
#include "expression/RatioExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/TypedText.h"
#include "expression/ValueInfo.h"

#include <cstring>

namespace Expression {

RatioExpression::RatioExpression(
    const uint16_t* coarseTable, uint32_t coarseCount, const uint16_t* fineTable, uint32_t fineCount)
    : NumericTableExpressionT<uint16_t>(30, 330, coarseTable, coarseCount, fineTable, fineCount)
{
}

int32_t RatioExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    TypedText typed(text, length);
    // Only the part before the colon counts, so "4:2" reads as 4 and ":1" as empty.
    typed.cutAt(':');
    const char* ratio = typed.afterSpaces();
    if (*ratio == '\0')
        return kResultBadArgument;
    // The length is measured again because the cut shortened the text. With scaling 100, "2.5"
    // becomes 250.
    return fromScaledText(out, ratio, static_cast<uint32_t>(std::strlen(ratio)), info, info.scaling);
}

uint32_t RatioExpression::infiniteRatioText(
    char* buffer, uint32_t capacity, const KVariant& value, const ValueInfo& info, bool& written) const
{
    // Stays true even if writing yields length 0, so the caller can tell that case from an
    // ordinary ratio.
    written = toElement(valueOf(value)) == toElement(valueOf(info.maximum));
    // The sign takes three UTF-8 bytes, so the text is five bytes long plus its terminator.
    return written ? writeText(buffer, capacity, "\xE2\x88\x9E:1") : 0;
}

} // namespace Expression
