#pragma once

#include "expression/DynamicsTimeExpression.h"

namespace Expression {

// Decay time, shown as seconds with an SI prefix (150m, 2.50).
class DynamicsDecayExpression : public DynamicsTimeExpression {
public:
    DynamicsDecayExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;

protected:
    // Another time table shown the same way.
    DynamicsDecayExpression(const uint32_t* table, uint32_t count);
};

} // namespace Expression
