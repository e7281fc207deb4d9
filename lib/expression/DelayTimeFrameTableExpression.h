#pragma once

#include "expression/DelayRateExpression.h"

namespace Expression {

// A delay in frames of one frame rate, shown with two decimals. Normal steps move through
// the whole frames of the table, fine ones by hundredths of a frame.
class DelayTimeFrameTableExpression : public DelayRateExpression {
public:
    // table: the delay of each whole frame, in microseconds.
    DelayTimeFrameTableExpression(double framesPerSecond, const uint32_t* table, uint32_t count);

    // 0x80000000 for a normal step without a usable table.
    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;

protected:
    double microsecondsOf(double frames) const override;
};

} // namespace Expression
