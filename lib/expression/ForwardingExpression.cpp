/*
 * Stands in for another expression by passing operations on to whatever m_target returns. The
 * callable is invoked anew for each forwarded operation, so the target is looked up at the time of
 * use and nothing about it is kept here. The step count and the acceleration factor are the
 * exceptions: they are answered here and do not reach the target.
 */
#include "expression/ForwardingExpression.h"

namespace Expression {

// Only stores the callable. The target is not asked for yet, so it need not be ready while this
// object is being constructed.
ForwardingExpression::ForwardingExpression(Target target)
    : m_target(target)
{
}

// The target's result code comes back unchanged, including the out-of-range code that still
// delivers a clamped value, so callers treat it as they would the target's own.
int32_t ForwardingExpression::normalize(
    KVariant& out, const KVariant& value, const ValueInfo& info, uint32_t stepKind) const
{
    return m_target().normalize(out, value, info, stepKind);
}

int32_t ForwardingExpression::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
    uint32_t accelerationIndex, uint32_t stepKind) const
{
    return m_target().stepValue(out, value, info, delta, accelerationIndex, stepKind);
}

// Asks the same target as toText with the same flags, so the length fits the text as long as the
// callable keeps returning the same expression.
int32_t ForwardingExpression::getTextLength(
    uint32_t& length, const KVariant& value, const ValueInfo& info, uint32_t flags) const
{
    return m_target().getTextLength(length, value, info, flags);
}

int32_t ForwardingExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t flags) const
{
    return m_target().toText(buffer, length, capacity, value, info, flags);
}

int32_t ForwardingExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    return m_target().fromText(out, text, length, info);
}

int32_t ForwardingExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    return m_target().toPosition(position, value, info);
}

int32_t ForwardingExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    return m_target().fromPosition(out, position, info);
}

// The count has to match the one used with fromIndex, as it passes through unchecked in both
// directions.
int32_t ForwardingExpression::toIndex(
    uint32_t& index, uint32_t count, const KVariant& value, const ValueInfo& info) const
{
    return m_target().toIndex(index, count, value, info);
}

int32_t ForwardingExpression::fromIndex(KVariant& out, uint32_t index, uint32_t count, const ValueInfo& info) const
{
    return m_target().fromIndex(out, index, count, info);
}

int32_t ForwardingExpression::toSegments(uint32_t* segments, uint32_t count, const KVariant& value) const
{
    return m_target().toSegments(segments, count, value);
}

int32_t ForwardingExpression::toColor(ColorBytes& colour, const KVariant& value) const
{
    return m_target().toColor(colour, value);
}

// The longestLength pointer is handed on as it is, null or not; what null means is up to the
// target.
int32_t ForwardingExpression::getItemCount(uint32_t& count, uint32_t* longestLength, uint32_t textForm) const
{
    return m_target().getItemCount(count, longestLength, textForm);
}

int32_t ForwardingExpression::getItemText(
    char* buffer, uint32_t& length, uint32_t capacity, uint32_t index, uint32_t textForm) const
{
    return m_target().getItemText(buffer, length, capacity, index, textForm);
}

int32_t ForwardingExpression::valueOfItem(KVariant& out, uint32_t index, const ValueInfo& info) const
{
    return m_target().valueOfItem(out, index, info);
}

int32_t ForwardingExpression::itemOfValue(uint32_t& index, const KVariant& value, const ValueInfo& info) const
{
    return m_target().itemOfValue(index, value, info);
}

// Answers 0 whatever the range or step kind, without invoking the callable.
uint32_t ForwardingExpression::getStepCount(const ValueInfo& /*info*/, uint32_t /*stepKind*/) const
{
    return 0;
}

uint32_t ForwardingExpression::getAccelerationFactor(
    const ValueInfo& /*info*/, uint32_t /*accelerationIndex*/, uint32_t /*stepKind*/) const
{
    return 0;
}

} // namespace Expression
