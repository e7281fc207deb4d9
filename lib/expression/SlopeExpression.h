#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Filter slope in dB per octave, shown falling ("-12").
class SlopeExpression : public NumericTableExpressionT<uint16_t> {
public:
    // A part of the slope table 6, 12, 18, 24: from firstIndex, count entries.
    SlopeExpression(uint32_t firstIndex = 0, uint32_t count = 4);

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    // The size of a typed whole number ("12" or "-12"), taken as it is when within the range.
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
};

} // namespace Expression
