/*
 * Converts a value between its stored integer, text, position and list index, using the minimum,
 * maximum, step and scaling in ValueInfo. Clicks and typed text end in normalize, which holds the
 * result to the range and snaps it to the step. Values read from positions and indexes are not
 * snapped. The methods are const and the class adds no state beyond its two position ends, so no
 * call depends on an earlier one.
 */
#include "expression/DefaultExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/TypedText.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"
#include "klib/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Expression {

namespace {

    // How far one click moves at acceleration indexes 1 to 10.
    constexpr double kAccelerationCurve[] = { 0.0, 0.516251755, 0.635580464, 0.717790849, 0.782491337, 0.836666812,
        0.883704193, 0.925530964, 0.963359838, 0.998008623 };

    // Bounds what getTextLength can report, since it measures by writing into a buffer of this
    // size.
    constexpr uint32_t kScratchTextSize = 256;
    // The one negative stringCopy status that toText accepts, because a cut text is still usable.
    constexpr int32_t kStringCopyCut = static_cast<int32_t>(0x80000005);

    int64_t integerOf(const KVariant& value)
    {
        return value.getInteger();
    }

    // Unsigned 32-bit difference, as the position arithmetic takes it.
    double unsignedSpan(int64_t from, int64_t to)
    {
        // The difference is taken modulo 2^32, so even -2147483648 to 2147483647 gives the full
        // 4294967295. When to lies below from, the result wraps to a large number instead of going
        // negative.
        return static_cast<double>(static_cast<uint32_t>(to - from));
    }

} // namespace

DefaultExpression::DefaultExpression(uint32_t lowPosition, uint32_t highPosition)
    : m_lowPosition(lowPosition)
    , m_highPosition(highPosition)
{
    // The position methods subtract low from high as unsigned numbers, which needs this order.
    if (m_highPosition < m_lowPosition)
        std::swap(m_lowPosition, m_highPosition);
}

int32_t DefaultExpression::normalize(
    KVariant& out, const KVariant& value, const ValueInfo& info, uint32_t /*stepKind*/) const
{
    const int64_t v = integerOf(value);
    const int64_t minimum = integerOf(info.minimum);
    const int64_t maximum = integerOf(info.maximum);
    // Out of range still writes a usable value, the nearest end, along with the error status. The
    // ends are written as they are, even when they are not multiples of the step.
    if (v < minimum) {
        out.setInt32(static_cast<int32_t>(minimum));
        return kResultOutOfRange;
    }
    if (v > maximum) {
        out.setInt32(static_cast<int32_t>(maximum));
        return kResultOutOfRange;
    }
    const int64_t step = integerOf(info.step);
    // A step of 0 means every integer is allowed, which also avoids dividing by 0; the sign of a
    // step does not matter here.
    const int64_t grid = step == 0 ? 1 : (step < 0 ? -step : step);
    // The grid counts from 0, not from minimum, so the multiple below v can lie under the range.
    // With minimum 3, grid 5 and v 4 the lower neighbour is 3 instead of 0.
    const int64_t lower = std::max(floorDivide(v, grid) * grid, minimum);
    // Each neighbour is held to its own end, so the result never leaves the range.
    const int64_t upper = std::min(floorDivide(v, grid) * grid + grid, maximum);
    // A tie goes to the upper neighbour: with grid 10, 14 becomes 10 and 15 becomes 20.
    out.setInt32(static_cast<int32_t>((v - lower) < (upper - v) ? lower : upper));
    return kResultOk;
}

int32_t DefaultExpression::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
    uint32_t accelerationIndex, uint32_t stepKind) const
{
    // Scales the click count by the acceleration, so step 10, factor 3 and delta -2 move the value
    // by -60. A move past an end gives that end with kResultOutOfRange from normalize.
    const int64_t factor = getAccelerationFactor(info, accelerationIndex, stepKind);
    const int64_t moved = integerOf(value) + integerOf(info.step) * factor * delta;
    return normalize(out, KVariant(saturate<int32_t>(moved)), info, stepKind);
}

