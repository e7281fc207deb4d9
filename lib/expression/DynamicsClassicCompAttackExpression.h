#pragma once

#include "expression/DynamicsTimeExpression.h"

namespace Expression {

// Attack of the classic compressor, shown in milliseconds with the letter m ("12.3m").
class DynamicsClassicCompAttackExpression : public DynamicsTimeExpression {
public:
    DynamicsClassicCompAttackExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
