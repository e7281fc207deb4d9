/*
 * Converts between values and positions along two straight lines that meet at the break, the lower
 * one starting at the minimum and the upper one ending at the maximum. The tables go to the base
 * class and serve stepping, not the position arithmetic.
 */
#include "expression/BreakScaleExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ValueInfo.h"

#include <algorithm>

namespace Expression {

BreakScaleExpression::BreakScaleExpression(const int16_t* coarseTable, uint32_t coarseCount, const int16_t* fineTable,
    uint32_t fineCount, uint32_t breakPosition, int16_t breakValue)
    : NumericTableExpressionT<int16_t>(30, 330, coarseTable, coarseCount, fineTable, fineCount)
    , m_breakPosition(breakPosition)
    , m_breakValue(breakValue)
{
}

int32_t BreakScaleExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    const int64_t v = valueOf(value);
    const int64_t minimum = valueOf(info.minimum);
    const int64_t maximum = valueOf(info.maximum);
    const int64_t low = lowPosition();
    const int64_t high = highPosition();
    int64_t place = 0;
    if (v < m_breakValue) {
        if (m_breakValue == minimum)
            return kResultBadArgument;
        // Multiplying before dividing keeps the precision, in 64 bits. With positions 30 to 330, a
        // break at 230 for value 0 and a minimum of -6000, -3000 gives 30 + 3000 * 200 / 6000 =
        // 130.
        place = low + (v - minimum) * (m_breakPosition - low) / (m_breakValue - minimum);
    } else {
        if (maximum == m_breakValue)
            return kResultBadArgument;
        place = (v - m_breakValue) * (high - m_breakPosition) / (maximum - m_breakValue) + m_breakPosition;
    }
    position = static_cast<uint32_t>(std::clamp(place, low, high));
    return kResultOk;
}

int32_t BreakScaleExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    const int64_t minimum = valueOf(info.minimum);
    const int64_t maximum = valueOf(info.maximum);
    const int64_t low = lowPosition();
    const int64_t high = highPosition();
    const int64_t place = std::clamp<int64_t>(position, low, high);
    int64_t level = 0;
    if (place > m_breakPosition) {
        // No zero check is needed: place is at most high and lies above the break, so high does
        // too.
        level = m_breakValue + (maximum - m_breakValue) * (place - m_breakPosition) / (high - m_breakPosition);
    } else {
        if (m_breakPosition == low)
            return kResultBadArgument;
        // The break position itself belongs to this part and gives exactly the break value.
        level = minimum + (place - low) * (m_breakValue - minimum) / (m_breakPosition - low);
    }
    KVariant shortLevel;
    writeElement(shortLevel, toElement(level));
    return normalize(out, shortLevel, info, StepFine);
}

} // namespace Expression
