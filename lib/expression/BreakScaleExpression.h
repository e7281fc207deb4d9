#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// A level on a position scale in two straight parts that meet at a break: the values from
// the minimum to the break value fill the positions up to the break position, the rest the
// positions above it (channel gain, EQ input level).
class BreakScaleExpression : public NumericTableExpressionT<int16_t> {
public:
    BreakScaleExpression(const int16_t* coarseTable, uint32_t coarseCount, const int16_t* fineTable, uint32_t fineCount,
        uint32_t breakPosition, int16_t breakValue);

    // Held to the position range; 0x80000003 when the part of the value has no span (a
    // minimum or maximum equal to the break value).
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    // The position is held to the range, the value normalized with step kind 1.
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;

private:
    int64_t m_breakPosition;
    int64_t m_breakValue;
};

} // namespace Expression
