/*
 * Presents one number of the model as a parameter, knob angle, stepped value, text or row of
 * indicator cells. getParameter and setParameter work on the first model item; the other
 * conversions work on the value the caller passes, using the bounds, step, decimals and unit fixed
 * at construction. Stepped and typed values go through m_bounds.clamp before they are handed back.
 * Changes of the first item reach the listeners through the base class.
 */
#include "uiexpressions/DefaultExpression.h"

#include "klib/TextUtils.h"
#include "uiexpressions/FixedFormat.h"
#include "uiexpressions/IExpressionListener.h"
#include "uiexpressions/UIComponentsIModelData.h"
#include "uiexpressions/UIExpressionResult.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace UIExpressions {

namespace {

    constexpr int32_t kLowDegree = 30;
    constexpr int32_t kHighDegree = 330;
    // Must stay the difference of the two degree limits, or the ends of the knob would miss the
    // bounds.
    constexpr double kDegreeSpan = 300.0;

    // Stride factors by acceleration index 0 to 9 (0 is taken as 1).
    constexpr double kAcceleration[] = { 0.0, 0.516251755, 0.635580464, 0.717790849, 0.782491337, 0.836666812,
        0.883704193, 0.925530964, 0.963359838, 0.998008623 };
    // The last index of kAcceleration; the two must change together.
    constexpr uint32_t kMaxAcceleration = 9;
    // Up to this many steps across the range, acceleration has no effect; above it, this is also
    // the smallest divisor of the stride.
    constexpr uint32_t kPlainStepLimit = 10;

    // The size a number text needs: "-21474.83648" and its terminator.
    constexpr uint32_t kNumberTextSize = 13;
    constexpr uint32_t kMinimumTextBuffer = 7;
    constexpr uint32_t kMaxParameterKind = 4;
    // The one failure of stringCopy that copyText reports as an adjusted result and not as a bad
    // argument.
    constexpr int32_t kTextCopyCut = static_cast<int32_t>(0x80000005);