uint32_t DefaultExpression::getAccelerationFactor(
    const ValueInfo& info, uint32_t accelerationIndex, uint32_t stepKind) const
{
    // Index 0 counts as 1 and anything above 10 as 10, which keeps the curve lookup inside its
    // table.
    const uint32_t index = accelerationIndex == 0 ? 1 : std::min<uint32_t>(accelerationIndex, 10);
    const double curve = kAccelerationCurve[index - 1];
    const uint32_t steps = getStepCount(info, stepKind);
    // With 10 steps or fewer one click moves one step, whatever the index.
    if (steps <= 10)
        return 1;
    // Roughly the number of clicks that should cross the range, falling from all steps at index 1
    // toward 10 at index 10. For 1000 steps, index 2 gives about 489 clicks and a factor of 2, and
    // index 10 gives 12 clicks and a factor of 83.
    const uint32_t reach = saturate<uint32_t>(steps - (steps - 10) * curve + 0.5);
    if (reach < 10)
        return steps / 10;
    return steps / std::min(steps, reach);
}

uint32_t DefaultExpression::getStepCount(const ValueInfo& info, uint32_t /*stepKind*/) const
{
    const int64_t step = integerOf(info.step);
    // A step of 0 or a range shorter than one step counts as one step, so the result is never 0.
    if (step == 0)
        return 1;
    const int64_t steps = (integerOf(info.maximum) - integerOf(info.minimum)) / step;
    if (steps == 0)
        return 1;
    // The sign is dropped so that a negative step gives a usable count: 0 to 100 by -5 is 20
    // steps.
    return static_cast<uint32_t>(steps < 0 ? -steps : steps);
}

int32_t DefaultExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t flags) const
{
    length = 0;
    const int64_t v = integerOf(value);
    // Tested before the buffer, so an out-of-range value is reported as such even when no buffer
    // is given.
    if (v < integerOf(info.minimum) || v > integerOf(info.maximum))
        return kResultOutOfRange;
    if (buffer == nullptr || capacity == 0)
        return kResultNoRoom;
    bool isText = false;
    const char* text = value.getString(&isText);
    if (isText) {
        // A text that does not fit is cut, never left unterminated.
        const int32_t copied = stringCopy(buffer, capacity, text != nullptr ? text : "");
        if (copied < 0 && copied != kStringCopyCut)
            return kResultNoRoom;
        // Measured in the buffer after copying, so a cut text reports the characters kept, not
        // those of the source.
        length = static_cast<uint32_t>(std::strlen(buffer));
        return kResultOk;
    }
    if (value.getType() == KVariant::TypeBinary)
        return kResultOutOfRange;

    length = formatFixedS32(buffer, capacity, static_cast<int32_t>(v), decimalsOfScaling(info.scaling));
    if (length == 0)
        return kResultNoRoom;
    // The unit goes behind the number already in the buffer, and the status is then that of the
    // append.
    if ((flags & WithUnit) != 0)
        return appendText(buffer, length, capacity, info.unit, unitLength(info));
    return kResultOk;
}

int32_t DefaultExpression::getTextLength(
    uint32_t& length, const KVariant& value, const ValueInfo& info, uint32_t flags) const
{
    char scratch[kScratchTextSize];
    // Measures by really producing the text. The call is virtual, so a derived class that
    // overrides toText gets matching lengths without overriding this method.
    return toText(scratch, length, kScratchTextSize - 1, value, info, flags);
}

int32_t DefaultExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    if (text == nullptr)
        return kResultBadArgument;
    const int64_t typed = TypedText(text, length).leadingInteger();
    // Turns the typed number into stored units: 12 at a scaling of 100 becomes 1200. The
    // saturation below keeps an oversized number from wrapping back into the range before
    // normalize sees it.
    const int64_t value = typed * static_cast<int64_t>(info.scaling);
    return normalize(out, KVariant(saturate<int32_t>(value)), info, StepFine);
}

int32_t DefaultExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    const int64_t minimum = integerOf(info.minimum);
    const int64_t maximum = integerOf(info.maximum);
    // Without a span the division below would be by 0; position is left unwritten.
    if (maximum == minimum)
        return kResultBadArgument;
    // Expects a value already within the range, because one below minimum wraps to a very large
    // offset.
    const double offset = unsignedSpan(minimum, integerOf(value));
    const double travel = static_cast<double>(m_highPosition - m_lowPosition);
    // For 0 to 100 on positions 30 to 330, value 25 gives 25 * 300 / 100 + 30 = 105; the 0.5 is
    // for rounding.
    position = saturate<uint32_t>(offset * travel / unsignedSpan(minimum, maximum) + m_lowPosition + 0.5);
    return kResultOk;
}

