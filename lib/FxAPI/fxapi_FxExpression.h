#pragma once

#include "expression/DefaultExpression.h"

namespace FXAPI {

class IGetFxValueInfo;

// The expression of an effect parameter: texts and numbers come from a value information
// (a table or a linear step), positions and stepping from the default expression. Without
// value information every operation it overrides answers 4 and does nothing.
class FxExpression : public Expression::DefaultExpression {
public:
    // valueInfo is not owned; multiplier 0 keeps the default stepping.
    FxExpression(const IGetFxValueInfo* valueInfo, int32_t multiplier, uint32_t lowPosition, uint32_t highPosition);

    int32_t normalize(
        KVariant& out, const KVariant& value, const Expression::ValueInfo& info, uint32_t stepKind) const override;
    int32_t stepValue(KVariant& out, const KVariant& value, const Expression::ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    // The value information's text; the unit flag plays no part (effect texts carry their
    // unit). length receives the characters copied. 4 when the text does not fit.
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
        const Expression::ValueInfo& info, uint32_t flags) const override;
    // The first value from the minimum whose text is exactly the given one; 5 when none.
    int32_t fromText(
        KVariant& out, const char* text, uint32_t length, const Expression::ValueInfo& info) const override;
    int32_t toPosition(uint32_t& position, const KVariant& value, const Expression::ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const Expression::ValueInfo& info) const override;
    int32_t toIndex(
        uint32_t& index, uint32_t count, const KVariant& value, const Expression::ValueInfo& info) const override;
    int32_t fromIndex(KVariant& out, uint32_t index, uint32_t count, const Expression::ValueInfo& info) const override;
    int32_t toSegments(uint32_t* segments, uint32_t count, const KVariant& value) const override;
    int32_t toColor(Expression::ColorBytes& colour, const KVariant& value) const override;
    // The first value from the minimum whose number reaches the given one, else the maximum.
    int32_t itemOfValue(uint32_t& index, const KVariant& value, const Expression::ValueInfo& info) const override;

    const IGetFxValueInfo* valueInfo() const { return m_valueInfo; }
    int32_t multiplier() const { return m_multiplier; }

private:
    const IGetFxValueInfo* m_valueInfo;
    int32_t m_multiplier;
};

} // namespace FXAPI
