/*
 * Declares the threshold expression over an int16_t value table. It replaces text output, text
 * input and position input, while stepping, normalizing and position output are inherited from the
 * table base.
 */
#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Dynamics threshold, shown in whole dB.
class DynamicsThresholdExpression : public NumericTableExpressionT<int16_t> {
public:
    DynamicsThresholdExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
};

} // namespace Expression
