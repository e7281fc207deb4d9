/*
 * Converts a stored delay in microseconds to a distance and back, for display, typing and
 * stepping. unitsOf and microsecondsOf are inverses, and the text and normal steps pass through
 * them, while fine steps stay in microseconds and add a fixed quantum.
 */
#include "expression/DelayDistanceExpression.h"

#include "expression/CLocaleText.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/TypedText.h"
#include "expression/ValueInfo.h"

#include <algorithm>

namespace Expression {

namespace {

    // The same speed as kSpeedOfSound, per millisecond instead of per second. Both must change
    // together, or a typed distance would no longer read back as the distance shown.
    constexpr double kMetresPerMillisecond = 0.34359;
    constexpr double kSpeedOfSound = 343.59;

} // namespace

DelayDistanceExpression::DelayDistanceExpression(double unitsPerMetre, double quantum)
    : DelayTimeBase(300, nullptr, 0)
    , m_unitsPerMetre(unitsPerMetre)
    , m_quantum(quantum)
{
}

double DelayDistanceExpression::unitsOf(uint32_t microseconds) const
{
    // 10000 microseconds are 10 ms, which is 3.4359 at one unit per metre.
    return microseconds / 1000.0 * kMetresPerMillisecond * m_unitsPerMetre;
}

double DelayDistanceExpression::microsecondsOf(double units) const
{
    return units / m_unitsPerMetre * 1000.0 / kSpeedOfSound * 1000.0;
}

int32_t DelayDistanceExpression::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
    uint32_t accelerationIndex, uint32_t stepKind) const
{
    const int64_t step = info.step.getInteger();
    // Has to come before both branches, since each divides by the step.
    if (step == 0)
        return kResultOutOfRange;
    const uint32_t v = toElement(valueOf(value));
    // Held as a double because multiplying an unsigned factor by a negative delta would wrap.
    const double factor = getAccelerationFactor(info, accelerationIndex, stepKind);
    if (stepKind == StepFine) {
        // Cuts the quantum down to whole steps: 291 with a step of 20 becomes 280. A step larger
        // than the quantum leaves 0, which is refused before it is used as a divisor.
        const double quantum = static_cast<double>(step) * static_cast<int64_t>(m_quantum / step);
        if (quantum == 0)
            return kResultOutOfRange;
        // The fraction of v / quantum is kept, so the value moves by whole quanta from where it
        // stands: 1000 plus one quantum of 280 is 1280. Moves below 0 stop at 0.
        out.setUInt32(saturate<uint32_t>(std::max(0.0, (factor * delta + v / quantum) * quantum) + 0.5));
        return kResultOk;
    }
    // Rounds to a whole unit before moving, so a normal step lands near a whole distance. At one
    // unit per metre, 10000 microseconds count as 3, one click gives 4, and with a step of 20 that
    // is stored as 11640.
    const double whole = static_cast<double>(saturate<int64_t>(unitsOf(v) + 0.5));
    const double units = std::max(0.0, factor * delta + whole);
    out.setUInt32(saturate<uint32_t>(static_cast<double>(step) * saturate<int64_t>(microsecondsOf(units) / step)));
    return kResultOk;
}

int32_t DelayDistanceExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& /*info*/, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    length = formatCut(buffer, capacity, "%.1f", unitsOf(toElement(valueOf(value))));
    return textResult(length);
}

int32_t DelayDistanceExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    const TypedText typed(text, length);
    if (typed.isEmpty())
        return kResultBadArgument;
    const double delay = microsecondsOf(typed.leadingNumber());
    const int64_t minimum = valueOf(info.minimum);
    const int64_t maximum = valueOf(info.maximum);
    // Compared as a double before narrowing, so an oversized number is caught here.
    if (delay < minimum || delay > maximum) {
        out.setInt32(static_cast<int32_t>(delay < minimum ? minimum : maximum));
        return kResultOutOfRange;
    }
    out.setInt32(saturate<int32_t>(delay));
    return kResultOk;
}

} // namespace Expression
