#pragma once

#include "expression/DefaultExpression.h"

namespace Expression {

// EQ band gain around 0 dB at the knob's centre, shown with one decimal and a plus sign.
class PEQGainExpression : public DefaultExpression {
public:
    PEQGainExpression();

    // Fine steps move by the step, normal ones by whole dB; a clamped result is success.
    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    // Whole typed dB, held to the range without snapping.
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
    // Stops land on multiples of 0.5 dB.
    int32_t fromIndex(KVariant& out, uint32_t index, uint32_t count, const ValueInfo& info) const override;
};

} // namespace Expression
