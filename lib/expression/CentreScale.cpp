/*
 * Maps signed values to positions and back with a separate straight line for each side of zero,
 * both meeting at the centre. Each direction picks the side by sign and uses that side's end
 * alone, so the two halves may have different slopes.
 */
#include "expression/CentreScale.h"

#include "expression/ExpressionResult.h"
#include "expression/NumberConversion.h"

namespace Expression {
namespace CentreScale {

    namespace {

        constexpr double kCentre = 180;
        constexpr double kHalfTravel = 150;

    } // namespace

    int32_t toPosition(uint32_t& position, int64_t value, int64_t minimum, int64_t maximum)
    {
        if (value == 0) {
            position = static_cast<uint32_t>(kCentre);
            return kResultOk;
        }
        if (value < 0) {
            // Checked before the division by minimum; position is left untouched on this return.
            if (minimum == 0)
                return kResultOutOfRange;
            // Value and minimum are both negative, so their ratio is positive: -48 of -96 gives
            // 0.5 * 150 = 75 below the centre, position 105.
            position = saturate<uint32_t>(kCentre + 0.5 - static_cast<double>(value) / minimum * kHalfTravel);
            return kResultOk;
        }
        if (maximum == 0)
            return kResultOutOfRange;
        position = saturate<uint32_t>(static_cast<double>(value) / maximum * kHalfTravel + kCentre + 0.5);
        return kResultOk;
    }

    int64_t fromPosition(uint32_t position, int64_t minimum, int64_t maximum)
    {
        // The double centre makes this a signed difference; an unsigned subtraction would wrap for
        // positions below 180.
        const double offset = position - kCentre;
        if (offset == 0)
            return 0;
        // The product of two negative numbers is a positive magnitude, which is rounded and then
        // negated, so halves round away from zero on both sides. Position 105 with minimum -96
        // gives 48, then -48.
        if (offset < 0)
            return -static_cast<int64_t>(saturate<int32_t>(minimum * offset / kHalfTravel + 0.5));
        return saturate<int32_t>(maximum * offset / kHalfTravel + 0.5);
    }

} // namespace CentreScale
} // namespace Expression
