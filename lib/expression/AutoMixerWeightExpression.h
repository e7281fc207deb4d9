#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Automixer channel weight: -100.0 (off) or -29.5 dB to +15 dB in half-dB steps.
class AutoMixerWeightExpression : public NumericTableExpressionT<int16_t> {
public:
    AutoMixerWeightExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
