#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Pan from L63 through C to R63: normal steps move through 27 stops, fine ones through all.
class PanExpression : public NumericTableExpressionT<int32_t> {
public:
    PanExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    // "C", "CENTER" or "0"; a number; or L, R, "-" or "+" and a number (any case).
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
};

} // namespace Expression
