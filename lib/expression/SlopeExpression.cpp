/*
 * Shows a stored positive slope with a minus sign and reads it back with or without one. The
 * constructor selects a stretch of kSlopeTable for the numeric table base class, and the two
 * helpers keep that stretch inside the table. Typed text is only checked against the parameter's
 * range, while a position is turned into a slope and then normalized.
 */
#include "expression/SlopeExpression.h"

#include "expression/CLocaleText.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/LinearPosition.h"
#include "expression/NumericTables.h"
#include "expression/TypedText.h"
#include "expression/ValueInfo.h"

#include <algorithm>
#include <cstdlib>

namespace Expression {

namespace {

    // A start beyond the table becomes the last entry, so the pointer built from it refers to a
    // real element.
    uint32_t firstOf(uint32_t firstIndex)
    {
        return std::min(firstIndex, static_cast<uint32_t>(kSlopeTable.size()) - 1);
    }

    // Cuts the count to what is left after the start: firstIndex 2 and count 4 in the four-entry
    // table give 2 entries, 18 and 24.
    uint32_t countFrom(uint32_t firstIndex, uint32_t count)
    {
        return std::min(count, static_cast<uint32_t>(kSlopeTable.size()) - firstOf(firstIndex));
    }

} // namespace

SlopeExpression::SlopeExpression(uint32_t firstIndex, uint32_t count)
    : NumericTableExpressionT<uint16_t>(30, 330, kSlopeTable.data() + firstOf(firstIndex), countFrom(firstIndex, count),
        kSlopeTable.data() + firstOf(firstIndex), countFrom(firstIndex, count))
{
}

int32_t SlopeExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    length = formatCut(buffer, capacity, "-%u", static_cast<uint32_t>(toElement(valueOf(value))));
    return textResult(length);
}

int32_t SlopeExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    const TypedText typed(text, length);
    const char* first = typed.afterSpaces();
    if (*first == '\0')
        return kResultBadArgument;
    int32_t typedSlope = 0;
    TypedText::readInteger(first, typedSlope);
    // The sign is dropped because the minus is only display. The 64-bit llabs also holds the size
    // of the smallest int32_t, which has no positive 32-bit counterpart.
    const int64_t slope = std::llabs(typedSlope);
    if (slope < valueOf(info.minimum) || slope > valueOf(info.maximum))
        return kResultBadArgument;
    // There is no snapping to the table here: with a range of 6 to 24, a typed 10 is accepted as
    // 10.
    writeElement(out, toElement(slope));
    return kResultOk;
}

int32_t SlopeExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    return DefaultExpression::toPosition(position, value, info);
}

int32_t SlopeExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    int64_t slope = 0;
    const int32_t found = signedValueAtPosition(
        slope, position, lowPosition(), highPosition(), valueOf(info.minimum), valueOf(info.maximum), 0.0);
    if (found != kResultOk)
        return found;
    KVariant shortSlope;
    writeElement(shortSlope, toElement(slope));
    // The slope computed from the position can fall between table entries, so normalize has the
    // last word on what is stored.
    return normalize(out, shortSlope, info, StepFine);
}

} // namespace Expression
