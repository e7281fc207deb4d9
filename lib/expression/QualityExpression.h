#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// A filter Q from a table, shown with the scaling's decimals (EQ Q "1.00"); the de-esser's
// turns its trailing zeros into spaces so the digits keep their place ("1   ", "2.5 ").
class QualityExpression : public NumericTableExpressionT<uint16_t> {
public:
    enum class TrailingZeros { Shown, Blanked };

    // checkRange: values outside the range have no text.
    QualityExpression(const uint16_t* table, uint32_t count, TrailingZeros zeros, bool checkRange);

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;

private:
    TrailingZeros m_zeros;
    bool m_checkRange;
};

} // namespace Expression
