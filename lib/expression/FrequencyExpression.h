#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// A frequency on the R40 preferred numbers from 20 Hz to 20 kHz (tenths of a hertz), shown
// with an SI prefix (1.00k, 12.5k, 250) and typed the same way.
class FrequencyExpression : public NumericTableExpressionT<uint32_t> {
public:
    // A part of the frequency table: from firstIndex, count entries.
    FrequencyExpression(uint32_t firstIndex = 0, uint32_t count = 121);

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;

protected:
    FrequencyExpression(const uint32_t* table, uint32_t count);
};

} // namespace Expression
