#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// A dynamics time from a table (attack, hold, decay, release): typed as seconds with an SI
// prefix ("12.3m"), held in the parameter's scaled milliseconds.
class DynamicsTimeExpression : public NumericTableExpressionT<uint32_t> {
public:
    DynamicsTimeExpression(uint32_t highPosition, const uint32_t* table, uint32_t count);

    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
};

} // namespace Expression
