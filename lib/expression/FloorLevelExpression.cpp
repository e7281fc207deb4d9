/*
 * Handles levels whose range has a gap between the minimum and a floor value. Above the floor,
 * value and position are related linearly; anything that falls below it collapses to the minimum
 * or to the low position. Stepping and final normalizing rely on the table base class, and this
 * code adds the jumps across the gap.
 */
#include "expression/FloorLevelExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/TableSearch.h"
#include "expression/ValueInfo.h"

#include <algorithm>

namespace Expression {

FloorLevelExpression::FloorLevelExpression(
    const int16_t* table, uint32_t count, uint32_t floorPosition, int16_t floorValue)
    : NumericTableExpressionT<int16_t>(30, 330, table, count, table, count)
    , m_floorPosition(floorPosition)
    , m_floorValue(floorValue)
{
}

int32_t FloorLevelExpression::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
    uint32_t accelerationIndex, uint32_t stepKind) const
{
    KVariant start(value);
    if (value.getInteger() < m_floorValue) {
        // The first click up from below the floor only reaches the floor.
        start.setInt32(m_floorValue);
        // Reaching the floor uses up one click, so a delta of 3 leaves 2. The subtraction runs in
        // 64 bits because the lowest int32_t minus 1 would overflow.
        delta = saturate<int32_t>(static_cast<int64_t>(delta) - 1);
    }
    const int32_t result
        = NumericTableExpressionT<int16_t>::stepValue(out, start, info, delta, accelerationIndex, stepKind);
    // An out-of-range result still carries a clamped value, so it is corrected as well; after
    // other failures out is not read.
    if ((result >= 0 || result == kResultOutOfRange) && out.getInteger() < m_floorValue)
        out.setInt32(info.minimum.getInteger());
    return result;
}

int32_t FloorLevelExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    return fromScaledText(out, text, length, info, info.scaling);
}

int32_t FloorLevelExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    const int64_t v = valueOf(value);
    const int64_t maximum = valueOf(info.maximum);
    if (v < m_floorValue) {
        position = lowPosition();
        return kResultOk;
    }
    // Guards the division below, which would have a zero divisor.
    if (maximum == m_floorValue)
        return kResultBadArgument;
    const double travel = static_cast<double>(highPosition()) - m_floorPosition;
    // With floor position 50, high end 330, floor -9000 and maximum 1000, the value -4000 gives
    // 280 * 5000 / 10000 + 50 = 190.
    position = saturate<uint32_t>(
        travel * (v - m_floorValue) / static_cast<double>(maximum - m_floorValue) + m_floorPosition);
    return kResultOk;
}

int32_t FloorLevelExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    if (highPosition() == m_floorPosition)
        return kResultBadArgument;
    const int64_t maximum = valueOf(info.maximum);
    // Held as double so that a place left of the floor position yields a negative share instead of
    // wrapping around. With the numbers above, position 30 gives -20 / 280, hence a level below
    // the floor.
    const double place = std::clamp(position, lowPosition(), highPosition());
    const double along = (place - m_floorPosition) / (static_cast<double>(highPosition()) - m_floorPosition);
    const int64_t level
        = m_floorValue + static_cast<int64_t>(saturate<int32_t>(along * (maximum - m_floorValue) + 0.5));
    if (level < m_floorValue) {
        out.setInt32(info.minimum.getInteger());
        return kResultOk;
    }
    // Normalizes from the floor value, not from the minimum, so the gap plays no part in the range
    // passed on.
    out = normalizeS16(m_floorValue, toElement(maximum), toElement(valueOf(info.step)), toElement(level));
    return kResultOk;
}

int32_t FloorLevelExpression::rangeOrMinimumText(char* buffer, uint32_t& length, uint32_t capacity,
    const KVariant& value, const ValueInfo& info, bool& written) const
{
    length = 0;
    written = false;
    const int64_t v = valueOf(value);
    if (v < valueOf(info.minimum) || v > valueOf(info.maximum))
        return kResultBadArgument;
    // Success with written still false tells the caller to write the number itself.
    if (v != valueOf(info.minimum))
        return kResultOk;
    written = true;
    length = writeText(buffer, capacity, "-\xE2\x88\x9E");
    return textResult(length);
}

} // namespace Expression
