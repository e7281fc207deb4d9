#pragma once

#include "expression/ForwardingExpression.h"

namespace Expression {

// A delay in samples of whichever sampling rate is selected (selectDelaySampleExpression).
class DelayTimeSampleExpression : public ForwardingExpression {
public:
    DelayTimeSampleExpression();
};

} // namespace Expression
