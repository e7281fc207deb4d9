#pragma once

#include "expression/FloorLevelExpression.h"

namespace Expression {

// Dynamics range in whole dB: minus infinity below position 35, then the range table's
// values from its second entry up.
class DynamicsRangeExpression : public FloorLevelExpression {
public:
    // A part of the range table: from firstIndex, count entries (first 3 and count 71 take
    // the table whose floor is -69 dB with minus infinity before it).
    DynamicsRangeExpression(uint32_t firstIndex = 0, uint32_t count = 74);

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
