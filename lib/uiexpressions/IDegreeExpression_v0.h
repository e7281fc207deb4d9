#pragma once

#include "uiexpressions/IExpression.h"

#include <cstdint>

class KVariant;

namespace UIExpressions {

// Values on a dial: degrees 30 to 330 cover the range.
class IDegreeExpression_v0 : public IExpression {
public:
    static constexpr const char* kInterfaceName = "IDegreeExpression_v0";

    virtual int32_t degreeToValue(KVariant& value, int32_t degree, uint32_t level) = 0;
    virtual int32_t valueToDegree(int32_t& degree, const KVariant& value) = 0;
};

} // namespace UIExpressions
