/*
 * Holds a value to a range and reports whether it had to move. clamp chooses the arithmetic by the
 * value's type, not the bounds' type: boundAs converts both bounds to that type and held does the
 * comparison. The bounds are kept as given and put in order at each use, so no caller may assume
 * that low() is the smaller one.
 */
#include "uiexpressions/ValueBounds.h"

#include "uiexpressions/UIExpressionResult.h"

#include <algorithm>

namespace UIExpressions {

namespace {

    bool isInteger(const KVariant& value)
    {
        return value.getType() == KVariant::TypeInt32 || value.getType() == KVariant::TypeUInt32;
    }

    // The bound read in the value's kind.
    template <class T> T boundAs(const KVariant& bound);
    template <> int32_t boundAs<int32_t>(const KVariant& bound)
    {
        return isInteger(bound) ? bound.getInteger() : bound.toInt();
    }
    template <> uint32_t boundAs<uint32_t>(const KVariant& bound)
    {
        return isInteger(bound) ? static_cast<uint32_t>(bound.getInteger()) : static_cast<uint32_t>(bound.toInt());
    }
    template <> float boundAs<float>(const KVariant& bound)
    {
        // The cast to uint32_t keeps an unsigned bound with its top bit set positive when it
        // becomes a float.
        if (bound.getType() == KVariant::TypeUInt32)
            return static_cast<float>(static_cast<uint32_t>(bound.getInteger()));
        return isInteger(bound) ? static_cast<float>(bound.getInteger()) : bound.toFloat();
    }

    // Sorts the bounds on the fly: with low 10, high -5 and value 12, max(12, -5) is 12 and
    // min(12, 10) gives 10.
    template <class T> T held(T value, T low, T high)
    {
        if (low == high)
            return low;
        return std::min(std::max(value, std::min(low, high)), std::max(low, high));
    }

} // namespace

ValueBounds::ValueBounds(const KVariant& low, const KVariant& high)
    : m_low(low)
    , m_high(high)
{
}

int32_t ValueBounds::clamp(KVariant& stored, const KVariant& value) const
{
    switch (value.getType()) {
    case KVariant::TypeInt32: {
        // As in the other numeric cases, the number is copied out before stored is written, so
        // stored and value may be the same object.
        const int32_t v = value.getInteger();
        const int32_t result = held(v, boundAs<int32_t>(m_low), boundAs<int32_t>(m_high));
        stored.setInt32(result);
        return result != v ? kResultAdjusted : kResultOk;
    }
    case KVariant::TypeUInt32: {
        const uint32_t v = static_cast<uint32_t>(value.getInteger());
        const uint32_t result = held(v, boundAs<uint32_t>(m_low), boundAs<uint32_t>(m_high));
        stored.setUInt32(result);
        return result != v ? kResultAdjusted : kResultOk;
    }
    case KVariant::TypeFloat: {
        const float v = value.toFloat();
        const float result = held(v, boundAs<float>(m_low), boundAs<float>(m_high));
        stored.setFloat(result);
        return result != v ? kResultAdjusted : kResultOk;
    }
    case KVariant::TypeEmpty:
        // stored keeps its old content here.
        return kResultBadArgument;
    default:
        stored = value;
        return kResultOk;
    }
}

bool ValueBounds::integerRange(int64_t& lowest, int64_t& highest) const
{
    // Both outputs are left untouched on false, so the caller must test the answer before reading
    // them.
    if (!isInteger(m_low) || !isInteger(m_high))
        return false;
    lowest = std::min(m_low.getInteger(), m_high.getInteger());
    highest = std::max(m_low.getInteger(), m_high.getInteger());
    return true;
}

} // namespace UIExpressions
