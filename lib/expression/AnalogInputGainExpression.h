#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Head-amp gain in 1 dB steps from -6 to +66 dB, shown as whole dB with a plus sign.
class AnalogInputGainExpression : public NumericTableExpressionT<int16_t> {
public:
    AnalogInputGainExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
};

} // namespace Expression
