#include "expression/DynamicsTimeExpression.h"

#include "expression/ValueInfo.h"

#include <cstring>

namespace Expression {

DynamicsTimeExpression::DynamicsTimeExpression(uint32_t highPosition, const uint32_t* table, uint32_t count)
    : NumericTableExpressionT<uint32_t>(30, highPosition, table, count, table, count)
{
}

int32_t DynamicsTimeExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    if (text == nullptr)
        return fromScaledText(out, text, length, info, info.scaling * 1000.0);
    // A time is shown with its seconds mark ("19.60s", "2.50s"); typed back it reads as it shows.
    uint32_t typed = static_cast<uint32_t>(strnlen(text, length));
    while (typed > 0 && (text[typed - 1] == ' ' || text[typed - 1] == '\t'))
        --typed;
    if (typed > 1 && text[typed - 1] == 's')
        --typed;
    return fromScaledText(out, text, typed, info, info.scaling * 1000.0);
}

} // namespace Expression
