/*
 * Converts a widget's value to and from track positions, step indexes and text, and writes changed
 * values back. The operations get the value and its range from readValueInfo(), then take one of
 * two ways: the expression when both model data and expression are given, LinearConversion
 * otherwise. Text and reset operations have no linear way and need both. Writes end in the model
 * data or, for an unbound widget, in m_value, which setValue() holds to m_minimum..m_maximum.
 */
#include "UI/GUISystem/gui_LocalValue.h"

#include "UI/GUISystem/gui_LinearConversion.h"
#include "UI/GUISystem/gui_Result.h"

#include "ModelFramework/IModelData.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"

#include <algorithm>
#include <cstring>

namespace UIWidgets {

namespace {

    // Counted in bytes, not characters: at most 40 bytes of text and the closing zero.
    constexpr uint32_t kTextCapacity = 41;

    // Expressions answer 0x80000005 when they had to clamp the value: still a success.
    bool succeeded(int32_t result)
    {
        // Masking off the sign bit leaves 5 for 0x80000005, which passes; 0x80000000 leaves 0 and
        // stays a failure.
        return result >= 0 || (static_cast<uint32_t>(result) & 0x7FFFFFFFu) == 5u;
    }

    bool hasNominal(ModelFramework::IModelData& modelData, KVariant& nominal)
    {
        // Stricter than succeeded(): only an error of exactly 0 together with a valid variant
        // counts. `nominal` is overwritten even when the answer is false.
        int32_t error = 0;
        nominal = modelData.getNominal(&error);
        return error == 0 && nominal.isValid();
    }

    // Holds `value` to low..high, compared in the value's own kind.
    KVariant heldToRange(const KVariant& value, const KVariant& low, const KVariant& high)
    {
        // The bounds are converted to the value's kind, so a clamped result keeps that kind: an
        // Int32 of 400 held to 30..330 becomes an Int32 of 330. Kinds without a case come back
        // unchanged, whatever the bounds.
        switch (value.getType()) {
        case KVariant::TypeInt32: {
            const int32_t number = value.getInteger();
            if (number < low.toInt())
                return KVariant(low.toInt());
            if (number > high.toInt())
                return KVariant(high.toInt());
            return value;
        }
        case KVariant::TypeUInt32: {
            // A negative float has no defined conversion to unsigned, so it is raised to 0 first:
            // a float bound of -2.5 becomes 0.
            const auto unsignedOf = [](const KVariant& bound) {
                return bound.getType() == KVariant::TypeFloat ? static_cast<uint32_t>(std::max(0.0f, bound.toFloat()))
                                                              : static_cast<uint32_t>(bound.getInteger());
            };
            // getInteger() delivers the bits as signed; the cast back makes 3000000000 compare as
            // a large number instead of a negative one.
            const uint32_t number = static_cast<uint32_t>(value.getInteger());
            if (number < unsignedOf(low))
                return KVariant(unsignedOf(low));
            if (number > unsignedOf(high))
                return KVariant(unsignedOf(high));
            return value;
        }
        case KVariant::TypeFloat: {
            const float number = value.toFloat();
            if (number < low.toFloat())
                return KVariant(low.toFloat());
            if (number > high.toFloat())
                return KVariant(high.toFloat());
            return value;
        }
        default:
            return value;
        }
    }

