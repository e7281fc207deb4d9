#pragma once

#include "expression/QualityExpression.h"

namespace Expression {

// Q of the de-esser filter from 0.50 to 25.0 ("1   ", "2.5 "); values outside the range have no text.
class DynamicsDeEsserQFExpression : public QualityExpression {
public:
    DynamicsDeEsserQFExpression();
};

} // namespace Expression
