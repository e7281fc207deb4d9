#pragma once

#include "expression/ForwardingExpression.h"

namespace Expression {

// A delay in frames of whichever frame rate is selected (selectDelayFrameExpression).
class DelayTimeFrameExpression : public ForwardingExpression {
public:
    DelayTimeFrameExpression();
};

} // namespace Expression
