#pragma once

#include "expression/RatioExpression.h"

namespace Expression {

// Ratio of the PM compressor with one decimal ("2.5:1"), "∞:1" at the maximum.
class DynamicsPMCompRatioExpression : public RatioExpression {
public:
    DynamicsPMCompRatioExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
