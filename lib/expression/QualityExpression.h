#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// A filter Q from a table, shown with the scaling's decimals and its trailing zeros turned
// into spaces so the digits keep their place (EQ Q "1.  ", de-esser Q "1   ").
class QualityExpression : public NumericTableExpressionT<uint16_t> {
public:
    // blankPoint: a text ending ".00" loses the point too; checkRange: values outside the
    // range have no text.
    QualityExpression(const uint16_t* table, uint32_t count, bool blankPoint, bool checkRange);

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;

private:
    bool m_blankPoint;
    bool m_checkRange;
};

} // namespace Expression
