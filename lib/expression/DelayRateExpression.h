#pragma once

#include "expression/DelayTimeBase.h"

namespace Expression {

// A delay shown as a count at a rate: frames of a frame rate or samples of a sampling rate.
class DelayRateExpression : public DelayTimeBase {
public:
    DelayRateExpression(double rate, const uint32_t* table, uint32_t count);

    // A typed count, held to the range (0x80000005 when held) and rounded to the step.
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;

    double rate() const { return m_rate; }

protected:
    // Microseconds of a count at the rate; 0 for a rate of 0.
    virtual double microsecondsOf(double count) const = 0;
    // The nearest multiple of step (half a step rounds up); 0 for a step of 0.
    static uint32_t roundToStep(uint32_t value, int64_t step);

private:
    double m_rate;
};

} // namespace Expression
