/*
 * Converts an EQ gain between its raw value, its text and a knob position. Position and index
 * results are rounded to allowed values, but typed gains are only clamped. Raw values are divided
 * or multiplied by the information's scaling for text, while the index grid is a fixed raw amount.
 */
#include "expression/PEQGainExpression.h"

#include "expression/CentreScale.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/ScaledStep.h"
#include "expression/TypedText.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

#include <algorithm>

namespace Expression {

namespace {

    // In raw units, so it equals half a dB when the scaling is 100.
    constexpr int64_t kIndexGrid = 50;

} // namespace

PEQGainExpression::PEQGainExpression()
    : DefaultExpression(30, 330)
{
}

int32_t PEQGainExpression::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
    uint32_t accelerationIndex, uint32_t stepKind) const
{
    return stepInShownUnits(*this, out, value, info, delta, accelerationIndex, stepKind);
}

int32_t PEQGainExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    // A scaling below 10 leaves no whole tenth and would divide by zero below.
    const int64_t tenth = info.scaling / 10;
    if (tenth == 0)
        return kResultBadArgument;
    const int32_t v = value.getInteger();
    // The division drops the rest: with scaling 100, 355 becomes 35 tenths and reads "+3.5". The
    // plus sign depends on the undivided value.
    length = writeWithPlus(buffer, capacity, v > 0,
        [&](char* rest, uint32_t room) { return formatFixedS32(rest, room, static_cast<int32_t>(v / tenth), 1); });
    return textResult(length);
}

int32_t PEQGainExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    if (text == nullptr)
        return kResultBadArgument;
    // The product is formed in 64 bits so a large typed number reaches the clamp without
    // overflowing.
    int64_t gain = static_cast<int64_t>(TypedText(text, length).leadingInteger()) * info.scaling;
    gain = std::min<int64_t>(gain, info.maximum.getInteger());
    gain = std::max<int64_t>(gain, info.minimum.getInteger());
    out.setInt32(static_cast<int32_t>(gain));
    return kResultOk;
}

int32_t PEQGainExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    return CentreScale::toPosition(position, value.getInteger(), info.minimum.getInteger(), info.maximum.getInteger());
}

int32_t PEQGainExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    const int64_t gain = CentreScale::fromPosition(position, info.minimum.getInteger(), info.maximum.getInteger());
    // The scale's result need not be an allowed value, so it is saturated to 32 bits and then
    // normalized with the fine step.
    return normalize(out, KVariant(saturate<int32_t>(gain)), info, StepFine);
}

int32_t PEQGainExpression::fromIndex(KVariant& out, uint32_t index, uint32_t count, const ValueInfo& info) const
{
    const int32_t result = DefaultExpression::fromIndex(out, index, count, info);
    if (result != kResultOk)
        return result;
    // A value halfway between two multiples goes to the larger one.
    const int64_t snapped
        = floorDivide(static_cast<int64_t>(out.getInteger()) + kIndexGrid / 2, kIndexGrid) * kIndexGrid;
    // Rounding up near the top of the 32-bit range can pass it, hence the saturation.
    out.setInt32(saturate<int32_t>(snapped));
    return kResultOk;
}

} // namespace Expression
