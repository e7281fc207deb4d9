/*
 * Configures the shared quality expression with the de-esser table and blanked trailing zeros.
 */
#include "expression/DynamicsDeEsserQFExpression.h"

#include "expression/NumericTables.h"

namespace Expression {

DynamicsDeEsserQFExpression::DynamicsDeEsserQFExpression()
    : QualityExpression(kDeEsserQTable.data(), kDeEsserQTable.size(), TrailingZeros::Blanked, true)
{
}

} // namespace Expression
