#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Attack of the PM compressor in whole milliseconds ("12m").
class DynamicsPMCompAttackExpression : public NumericTableExpressionT<int16_t> {
public:
    DynamicsPMCompAttackExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    // Typed seconds with an SI prefix ("12m"); the scaling is not applied.
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
};

} // namespace Expression
