#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// What the delay expressions share: the delay is stored in microseconds (unsigned), and a
// position maps linearly onto the range and is then normalized by the expression itself.
class DelayTimeBase : public NumericTableExpressionT<uint32_t> {
public:
    DelayTimeBase(uint32_t highPosition, const uint32_t* table, uint32_t count);

    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
};

} // namespace Expression
