#pragma once

#include "uiexpressions/IExpression.h"

#include <cstdint>

class KVariant;

namespace UIExpressions {

// A value as a row of lit cells (colour words; 0 is dark).
class IIndicatorExpression_v0 : public IExpression {
public:
    static constexpr const char* kInterfaceName = "IIndicatorExpression_v0";

    virtual int32_t getIndicator(uint32_t* cells, const KVariant& value, uint32_t count) = 0;
};

} // namespace UIExpressions
