#include "expression/DynamicsTimeExpression.h"

#include "expression/ValueInfo.h"

namespace Expression {

DynamicsTimeExpression::DynamicsTimeExpression(uint32_t highPosition, const uint32_t* table, uint32_t count)
    : NumericTableExpressionT<uint32_t>(30, highPosition, table, count, table, count)
{
}

int32_t DynamicsTimeExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    return fromScaledText(out, text, length, info, info.scaling * 1000.0);
}

} // namespace Expression
