/*
 * Connects two expressions to their data; the constructors only pass positions and table pointers
 * to the numeric table base class, which does the conversions.
 */
#include "expression/TableOnlyExpressions.h"

#include "expression/DynamicsTimeTables.h"

namespace Expression {

DynamicsClassicCompReleaseExpression::DynamicsClassicCompReleaseExpression()
    : NumericTableExpressionT<uint16_t>(30, 300, kClassicReleaseTable.data(), kClassicReleaseTable.size(),
        kClassicReleaseTable.data(), kClassicReleaseTable.size())
{
}

GateAttackExpression::GateAttackExpression()
    : NumericTableExpressionT<uint16_t>(30, 330, nullptr, 0, nullptr, 0)
{
}

} // namespace Expression