int32_t DefaultExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    const int64_t minimum = integerOf(info.minimum);
    const int64_t maximum = integerOf(info.maximum);
    // Positions outside the travel are not errors and give the nearest end of the range.
    if (position < m_lowPosition) {
        out.setInt32(static_cast<int32_t>(minimum));
        return kResultOk;
    }
    if (position > m_highPosition) {
        out.setInt32(static_cast<int32_t>(maximum));
        return kResultOk;
    }
    // Reached with equal ends just when position is exactly that point; it guards the division
    // below.
    if (m_highPosition == m_lowPosition)
        return kResultBadArgument;
    const double offset
        = unsignedSpan(minimum, maximum) * (position - m_lowPosition) / (m_highPosition - m_lowPosition);
    // Adds the offset to minimum without snapping to the step. Position 105 on 30 to 330 with a
    // range of 0 to 100 gives 25; a caller that needs a multiple of the step must normalize it.
    out.setInt32(saturate<int32_t>(minimum + offset));
    return kResultOk;
}

int32_t DefaultExpression::toIndex(uint32_t& index, uint32_t count, const KVariant& value, const ValueInfo& info) const
{
    const int64_t minimum = integerOf(info.minimum);
    const int64_t maximum = integerOf(info.maximum);
    if (maximum == minimum || count == 0) {
        index = 0;
        return kResultBadArgument;
    }
    // Signed, unlike the offset in toPosition, so a value just below minimum stays a small
    // negative number.
    const double offset = static_cast<double>(static_cast<int32_t>(integerOf(value) - minimum));
    // Dividing the span into count - 1 parts puts minimum on index 0 and maximum on the last one.
    // With 5 entries over 0 to 100, value 30 gives 1.2 and so index 1.
    index = saturate<uint32_t>(offset * (count - 1) / unsignedSpan(minimum, maximum) + 0.5);
    return kResultOk;
}

int32_t DefaultExpression::fromIndex(KVariant& out, uint32_t index, uint32_t count, const ValueInfo& info) const
{
    // One entry leaves no interval to divide by, and count - 1 would wrap for a count of 0.
    if (count <= 1) {
        out.setInt32(0);
        return kResultBadArgument;
    }
    const int64_t minimum = integerOf(info.minimum);
    const int64_t maximum = integerOf(info.maximum);
    // The last index answers maximum exactly, without floating-point arithmetic, and larger
    // indexes are held to it.
    if (index >= count - 1) {
        out.setInt32(static_cast<int32_t>(maximum));
        return kResultOk;
    }
    // With 5 entries over -50 to 50, index 1 gives 1 * 100 / 4 - 50 = -25.
    const double x = static_cast<double>(index) * unsignedSpan(minimum, maximum) / (count - 1) + minimum;
    out.setInt32(saturate<int32_t>(withHalfAwayFromZero(x)));
    return kResultOk;
}

int32_t DefaultExpression::toSegments(uint32_t* segments, uint32_t count, const KVariant& /*value*/) const
{
    // A null pointer is accepted with a count of 0, where the fill below has nothing to write.
    if (segments == nullptr && count != 0)
        return kResultBadArgument;
    std::fill(segments, segments + count, 0u);
    return kResultOk;
}

int32_t DefaultExpression::toColor(ColorBytes& colour, const KVariant& /*value*/) const
{
    std::fill(colour, colour + sizeof(ColorBytes), 0);
    return kResultOk;
}

// There is no item list here, so this and the three item methods below zero their outputs before
// answering kResultNotSupported, and callers never read a stale count, length or value.
int32_t DefaultExpression::getItemCount(uint32_t& count, uint32_t* longestLength, uint32_t /*textForm*/) const
{
    count = 0;
    if (longestLength != nullptr)
        *longestLength = 0;
    return kResultNotSupported;
}

int32_t DefaultExpression::getItemText(
    char* /*buffer*/, uint32_t& length, uint32_t /*capacity*/, uint32_t /*index*/, uint32_t /*textForm*/) const
{
    length = 0;
    return kResultNotSupported;
}

int32_t DefaultExpression::valueOfItem(KVariant& out, uint32_t /*index*/, const ValueInfo& /*info*/) const
{
    out.setInt32(0);
    return kResultNotSupported;
}

int32_t DefaultExpression::itemOfValue(uint32_t& index, const KVariant& /*value*/, const ValueInfo& /*info*/) const
{
    index = 0;
    return kResultNotSupported;
}

} // namespace Expression
