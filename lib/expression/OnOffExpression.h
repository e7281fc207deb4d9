#pragma once

#include "expression/DefaultExpression.h"

namespace Expression {

// A switch: "OFF" at the minimum, "ON" at the maximum.
class OnOffExpression : public DefaultExpression {
public:
    OnOffExpression();

    // As the default, but a clamped value answers 2.
    int32_t normalize(KVariant& out, const KVariant& value, const ValueInfo& info, uint32_t stepKind) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    // "OFF" gives 0 and "ON" 1, in any case.
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
};

} // namespace Expression
