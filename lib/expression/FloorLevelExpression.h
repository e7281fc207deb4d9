#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// A level whose lowest positions (below the floor position) all mean the minimum, usually
// minus infinity, while the floor value sits at the floor position. Stepping up from the
// minimum lands on the floor value; stepping below the floor value gives the minimum.
class FloorLevelExpression : public NumericTableExpressionT<int16_t> {
public:
    FloorLevelExpression(const int16_t* table, uint32_t count, uint32_t floorPosition, int16_t floorValue);

    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    // Values below the floor at the low end; 0x80000003 when the maximum is the floor value.
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    // Positions below the floor position give the minimum, the others a step of the range
    // from the floor value up. 0x80000003 when the high end is the floor position.
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;

    int16_t floorValue() const { return m_floorValue; }
    uint32_t floorPosition() const { return m_floorPosition; }

protected:
    // 0x80000003 outside the range; the minimum is written as minus infinity (written true).
    int32_t rangeOrMinimumText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
        const ValueInfo& info, bool& written) const;

private:
    uint32_t m_floorPosition;
    int16_t m_floorValue;
};

} // namespace Expression
