/*
 * Hands the forwarding base the address of selectedDelaySampleExpression and fixes no rate itself.
 */
#include "expression/DelayTimeSampleExpression.h"

#include "expression/DelaySelection.h"

namespace Expression {

DelayTimeSampleExpression::DelayTimeSampleExpression()
    : ForwardingExpression(&selectedDelaySampleExpression)
{
}

} // namespace Expression
