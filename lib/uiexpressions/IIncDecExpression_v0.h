#pragma once

#include "uiexpressions/IExpression.h"

#include <cstdint>

class KVariant;

namespace UIExpressions {

// Moves a value by encoder or key steps.
class IIncDecExpression_v0 : public IExpression {
public:
    static constexpr const char* kInterfaceName = "IIncDecExpression_v0";

    virtual int32_t stepValue(KVariant& value, int32_t steps, uint32_t level, uint32_t acceleration) = 0;
};

} // namespace UIExpressions
