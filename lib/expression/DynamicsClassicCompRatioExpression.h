#pragma once

#include "expression/RatioExpression.h"

namespace Expression {

// Ratio of the classic compressor: "1.50:1", "4.0:1", "10:1", "∞:1" at the maximum.
class DynamicsClassicCompRatioExpression : public RatioExpression {
public:
    DynamicsClassicCompRatioExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
