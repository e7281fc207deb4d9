#pragma once

#include "expression/DelayRateExpression.h"

namespace Expression {

// A delay in samples of one sampling rate, shown right-aligned in five characters. Fine
// steps move by hundreds of samples, normal ones by single samples.
class DelayTimeSampleTableExpression : public DelayRateExpression {
public:
    explicit DelayTimeSampleTableExpression(double samplesPerSecond);

    // 0x80000005 for a step of 0.
    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;

protected:
    double microsecondsOf(double samples) const override;

private:
    double samplesOf(uint32_t microseconds) const;
};

} // namespace Expression