    int32_t saturated(int64_t value)
    {
        return static_cast<int32_t>(std::min<int64_t>(
            std::max<int64_t>(value, std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::max()));
    }

    // atoi within length characters, held to the int32 range.
    int32_t leadingInteger(const char* text, uint32_t length)
    {
        uint32_t i = 0;
        while (i < length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
            ++i;
        bool negative = false;
        if (i < length && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        int64_t magnitude = 0;
        for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
            magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), int64_t { 1 } << 32);
        return saturated(negative ? -magnitude : magnitude);
    }

    // The moved value in the kind of the old one.
    KVariant movedBy(const KVariant& old, int64_t delta)
    {
        switch (old.getType()) {
        case KVariant::TypeUInt32: {
            // The stored bits are read as unsigned, so values above 2147483647 do not turn
            // negative. The result stops at the ends of the kind: 5 moved by -10 gives 0.
            const int64_t moved = int64_t { static_cast<uint32_t>(old.getInteger()) } + delta;
            return KVariant(static_cast<uint32_t>(std::min<int64_t>(std::max<int64_t>(moved, 0), UINT32_MAX)));
        }
        case KVariant::TypeFloat:
            return KVariant(static_cast<float>(old.toFloat() + static_cast<double>(delta)));
        case KVariant::TypeInt32:
            return KVariant(saturated(int64_t { old.getInteger() } + delta));
        default:
            // Other kinds cannot be moved and come back unchanged.
            return old;
        }
    }

} // namespace

DefaultExpression::DefaultExpression()
    : DefaultExpression(Settings())
{
}

// A null unit becomes an empty one, which the text methods take as no unit.
DefaultExpression::DefaultExpression(const Settings& settings)
    : m_bounds(settings.low, settings.high)
    , m_unit(settings.unit != nullptr ? settings.unit : "")
    , m_decimals(settings.decimals)
    , m_step(settings.step)
{
}

IExpression* DefaultExpression::getInterface(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (std::strcmp(name, IParameterExpression_v0::kInterfaceName) == 0)
        return static_cast<IParameterExpression_v0*>(this);
    if (std::strcmp(name, IDegreeExpression_v0::kInterfaceName) == 0)
        return static_cast<IDegreeExpression_v0*>(this);
    if (std::strcmp(name, IIncDecExpression_v0::kInterfaceName) == 0)
        return static_cast<IIncDecExpression_v0*>(this);
    if (std::strcmp(name, ITextExpression_v0::kInterfaceName) == 0)
        return static_cast<ITextExpression_v0*>(this);
    if (std::strcmp(name, IIndicatorExpression_v0::kInterfaceName) == 0)
        return static_cast<IIndicatorExpression_v0*>(this);
    if (std::strcmp(name, ITextValueExpression_v0::kInterfaceName) == 0)
        return static_cast<ITextValueExpression_v0*>(this);
    // Names not known here go to the base class, so its interfaces stay reachable.
    return AbstractExpression::getInterface(name);
}

int32_t DefaultExpression::checkModelItems(uint32_t count)
{
    return checkFirstItemIsValue(count);
}

int32_t DefaultExpression::onModelItemChanged(uint32_t itemNumber, int32_t reason)
{
    return forwardFirstItemChange(itemNumber, reason);
}

int32_t DefaultExpression::getParameter(int32_t& value, uint32_t kind)
{
    UIComponents::IModelData* item = firstItem();
    if (item == nullptr)
        return kResultBadArgument;
    if (kind > kMaxParameterKind)
        return kResultNotSupported;
    // The other kinds answer with their own number and do not read the item, though an item must
    // be present.
    if (kind != KindValue) {
        value = static_cast<int32_t>(kind);
        return kResultOk;
    }
    bool isNumber = false;
    const int32_t read = item->getValue().toInt(&isNumber);
    if (!isNumber)
        return kResultBadArgument;
    value = read;
    return kResultOk;
}

int32_t DefaultExpression::setParameter(int32_t value, uint32_t kind)
{
    UIComponents::IModelData* item = firstItem();
    if (item == nullptr)
        return kResultBadArgument;
    if (kind > kMaxParameterKind)
        return kResultNotSupported;
    if (item->getType() == UIComponents::IModelData::kTypeReadOnly)
        return kResultBadArgument;
    // Mirrors getParameter: the value kind writes the given number, another kind writes its own
    // number and ignores the given one.
    return item->setValue(KVariant(kind == KindValue ? value : static_cast<int32_t>(kind)));
}

int32_t DefaultExpression::degreeToValue(KVariant& value, int32_t degree, uint32_t /*level*/)
{
    const KVariant& low = m_bounds.low();
    const KVariant& high = m_bounds.high();
    bool lowIsInteger = false;
    bool highIsInteger = false;
    const int32_t lo = low.getInteger(&lowIsInteger);
    const int32_t hi = high.getInteger(&highIsInteger);
    if (!lowIsInteger || !highIsInteger)
        return kResultBadArgument;
    // Degrees outside 30..330 are held at the nearer bound.
    if (degree < kLowDegree) {
        value.setInt32(lo);
    } else if (degree > kHighDegree) {
        value.setInt32(hi);
    } else {
        const double span = static_cast<uint32_t>(hi - lo);
        // Truncates to a whole value: with bounds 0 and 100, degree 180 gives 100 * 150 / 300 =
        // 50, and degree 32 gives 0.
        const double offset = span * static_cast<uint32_t>(degree - kLowDegree) / kDegreeSpan;
        value.setInt32(static_cast<int32_t>(lo + static_cast<int64_t>(offset)));
    }
    return kResultOk;
}

int32_t DefaultExpression::valueToDegree(int32_t& degree, const KVariant& value)
{
    const int32_t lo = m_bounds.low().toInt();
    const int32_t hi = m_bounds.high().toInt();
    // Equal bounds would divide by zero below.
    if (lo == hi)
        return kResultBadArgument;
    const double offset = static_cast<uint32_t>(value.toInt() - lo);
    const double span = static_cast<uint32_t>(hi - lo);
    // Adding 0.5 before the cast rounds to the nearest degree: with bounds 0 and 7, value 1 gives
    // 42.86 + 30.5, so 73.
    degree = static_cast<int32_t>(offset * kDegreeSpan / span + kLowDegree + 0.5);
    return kResultOk;
}

int32_t DefaultExpression::stepValue(KVariant& value, int32_t steps, uint32_t /*level*/, uint32_t acceleration)
{
    const uint32_t index = std::min(std::max(acceleration, 1u), kMaxAcceleration);
    const double factor = kAcceleration[index];
    const int64_t step = m_step.toInt();
    const int64_t span = int64_t { m_bounds.high().toInt() } - m_bounds.low().toInt();
    // The number of steps across the range, as a positive count even for a negative step; a zero
    // step or one wider than the range counts as 1.
    int64_t stepCount = step == 0 ? 0 : span / step;
    stepCount = stepCount < 0 ? -stepCount : stepCount;
    if (stepCount == 0)
        stepCount = 1;
    int64_t stride = 1;
    if (stepCount > kPlainStepLimit) {
        // The factor shrinks the count towards 10, and the stride grows in turn. With bounds 0 and
        // 1000 and step 1, acceleration 1 reaches 489 and gives stride 2; acceleration 9 reaches
        // 12 and gives stride 83.
        const int64_t reach = static_cast<int64_t>(stepCount - (stepCount - kPlainStepLimit) * factor + 0.5);
        // With at least 10 as divisor, a single step moves by no more than a tenth of the step
        // count.
        const int64_t divisor = reach < kPlainStepLimit ? kPlainStepLimit : std::min(stepCount, reach);
        stride = stepCount / divisor;
    }
    // The step keeps its sign here, so a negative step reverses the direction.
    const KVariant moved = movedBy(value, step * stride * steps);
    return m_bounds.clamp(value, moved);
}

int32_t DefaultExpression::textToValue(KVariant& value, const char* text, uint32_t length, uint32_t /*flags*/)
{
    if (text == nullptr || length == 0)
        return kResultBadArgument;
    int64_t typed = leadingInteger(text, length);
    // The model number carries the decimals as a scale: with 2 decimals, "12" becomes 1200. Other
    // decimal settings leave it unscaled.
    if (m_decimals >= 1 && m_decimals <= 5) {
        for (int32_t i = 0; i < m_decimals; ++i)
            typed *= 10;
    }
    // Scaling runs in 64 bits and is held to int32 only here, so a large entry ends at the limit
    // and does not wrap.
    return m_bounds.clamp(value, KVariant(saturated(typed)));
}

int32_t DefaultExpression::getTextSize(uint32_t& size, const KVariant& /*value*/, uint32_t flags)
{
    size = kNumberTextSize;
    // The 2 extra characters match the reserve that valueToText demands; a unit of two letters
    // gives 13 + 2 + 2 = 17.
    if ((flags & kWithUnit) != 0 && !m_unit.empty())
        size += static_cast<uint32_t>(m_unit.size()) + 2;
    return kResultOk;
}

int32_t DefaultExpression::valueToText(char* buffer, uint32_t size, const KVariant& value, uint32_t flags)
{
    if (buffer == nullptr)
        return kResultNoText;
    if (size < kMinimumTextBuffer)
        return kResultTooSmall;
    bool isNumber = false;
    const int32_t v = value.toInt(&isNumber);
    if (!isNumber)
        return kResultBadArgument;
    int64_t lowest = 0;
    int64_t highest = 0;
    // A value outside the bounds gets no text; it is refused, not clamped. Bounds without an
    // integer range skip the test.
    if (m_bounds.integerRange(lowest, highest) && (v < lowest || v > highest))
        return kResultOutOfRange;
    if (formatFixed(buffer, size, v, m_decimals) == 0)
        return kResultTooSmall;
    if ((flags & kWithUnit) == 0 || m_unit.empty())
        return kResultOk;
    const uint32_t numberLength = static_cast<uint32_t>(std::strlen(buffer));
    const uint32_t unit = unitLength(size);
    // The reserve makes this stricter than the text itself needs: 5 characters and a unit of 2
    // require a size of at least 10. On refusal the buffer already holds the number alone.
    if (numberLength + unit + 2 >= size)
        return kResultTooSmall;
    std::memcpy(buffer + numberLength, m_unit.data(), unit);
    buffer[numberLength + unit] = '\0';
    return kResultOk;
}

uint32_t DefaultExpression::unitLength(uint32_t limit) const
{
    // Cut to the buffer size so that the sum in valueToText stays small; a unit that long still
    // fails the room test there.
    return std::min(static_cast<uint32_t>(m_unit.size()), limit);
}

int32_t DefaultExpression::getIndicator(uint32_t* cells, const KVariant& value, uint32_t count)
{
    if (cells == nullptr || count == 0)
        return kResultBadArgument;
    bool lowIsInteger = false;
    bool highIsInteger = false;
    const double lo = m_bounds.low().getInteger(&lowIsInteger);
    const double hi = m_bounds.high().getInteger(&highIsInteger);
    if (!lowIsInteger || !highIsInteger)
        return kResultBadArgument;
    std::fill(cells, cells + count, 0u);
    // Held between the bounds in whichever order they are given, so the bar cannot run past the
    // row.
    const double v = std::min(std::max(static_cast<double>(value.toInt()), std::min(lo, hi)), std::max(lo, hi));
    // Falls between two cells when the count is even: 11 cells give 5, 10 cells give 4.5.
    const double centre = (count - 1) / 2.0;
    const auto light = [&](double index) {
        if (index >= 0.0 && index < count)
            cells[static_cast<uint32_t>(index)] = kIndicatorColour;
    };
    // A bound of 0 on the lit side has no scale: only the centre lights.
    if (v == 0.0 || (v < 0.0 && lo == 0.0) || (v > 0.0 && hi == 0.0)) {
        // The two calls light cells 4 and 5 of 10, but the same cell 5 of 11.
        light(std::trunc(centre));
        light(std::trunc(centre + 0.5));
    } else if (v < 0.0) {
        // The bar runs from the value up to the centre: 11 cells, low bound -10 and value -5 start
        // at 2.5, cut to 2, and light cells 2 to 5.
        for (double i = std::trunc((1.0 - v / lo) * centre); i <= centre; ++i)
            light(i);
    } else {
        // The bar runs down to the centre: 11 cells, high bound 10 and value 5 start at 1.5 * 5 +
        // 0.5 = 8 and light cells 8 to 5.
        for (double i = std::trunc((v / hi + 1.0) * centre + 0.5); i >= centre; --i)
            light(i);
    }
    return kResultOk;
}

int32_t DefaultExpression::copyText(char* buffer, uint32_t size, const char* text, uint32_t length)
{
    if (buffer == nullptr || text == nullptr)
        return kResultBadArgument;
    // The smaller of the two sizes is the limit, so neither the buffer size nor the given length
    // is exceeded.
    const int32_t copied = stringCopy(buffer, std::min(size, length), text);
    if (copied == 0)
        return kResultOk;
    return copied == kTextCopyCut ? kResultAdjusted : kResultBadArgument;
}

int32_t DefaultExpression::copyDisplayText(char* buffer, uint32_t size, const char* text, uint32_t length)
{
    return copyText(buffer, size, text, length);
}

} // namespace UIExpressions
