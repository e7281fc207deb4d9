/*
 * Hands the forwarding base the address of selectedDelayFrameExpression and fixes no rate itself.
 */
#include "expression/DelayTimeFrameExpression.h"

#include "expression/DelaySelection.h"

namespace Expression {

DelayTimeFrameExpression::DelayTimeFrameExpression()
    : ForwardingExpression(&selectedDelayFrameExpression)
{
}

} // namespace Expression
