#pragma once

#include <cstdint>

#include "mms/MmsResult.h"
#include "mms/ParameterAttributeCheck.h"
#include "mms/ParameterNode.h"

class KVariant;

namespace MMS {

// The checks of a value against a parameter's range and step grid, made on the value in
// place. Bits of rangeMode refuse (0x80000008) instead of adjusting (0x200).
class ValueRangeCheck
{
public:
    static constexpr uint8_t kRefuseAbove = 0x01;
    static constexpr uint8_t kRefuseBelow = 0x02;
    static constexpr uint8_t kRefuseOffGrid = 0x04;

    // Clamps to the minimum and maximum, or refuses. onBound tells whether the value ends
    // exactly on a bound (texts always do). A value that does not convert passes unchanged.
    static int32_t checkRange(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode, bool* onBound);
    // Moves the value down onto the grid reference + k x step (the reference being the nominal,
    // else the default), or refuses. Not for texts or parameters without step or reference.
    static int32_t applyStepGrid(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode);
    // checkRange and, unless the value ended on a bound, applyStepGrid.
    static int32_t check(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode);
    // checkRange's clamp of an integer parameter's number against the bounds present. Inline:
    // most writes run it twice.
    static int32_t clampInteger(const ParameterNode& parameter, int64_t* number, uint8_t rangeMode, bool* onBound)
    {
        int32_t result = kResultOk;
        if (parameter.hasAttribute(ParameterAttributeCheck::kMaximum)) {
            const int64_t maximum = integerOf(parameter, parameter.maximumWord());
            if (*number > maximum) {
                if ((rangeMode & kRefuseAbove) != 0)
                    return kResultRefused;
                *number = maximum;
                result = kStatusAdjusted;
            }
            *onBound |= *number == maximum;
        }
        if (parameter.hasAttribute(ParameterAttributeCheck::kMinimum)) {
            const int64_t minimum = integerOf(parameter, parameter.minimumWord());
            if (*number < minimum) {
                if ((rangeMode & kRefuseBelow) != 0)
                    return kResultRefused;
                *number = minimum;
                result = kStatusAdjusted;
            }
            *onBound |= *number == minimum;
        }
        return result;
    }
    // The word of an attribute as a number of the parameter's integer form.
    static int64_t integerOf(const ParameterNode& parameter, uint32_t word)
    {
        return parameter.form() == ValueForm::Signed ? int64_t { static_cast<int32_t>(word) } : int64_t { word };
    }

private:
    static int32_t checkSigned(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode, bool* onBound);
    static int32_t checkUnsigned(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode, bool* onBound);
    static int32_t checkFloat(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode, bool* onBound);
    static int32_t integerGrid(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode, uint32_t reference);
    static int32_t floatGrid(const ParameterNode& parameter, KVariant* value, uint8_t rangeMode, uint32_t reference);
};

} // namespace MMS
