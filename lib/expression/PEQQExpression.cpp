#include "expression/PEQQExpression.h"

#include "expression/NumericTables.h"

namespace Expression {

PEQQExpression::PEQQExpression()
    : QualityExpression(kEQQTable.data(), kEQQTable.size(), false, false)
{
}

} // namespace Expression
