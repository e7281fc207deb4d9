#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Make-up gain of the dynamics in tenths of a dB with a plus sign above 0.
class DynamicsGainExpression : public NumericTableExpressionT<int16_t> {
public:
    DynamicsGainExpression();

    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
};

} // namespace Expression
