#pragma once

#include "uiexpressions/IExpression.h"

#include <cstdint>

class KVariant;

namespace UIExpressions {

// Items spread over a number of equal positions (a list or a stepped fader).
class IPositionExpression_v0 : public IExpression {
public:
    static constexpr const char* kInterfaceName = "IPositionExpression_v0";

    virtual int32_t positionToValue(KVariant& value, uint32_t position, uint32_t positionCount, uint32_t level) = 0;
    virtual int32_t valueToPosition(uint32_t& position, const KVariant& value, uint32_t positionCount) = 0;
};

} // namespace UIExpressions
