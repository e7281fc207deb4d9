#pragma once

#include "uiexpressions/IExpression.h"

#include <cstdint>

namespace UIExpressions {

// The first model item's value (kind 0) or one of its settings (kinds 1 to 4).
class IParameterExpression_v0 : public IExpression {
public:
    static constexpr const char* kInterfaceName = "IParameterExpression_v0";

    enum Kind : uint32_t {
        KindValue = 0,
        KindDefault = 1,
        KindMinimum = 2,
        KindMaximum = 3,
        KindNominal = 4,
    };

    virtual int32_t getParameter(int32_t& value, uint32_t kind) = 0;
    virtual int32_t setParameter(int32_t value, uint32_t kind) = 0;
};

} // namespace UIExpressions
