#pragma once

#include "expression/DelayTimeBase.h"

namespace Expression {

// A delay shown in milliseconds with two decimals (12345 µs shows 12.34). Normal steps move
// in whole milliseconds.
class DelayTimeExpression : public DelayTimeBase {
public:
    DelayTimeExpression();

    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    // Beyond the range the end is written with 0x80000005.
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
};

} // namespace Expression
