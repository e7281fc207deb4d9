#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Parameters that the numeric table mechanism serves unchanged; each class only names its table.

// Release of the classic compressor, 62 to 9990 (positions 30..300).
class DynamicsClassicCompReleaseExpression : public NumericTableExpressionT<uint16_t> {
public:
    DynamicsClassicCompReleaseExpression();
};

// Attack of the gate: no table, so it behaves as the default expression.
class GateAttackExpression : public NumericTableExpressionT<uint16_t> {
public:
    GateAttackExpression();
};

} // namespace Expression
