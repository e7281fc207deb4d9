#pragma once

#include "expression/DelayTimeBase.h"

namespace Expression {

// A delay shown as the distance sound travels in it (343.59 m/s) with one decimal, in
// metres or feet. Fine steps move by a tenth of the unit, normal ones by whole units.
class DelayDistanceExpression : public DelayTimeBase {
public:
    // unitsPerMetre: 1 for metres; quantum: a tenth of the unit in microseconds.
    DelayDistanceExpression(double unitsPerMetre, double quantum);

    // The new value is not held to the maximum and not normalized. 0x80000005 for a step of 0.
    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    // Beyond the range the end is written with 0x80000005; no snapping.
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;

private:
    double unitsOf(uint32_t microseconds) const;
    double microsecondsOf(double units) const;

    double m_unitsPerMetre;
    double m_quantum;
};

} // namespace Expression
