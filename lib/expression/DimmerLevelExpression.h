#pragma once

#include "expression/FloorLevelExpression.h"

namespace Expression {

// Dimmer level: minus infinity below position 35, then -96 dB upward in tenths of a dB.
class DimmerLevelExpression : public FloorLevelExpression {
public:
    DimmerLevelExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
