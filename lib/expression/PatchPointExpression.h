#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Where in the channel a signal is taken ("Pre EQ", "Post ON", ...), values 10 to 140.
class PatchPointExpression : public NumericTableExpressionT<uint16_t> {
public:
    PatchPointExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    // The value of the first name equal to the text ignoring case.
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
};

} // namespace Expression
