/*
 * Supplies the EQ Q table to QualityExpression, keeping zeros and skipping the range check.
 */
#include "expression/PEQQExpression.h"

#include "expression/NumericTables.h"

namespace Expression {

PEQQExpression::PEQQExpression()
    : QualityExpression(kEQQTable.data(), kEQQTable.size(), TrailingZeros::Shown, false)
{
}

} // namespace Expression
