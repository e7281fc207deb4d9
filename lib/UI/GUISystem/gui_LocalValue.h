#pragma once

#include "klib/KVariant.h"

#include <QString>

#include <cstdint>

namespace ModelFramework {
class IModelData;
}
namespace Expression {
class IExpression;
struct ValueInfo;
}

namespace UIWidgets {

// The value information handed to every expression operation.
using ValueInfo = Expression::ValueInfo;

// The value conversions of a widget (positions on the 30..330 track, step indexes, text,
// encoder steps, default and nominal). A widget bound to model data converts through the
// slot's expression when it has one, linearly otherwise; an unbound widget keeps its value in
// this record. Every operation reads the value information afresh. GUI thread only.
class LocalValue {
public:
    LocalValue();

    // The value (the model data's or the record's) and its value information.
    int32_t readValueInfo(KVariant& value, ValueInfo& info, ModelFramework::IModelData* modelData) const;
    KVariant currentValue(ModelFramework::IModelData* modelData) const;

    // 0 when the expression fails.
    uint32_t valuePosition(ModelFramework::IModelData* modelData, const Expression::IExpression* expression) const;
    // The step index of the value out of `count`; 0 for a count below 2 or when the expression
    // fails.
    uint32_t valueIndex(
        ModelFramework::IModelData* modelData, const Expression::IExpression* expression, uint32_t count) const;
    // The step index of the parameter's nominal value; 0 without model data or nominal.
    uint32_t nominalIndex(
        ModelFramework::IModelData* modelData, const Expression::IExpression* expression, uint32_t count) const;

    // The writes answer the write's result, or 0x80000000 (nothing written) when the expression
    // fails or what they need is missing. A step of a bound value with a nominal stops there.
    int32_t stepValue(ModelFramework::IModelData* modelData, const Expression::IExpression* expression, int32_t delta,
        uint32_t acceleration, uint32_t stepMode, uint32_t writeFlags);
    int32_t setValueFromPosition(
        ModelFramework::IModelData* modelData, const Expression::IExpression* expression, int32_t position);
    int32_t setValueFromIndex(ModelFramework::IModelData* modelData, const Expression::IExpression* expression,
        uint32_t index, uint32_t count);
    // Needs model data and expression.
    int32_t setValueFromText(
        ModelFramework::IModelData* modelData, const Expression::IExpression* expression, const QString& text);
    int32_t resetToDefault(ModelFramework::IModelData* modelData, const Expression::IExpression* expression);
    int32_t resetToNominal(ModelFramework::IModelData* modelData, const Expression::IExpression* expression);

    // The unbound range; the record's value is held to it. 0.
    int32_t setRange(const KVariant& minimum, const KVariant& maximum);
    // Writes the model data, or stores the value held to the record's range.
    int32_t setValue(ModelFramework::IModelData* modelData, const KVariant& value, uint32_t writeFlags);

    // The value's text (never with a unit); a null text without model data or expression.
    QString valueText(QString& out, ModelFramework::IModelData* modelData, const Expression::IExpression* expression,
        uint32_t flags) const;

    const KVariant& minimum() const { return m_minimum; }
    const KVariant& maximum() const { return m_maximum; }

private:
    KVariant m_value;
    KVariant m_minimum;
    KVariant m_maximum;
};

} // namespace UIWidgets
