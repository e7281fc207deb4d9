#pragma once

#include "expression/DynamicsTimeExpression.h"

namespace Expression {

// Hold time: milliseconds with the letter m below one second (50.00m, 500.0m, 5000m), then
// seconds (20.00).
class DynamicsHoldExpression : public DynamicsTimeExpression {
public:
    DynamicsHoldExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
