/*
 * Passes the release table to the decay expression, which supplies the text unchanged.
 */
#include "expression/DynamicsPMCompReleaseExpression.h"

#include "expression/DynamicsTimeTables.h"

namespace Expression {

DynamicsPMCompReleaseExpression::DynamicsPMCompReleaseExpression()
    : DynamicsDecayExpression(kPMReleaseTable.data(), kPMReleaseTable.size())
{
}

} // namespace Expression
