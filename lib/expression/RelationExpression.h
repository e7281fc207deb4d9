#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Which side of a stereo pair leads: "Left" at the maximum, "Right" otherwise; a switch
// with two positions.
class RelationExpression : public NumericTableExpressionT<uint16_t> {
public:
    RelationExpression();

    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    // "RIGHT" or "0" give the minimum, "LEFT" or "255" the maximum (any case).
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;

private:
    void writeSide(KVariant& out, const ValueInfo& info, bool left) const;
};

} // namespace Expression
