#pragma once

#include "expression/BreakScaleExpression.h"

namespace Expression {

// Channel gain in whole dB (-96 to +24) with 0 dB at the knob's centre (position 180).
class ChannelGainExpression : public BreakScaleExpression {
public:
    ChannelGainExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
