#pragma once

#include "expression/DelayDistanceExpression.h"

namespace Expression {

// A delay shown in metres.
class DelayTimeMeterExpression : public DelayDistanceExpression {
public:
    DelayTimeMeterExpression();
};

} // namespace Expression
