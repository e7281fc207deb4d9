/*
 * Fits a value to a parameter in two stages, first the range, then the step grid, and writes to
 * the KVariant only when something has to change. check runs both; checkRange picks a clamp by the
 * parameter's form, and applyStepGrid picks the integer or the float grid. Integers are worked out
 * in 64 bits, so signed and unsigned 32-bit numbers can share clampInteger and integerGrid.
 * Results are combined by OR, so kStatusAdjusted survives from either stage, while a failure ends
 * the check at once.
 */
#include "mms/ValueRangeCheck.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "klib/KVariant.h"
#include "mms/MmsBytes.h"
#include "mms/MmsResult.h"
#include "mms/ParameterAttributeCheck.h"
#include "mms/ParameterForm.h"
#include "mms/ParameterNode.h"

namespace MMS {

namespace {

using Attribute = ParameterAttributeCheck;

// Writes the number back in the type of the parameter's form, so an adjusted value may change its
// variant type while an unadjusted one keeps the type it came with.
void storeInteger(const ParameterNode& parameter, KVariant* value, int64_t number)
{
    if (parameter.form() == ValueForm::Signed)
        value->setInt32(static_cast<int32_t>(number));
    else
        value->setUInt32(static_cast<uint32_t>(number));
}

} // namespace

int32_t ValueRangeCheck::check(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode)
{
    bool onBound = false;
    const int32_t range = checkRange(parameter, value, rangeMode, &onBound);
    // A bound need not lie on the grid, so a value on one must skip the grid step. With maximum
    // 10, reference 0 and step 4, 12 is clamped to 10 and stays there; the grid would pull it down
    // to 8.
    if (isFailure(range) || onBound)
        return range;
    const int32_t grid = applyStepGrid(parameter, value, rangeMode);
    return isFailure(grid) ? grid : (range | grid);
}

int32_t ValueRangeCheck::checkRange(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode, bool* onBound)
{
    *onBound = false;
    if (value == nullptr)
        return kResultBadArgument;
    switch (parameter.form()) {
    case ValueForm::Signed:
        return checkSigned(parameter, value, rangeMode, onBound);
    case ValueForm::Unsigned:
        return checkUnsigned(parameter, value, rangeMode, onBound);
    case ValueForm::Float:
        return checkFloat(parameter, value, rangeMode, onBound);
    case ValueForm::Text:
        *onBound = true;
        return kResultOk;
    default:
        return kResultOk;
    }
}

int32_t ValueRangeCheck::checkSigned(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode, bool* onBound)
{
    int32_t result = kResultOk;
    // getInteger shows an unsigned value above 2147483647 as negative, so it has to be caught
    // before the minimum check could take it for a small number. 3000000000 becomes 2147483647 and
    // is then clamped to the maximum, if there is one.
    if (value->getType() == KVariant::TypeUInt32 && value->getInteger() < 0) {
        // An unsigned value above the signed range.
        if ((rangeMode & kRefuseAbove) != 0)
            return kResultRefused;
        value->setInt32(2147483647);
        result = kStatusAdjusted;
    }
    int64_t number = 0;
    if (!ParameterForm::toInteger(*value, &number))
        return result;
    const int32_t clamped = clampInteger(parameter, &number, rangeMode, onBound);
    if (isFailure(clamped))
        return clamped;
    if (clamped == kStatusAdjusted)
        storeInteger(parameter, value, number);
    // The OR keeps the adjustment made above even when clampInteger finds nothing more to change.
    return result | clamped;
}

int32_t ValueRangeCheck::checkUnsigned(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode,
                                       bool* onBound)
{
    int32_t result = kResultOk;
    int64_t number = 0;
    // A UInt32 cannot be negative, so only other types are tested. The sign is settled before the
    // conversion to a word: with minimum 5, -3 becomes 0 here and then 5 in clampInteger.
    const bool negative = value->getType() != KVariant::TypeUInt32 && ParameterForm::toInteger(*value, &number) &&
                          number < 0;
    if (negative) {
        if ((rangeMode & kRefuseBelow) != 0)
            return kResultRefused;
        value->setUInt32(0);
        result = kStatusAdjusted;
    }
    uint32_t word = 0;
    if (!ParameterForm::toUnsignedWord(*value, &word))
        return result;
    number = word;
    const int32_t clamped = clampInteger(parameter, &number, rangeMode, onBound);
    if (isFailure(clamped))
        return clamped;
    if (clamped == kStatusAdjusted)
        storeInteger(parameter, value, number);
    return result | clamped;
}

int32_t ValueRangeCheck::checkFloat(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode, bool* onBound)
{
    float number = 0.0f;
    if (!ParameterForm::toFloat(*value, &number))
        return kResultOk;
    // NaN fails the comparisons below and passes unchanged, not on a bound; an infinity is clamped
    // like any other number when the bound on its side exists.
    int32_t result = kResultOk;
    if (parameter.hasAttribute(Attribute::kMaximum)) {
        const float maximum = ParameterForm::wordFloat(parameter.maximumWord());
        if (number > maximum) {
            if ((rangeMode & kRefuseAbove) != 0)
                return kResultRefused;
            number = maximum;
            result = kStatusAdjusted;
        }
        *onBound |= number == maximum;
    }
    if (parameter.hasAttribute(Attribute::kMinimum)) {
        const float minimum = ParameterForm::wordFloat(parameter.minimumWord());
        if (number < minimum) {
            if ((rangeMode & kRefuseBelow) != 0)
                return kResultRefused;
            number = minimum;
            result = kStatusAdjusted;
        }
        *onBound |= number == minimum;
    }
    if (result == kStatusAdjusted)
        value->setFloat(number);
    return result;
}

int32_t ValueRangeCheck::applyStepGrid(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode)
{
    if (value == nullptr)
        return kResultBadArgument;
    if (parameter.isText() || !parameter.hasAttribute(Attribute::kStep))
        return kResultOk;
    // The grid needs a fixed point to count from; without a nominal or default value the step
    // alone places no grid points.
    uint32_t reference = 0;
    if (parameter.hasAttribute(Attribute::kNominal))
        reference = parameter.nominalWord();
    else if (parameter.hasAttribute(Attribute::kDefault))
        reference = parameter.defaultWord();
    else
        return kResultOk;
    if (parameter.form() == ValueForm::Float)
        return floatGrid(parameter, value, rangeMode, reference);
    return integerGrid(parameter, value, rangeMode, reference);
}

int32_t ValueRangeCheck::integerGrid(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode,
                                     uint32_t referenceWord)
{
    int64_t number = 0;
    if (parameter.form() == ValueForm::Unsigned) {
        uint32_t word = 0;
        if (!ParameterForm::toUnsignedWord(*value, &word))
            return kResultOk;
        number = word;
    } else if (!ParameterForm::toInteger(*value, &number)) {
        return kResultOk;
    }
    const int64_t reference = integerOf(parameter, referenceWord);
    // A negative step (accepted for signed types) spans the same grid as its magnitude.
    const int64_t step = std::llabs(integerOf(parameter, parameter.stepWord()));
    int64_t excess = 0;
    // excess is the distance down to the next grid point, on either side of the reference. With
    // reference 10 and step 4, 17 gives 7 % 4 = 3 and moves to 14. Below the reference the
    // remainder counts from the point above: 5 gives 5 % 4 = 1, so excess is 4 - 1 = 3 and it
    // moves to 2.
    if (number > reference) {
        excess = (number - reference) % step;
    } else {
        const int64_t below = (reference - number) % step;
        excess = below == 0 ? 0 : step - below;
    }
    if (excess == 0)
        return kResultOk;
    if ((rangeMode & kRefuseOffGrid) != 0)
        return kResultRefused;
    int64_t lowest = 0;
    int64_t highest = 0;
    // Only the low end is used, because the move goes down. A minimum attribute replaces the limit
    // of the type.
    ParameterForm::integerRange(parameter.type(), &lowest, &highest);
    if (parameter.hasAttribute(Attribute::kMinimum))
        lowest = integerOf(parameter, parameter.minimumWord());
    // The grid point below may lie under the lowest value the parameter takes: the bound then.
    int64_t moved = number - excess;
    if (moved < lowest)
        moved = lowest;
    storeInteger(parameter, value, moved);
    return kStatusAdjusted;
}

int32_t ValueRangeCheck::floatGrid(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode,
                                   uint32_t referenceWord)
{
    float number = 0.0f;
    if (!ParameterForm::toFloat(*value, &number) || !std::isfinite(number))
        return kResultOk;
    // Doubles hold the float operands exactly, so the subtraction adds far less rounding than
    // float arithmetic would.
    const double v = number;
    const double reference = ParameterForm::wordFloat(referenceWord);
    const double step = ParameterForm::wordFloat(parameter.stepWord());
    double excess = 0.0;
    if (v > reference) {
        excess = mmsFloatRemainder(v - reference, step);
    } else {
        const double below = mmsFloatRemainder(reference - v, step);
        excess = below == 0.0 ? 0.0 : step - below;
    }
    // Values that miss a grid point by float rounding only count as on it.
    const double tolerance = step * 1e-5 + (std::fabs(v) + std::fabs(reference)) * 2.4e-7;
    // Both ends count as on the grid, because rounding can put a value just above or just below a
    // point: 0.7f against step 0.1f leaves a remainder just short of a whole step. A NaN remainder
    // fails the test too and leaves the value alone.
    if (!(excess > tolerance && excess < step - tolerance))
        return kResultOk;
    if ((rangeMode & kRefuseOffGrid) != 0)
        return kResultRefused;
    double moved = v - excess;
    // Without a minimum, -FLT_MAX is the floor, so that moving down cannot push the cast below the
    // float range.
    const double lowest =
        parameter.hasAttribute(Attribute::kMinimum) ? ParameterForm::wordFloat(parameter.minimumWord()) : -FLT_MAX;
    if (moved < lowest)
        moved = lowest;
    value->setFloat(static_cast<float>(moved));
    return kStatusAdjusted;
}

} // namespace MMS
