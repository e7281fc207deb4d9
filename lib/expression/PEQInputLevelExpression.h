#pragma once

#include "expression/BreakScaleExpression.h"

namespace Expression {

// EQ input level (-96 to +24 dB) with 0 dB at position 270, shown with one decimal and a
// plus sign above 0.
class PEQInputLevelExpression : public BreakScaleExpression {
public:
    PEQInputLevelExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
