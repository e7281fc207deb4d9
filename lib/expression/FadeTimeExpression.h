#pragma once

#include "expression/DefaultExpression.h"

namespace Expression {

// Scene fade time in milliseconds, shown as seconds with one decimal ("1.5").
class FadeTimeExpression : public DefaultExpression {
public:
    FadeTimeExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
