#pragma once

#include "expression/DelayDistanceExpression.h"

namespace Expression {

// A delay shown in feet.
class DelayTimeFeetExpression : public DelayDistanceExpression {
public:
    DelayTimeFeetExpression();
};

} // namespace Expression
