/*
 * Answers text and number questions by asking the value information about single integer values,
 * and leaves positions, indexes, segments and colours to the default expression. The reverse
 * lookups, from a text or a number to a value, have no index and walk the range from minimum to
 * maximum. The overridden operations first check for value information, because the pointer may be
 * null. Stepping ends in the virtual normalize(), so a derived class can change how results are
 * finished.
 */
#include "FxAPI/fxapi_FxExpression.h"

#include "FxAPI/fxapi_FxResult.h"
#include "FxAPI/fxapi_FxValueInfo.h"
#include "expression/IExpression.h"
#include "expression/NumberConversion.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"
#include "klib/TextUtils.h"

#include <cstring>
#include <string>

namespace FXAPI {

// The pointer is kept as given, so the value information must outlive this expression.
FxExpression::FxExpression(
    const IGetFxValueInfo* valueInfo, int32_t multiplier, uint32_t lowPosition, uint32_t highPosition)
    : Expression::DefaultExpression(lowPosition, highPosition)
    , m_valueInfo(valueInfo)
    , m_multiplier(multiplier)
{
}

int32_t FxExpression::normalize(
    KVariant& out, const KVariant& value, const Expression::ValueInfo& info, uint32_t stepKind) const
{
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    return DefaultExpression::normalize(out, value, info, stepKind);
}

int32_t FxExpression::stepValue(KVariant& out, const KVariant& value, const Expression::ValueInfo& info, int32_t delta,
    uint32_t accelerationIndex, uint32_t stepKind) const
{
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    // A multiplier of 0 would cancel every coarse step, so it serves as the mark for default
    // stepping, fine steps included.
    if (m_multiplier == 0)
        return DefaultExpression::stepValue(out, value, info, delta, accelerationIndex, stepKind);
    // Sums are formed in 64 bits and saturated to 32 bits below, so a large step stops at the
    // integer limit instead of wrapping.
    int64_t moved = value.getInteger();
    if (stepKind == Expression::StepFine) {
        // Fine steps use the parameter's step and ignore the multiplier. With multiplier 10, step
        // 1 and factor 1, a delta of -2 takes 100 to 98 here and to 80 in the coarse branch.
        moved += int64_t { delta } * info.step.getInteger()
            * getAccelerationFactor(info, accelerationIndex, Expression::StepFine);
    } else {
        moved += int64_t { delta } * getAccelerationFactor(info, accelerationIndex, stepKind) * m_multiplier;
    }
    return normalize(out, KVariant(Expression::saturate<int32_t>(moved)), info, stepKind);
}

int32_t FxExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const Expression::ValueInfo& /*info*/, uint32_t /*flags*/) const
{
    // Length and buffer are cleared before the checks, so an early failure leaves an empty text
    // instead of old content.
    length = 0;
    if (buffer != nullptr && capacity != 0)
        buffer[0] = '\0';
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    FxValueInfo shown;
    // A value without a text shows the empty text.
    m_valueInfo->getValueInfo(shown, value);
    if (buffer == nullptr || capacity == 0)
        return kFxTextTooLong;
    const int32_t copied = stringCopy(buffer, capacity, shown.text);
    // The length is counted from what reached the buffer, not from the source text, and cannot
    // exceed the capacity.
    length = static_cast<uint32_t>(strnlen(buffer, capacity));
    return copied == kFxOk ? kFxOk : kFxTextTooLong;
}

int32_t FxExpression::fromText(
    KVariant& out, const char* text, uint32_t length, const Expression::ValueInfo& info) const
{
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    const int32_t low = info.minimum.getInteger();
    const int32_t high = info.maximum.getInteger();
    // An empty range or a null text ends here with out untouched.
    if (high < low || text == nullptr)
        return kFxNoMatch;
    // Only the given characters are read, up to a terminator.
    const std::string typed(text, strnlen(text, length));
    FxValueInfo shown;
    // The 64-bit counter lets the loop end even when the maximum is the largest 32-bit integer,
    // where a 32-bit counter would overflow. The cost grows with the range, and when several
    // values share a text the lowest wins.
    for (int64_t v = low; v <= high; ++v) {
        m_valueInfo->getValueInfo(shown, KVariant(static_cast<int32_t>(v)));
        if (typed == shown.text) {
            out.setInt32(static_cast<int32_t>(v));
            return kFxOk;
        }
    }
    return kFxNoMatch;
}

int32_t FxExpression::toPosition(uint32_t& position, const KVariant& value, const Expression::ValueInfo& info) const
{
    // The position is set to 0 before the check, so the caller has a defined value on that failure
    // too.
    position = 0;
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    return DefaultExpression::toPosition(position, value, info);
}

int32_t FxExpression::fromPosition(KVariant& out, uint32_t position, const Expression::ValueInfo& info) const
{
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    return DefaultExpression::fromPosition(out, position, info);
}

int32_t FxExpression::toIndex(
    uint32_t& index, uint32_t count, const KVariant& value, const Expression::ValueInfo& info) const
{
    index = 0;
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    return DefaultExpression::toIndex(index, count, value, info);
}

int32_t FxExpression::fromIndex(KVariant& out, uint32_t index, uint32_t count, const Expression::ValueInfo& info) const
{
    // On this failure out keeps what the caller had in it.
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    return DefaultExpression::fromIndex(out, index, count, info);
}

int32_t FxExpression::toSegments(uint32_t* segments, uint32_t count, const KVariant& value) const
{
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    return DefaultExpression::toSegments(segments, count, value);
}

int32_t FxExpression::toColor(Expression::ColorBytes& colour, const KVariant& value) const
{
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    return DefaultExpression::toColor(colour, value);
}

int32_t FxExpression::itemOfValue(uint32_t& index, const KVariant& value, const Expression::ValueInfo& info) const
{
    if (m_valueInfo == nullptr)
        return kFxNoValueInfo;
    const double target = value.toDouble();
    const int32_t low = info.minimum.getInteger();
    const int32_t high = info.maximum.getInteger();
    FxValueInfo shown;
    // The search expects numbers that rise with the value. If values 0, 1 and 2 show 10, 20 and
    // 30, a target of 15 gives 1.
    for (int64_t v = low; v <= high; ++v) {
        m_valueInfo->getValueInfo(shown, KVariant(static_cast<int32_t>(v)));
        if (shown.number >= target) {
            // The index is the parameter value itself, not its distance from the minimum: a match
            // on the first value of a range starting at 5 gives 5.
            index = static_cast<uint32_t>(v);
            return kFxOk;
        }
    }
    // A target above all the numbers is no error: in the same example 99 gives 2.
    index = static_cast<uint32_t>(high);
    return kFxOk;
}

} // namespace FXAPI
