#pragma once

#include "expression/QualityExpression.h"

namespace Expression {

// EQ band Q from 1.00 to 16.0 ("1.  ", "1.1 ").
class PEQQExpression : public QualityExpression {
public:
    PEQQExpression();
};

} // namespace Expression