    // Whether a step from `from` to `to` passes over `nominal`.
    bool crosses(const KVariant& from, const KVariant& to, const KVariant& nominal)
    {
        // Both comparisons are strict. From -1 to 2 passes over a nominal of 0, but from 0 to 2
        // does not, so a value resting on its nominal can leave it again. A step that ends on the
        // nominal needs no correction either.
        const double start = from.toDouble();
        const double end = to.toDouble();
        const double mark = nominal.toDouble();
        return (start < mark && end > mark) || (start > mark && end < mark);
    }

} // namespace

// The record starts at the low end of the track as an Int32, so it lies within its own range
// before setRange() is first called.
LocalValue::LocalValue()
    : m_value(static_cast<int32_t>(LinearConversion::kLowestPosition))
    , m_minimum(static_cast<int32_t>(LinearConversion::kLowestPosition))
    , m_maximum(static_cast<int32_t>(LinearConversion::kHighestPosition))
{
}

// Both ways return kResultOk, and the callers here go by the filled `value` and `info` alone. An
// unbound widget gets the record's range with nominal and default 0, step 1 and scaling 1.
int32_t LocalValue::readValueInfo(KVariant& value, ValueInfo& info, ModelFramework::IModelData* modelData) const
{
    value = currentValue(modelData);
    info = ValueInfo();
    if (modelData == nullptr) {
        info.minimum = m_minimum;
        info.maximum = m_maximum;
        info.nominal = KVariant(static_cast<int32_t>(0));
        info.defaultValue = KVariant(static_cast<int32_t>(0));
        info.step = KVariant(static_cast<int32_t>(1));
        info.scaling = 1;
        return kResultOk;
    }
    int32_t error = 0;
    info.minimum = modelData->getMinimum(&error);
    info.maximum = modelData->getMaximum(&error);
    info.nominal = modelData->getNominal(&error);
    info.defaultValue = modelData->getDefault(&error);
    info.step = modelData->getStep(&error);
    // A parameter defined without a step moves by its unit, as an unbound value does: the
    // expressions that step by it would otherwise never move (or snap to 0).
    if (!info.step.isValid())
        info.step = KVariant(static_cast<int32_t>(1));
    info.scaling = static_cast<uint32_t>(modelData->getScaling(&error));
    return kResultOk;
}

KVariant LocalValue::currentValue(ModelFramework::IModelData* modelData) const
{
    // m_value counts only while the widget is unbound; bound writes leave it as it was.
    if (modelData == nullptr)
        return m_value;
    int32_t error = 0;
    return modelData->getValue(0, nullptr, &error);
}

uint32_t LocalValue::valuePosition(
    ModelFramework::IModelData* modelData, const Expression::IExpression* expression) const
{
    KVariant value;
    ValueInfo info;
    readValueInfo(value, info, modelData);
    // Model data without an expression still takes the linear way below, but with the model's
    // range in `info` rather than the record's.
    if (modelData != nullptr && expression != nullptr) {
        uint32_t position = 0;
        // Whatever a failing expression left in `position` is dropped in favour of 0.
        return succeeded(expression->toPosition(position, value, info)) ? position : 0;
    }
    return LinearConversion::toPosition(value, info.minimum, info.maximum);
}

uint32_t LocalValue::valueIndex(
    ModelFramework::IModelData* modelData, const Expression::IExpression* expression, uint32_t count) const
{
    // With fewer than two steps, index 0 is the only answer, so neither conversion is asked.
    if (count < 2)
        return 0;
    KVariant value;
    ValueInfo info;
    readValueInfo(value, info, modelData);
    if (modelData != nullptr && expression != nullptr) {
        uint32_t index = 0;
        return succeeded(expression->toIndex(index, count, value, info)) ? index : 0;
    }
    return LinearConversion::toIndex(value, count, info.minimum, info.maximum);
}

uint32_t LocalValue::nominalIndex(
    ModelFramework::IModelData* modelData, const Expression::IExpression* expression, uint32_t count) const
{
    KVariant nominal;
    // The order matters: modelData is tested before hasNominal() dereferences it, and hasNominal()
    // fills `nominal` for the conversions below.
    if (modelData == nullptr || count < 2 || !hasNominal(*modelData, nominal))
        return 0;
    // `value` is read only because readValueInfo() delivers it along with the range; the nominal
    // takes its place in the conversion.
    KVariant value;
    ValueInfo info;
    readValueInfo(value, info, modelData);
    if (expression != nullptr) {
        uint32_t index = 0;
        return succeeded(expression->toIndex(index, count, nominal, info)) ? index : 0;
    }
    return LinearConversion::toIndex(nominal, count, info.minimum, info.maximum);
}

// Works out the stepped value first and writes it once at the end, so a failing expression leaves
// the old value in place.
int32_t LocalValue::stepValue(ModelFramework::IModelData* modelData, const Expression::IExpression* expression,
    int32_t delta, uint32_t acceleration, uint32_t stepMode, uint32_t writeFlags)
{
    KVariant value;
    ValueInfo info;
    readValueInfo(value, info, modelData);
    KVariant stepped;
    if (modelData != nullptr && expression != nullptr) {
        if (!succeeded(expression->stepValue(stepped, value, info, delta, acceleration, stepMode)))
            return kResultFailed;
        KVariant nominal;
        // Catches the value on its nominal: with nominal 0, a step from -1 to 2 writes 0. The next
        // step starts at 0, where crosses() answers false, and moves on freely.
        if (hasNominal(*modelData, nominal) && crosses(value, stepped, nominal))
            stepped = nominal;
    } else {
        // The linear way has no stop at the nominal, even for model data that has one.
        stepped = LinearConversion::step(value, info.minimum, info.maximum, info.step, delta, acceleration);
    }
    return setValue(modelData, stepped, writeFlags);
}

int32_t LocalValue::setValueFromPosition(
    ModelFramework::IModelData* modelData, const Expression::IExpression* expression, int32_t position)
{
    KVariant value;
    ValueInfo info;
    readValueInfo(value, info, modelData);
    KVariant target;
    if (modelData != nullptr && expression != nullptr) {
        // A position left of the track is the track's start, not a huge unsigned one.
        const uint32_t onTrack = static_cast<uint32_t>(std::max(position, 0));
        if (!succeeded(expression->fromPosition(target, onTrack, info)))
            return kResultFailed;
    } else {
        // The linear conversion receives the signed position as it is; only the expression way
        // raises negative positions to 0 beforehand.
        target = LinearConversion::fromPosition(position, info.minimum, info.maximum);
    }
    return setValue(modelData, target, 0);
}

int32_t LocalValue::setValueFromIndex(
    ModelFramework::IModelData* modelData, const Expression::IExpression* expression, uint32_t index, uint32_t count)
{
    // Must come before the subtraction below: with a count of 0, count - 1 would wrap to
    // 4294967295 and no index would be held back.
    if (count < 2)
        return kResultFailed;
    // An index past the end means the last step: index 12 of 10 becomes 9.
    const uint32_t heldIndex = std::min(index, count - 1);
    KVariant value;
    ValueInfo info;
    readValueInfo(value, info, modelData);
    KVariant target;
    if (modelData != nullptr && expression != nullptr) {
        if (!succeeded(expression->fromIndex(target, heldIndex, count, info)))
            return kResultFailed;
    } else {
        target = LinearConversion::fromIndex(heldIndex, count, info.minimum, info.maximum);
    }
    return setValue(modelData, target, 0);
}

int32_t LocalValue::setValueFromText(
    ModelFramework::IModelData* modelData, const Expression::IExpression* expression, const QString& text)
{
    if (modelData == nullptr || expression == nullptr)
        return kResultFailed;
    KVariant value;
    ValueInfo info;
    readValueInfo(value, info, modelData);
    // The expression reads bytes through a pointer into `local`, so the array has to live until
    // fromText() returns. The length passed is that of the bytes, which can exceed the number of
    // characters.
    const QByteArray local = text.toLocal8Bit();
    KVariant parsed;
    if (!succeeded(expression->fromText(parsed, local.constData(), static_cast<uint32_t>(local.size()), info)))
        return kResultFailed;
    return setValue(modelData, parsed, 0);
}

int32_t LocalValue::resetToDefault(ModelFramework::IModelData* modelData, const Expression::IExpression* expression)
{
    // The expression is only a condition here; the default itself comes from the model data by way
    // of readValueInfo().
    if (modelData == nullptr || expression == nullptr)
        return kResultFailed;
    KVariant value;
    ValueInfo info;
    readValueInfo(value, info, modelData);
    return setValue(modelData, info.defaultValue, 0);
}

int32_t LocalValue::resetToNominal(ModelFramework::IModelData* modelData, const Expression::IExpression* expression)
{
    if (modelData == nullptr || expression == nullptr)
        return kResultFailed;
    KVariant value;
    ValueInfo info;
    readValueInfo(value, info, modelData);
    // Writes straight to the model data, which is what setValue() would do as well, since
    // modelData cannot be null here.
    return modelData->setValue(info.nominal, 0);
}

int32_t LocalValue::setRange(const KVariant& minimum, const KVariant& maximum)
{
    // Both bounds are replaced before the stored value is written again, so it is held to the new
    // range: 30 becomes 40 after setRange(40, 100). The minimum must not exceed the maximum; with
    // 10..0 a value of 5 would turn into 10.
    m_minimum = minimum;
    m_maximum = maximum;
    return setValue(nullptr, m_value, 0);
}

int32_t LocalValue::setValue(ModelFramework::IModelData* modelData, const KVariant& value, uint32_t writeFlags)
{
    // A bound value is passed on without being held to any range here; the record's range applies
    // to m_value alone.
    if (modelData != nullptr)
        return modelData->setValue(value, writeFlags);
    m_value = heldToRange(value, m_minimum, m_maximum);
    return kResultOk;
}

QString LocalValue::valueText(QString& out, ModelFramework::IModelData* modelData,
    const Expression::IExpression* expression, uint32_t flags) const
{
    // Cleared first, so every early return leaves a null text in `out` rather than the previous
    // one.
    out = QString();
    if (modelData == nullptr || expression == nullptr)
        return out;
    KVariant value;
    ValueInfo info;
    readValueInfo(value, info, modelData);
    char buffer[kTextCapacity];
    // Zeroing the buffer ends the text even if the expression writes no closing zero, as the
    // conversion below stops at the first zero and does not use `length`.
    std::memset(buffer, 0, sizeof(buffer));
    uint32_t length = 0;
    if (!succeeded(expression->toText(buffer, length, kTextCapacity, value, info, flags)))
        return out;
    // Covers a text that fills all 41 bytes: the last one gives way to the closing zero.
    buffer[kTextCapacity - 1] = '\0';
    out = QString::fromUtf8(buffer);
    return out;
}

} // namespace UIWidgets
