/*
 * Maps a position between two ends onto a value range along a straight line, once in signed and
 * once in unsigned arithmetic. Both rules settle positions outside the ends first, so the division
 * is reached only with high above low. The unsigned result then passes through the expression's
 * own normalize.
 */
#include "expression/LinearPosition.h"

#include "expression/ExpressionResult.h"
#include "expression/IExpression.h"
#include "expression/NumberConversion.h"
#include "expression/ValueInfo.h"

namespace Expression {

namespace {

    int32_t unsignedValueAtPosition(
        uint32_t& value, uint32_t position, uint32_t low, uint32_t high, int64_t minimum, int64_t maximum)
    {
        if (position < low) {
            value = static_cast<uint32_t>(minimum);
            return kResultOk;
        }
        if (position > high) {
            value = static_cast<uint32_t>(maximum);
            return kResultOk;
        }
        if (high == low)
            return kResultBadArgument;
        // Taking the difference modulo 2^32 keeps unsigned ranges whole: a maximum of 0xFFFFFFFF
        // read as -1, less a minimum of 0, still spans 4294967295.
        const double span = static_cast<uint32_t>(maximum - minimum);
        const uint32_t offset = saturate<uint32_t>(span * (position - low) / (high - low) + 0.5);
        value = static_cast<uint32_t>(minimum) + offset;
        return kResultOk;
    }

} // namespace

int32_t signedValueAtPosition(
    int64_t& value, uint32_t position, uint32_t low, uint32_t high, int64_t minimum, int64_t maximum, double rounding)
{
    if (position < low) {
        value = minimum;
        return kResultOk;
    }
    if (position > high) {
        value = maximum;
        return kResultOk;
    }
    if (high == low)
        return kResultBadArgument;
    // For -100 to 100 over positions 30 to 330, position 181 gives 100.67 - 100 = 0.67; a rounding
    // of 0.5 makes that 1, and a rounding of 0 cuts it to 0.
    const double along = static_cast<double>(maximum - minimum) * (position - low) / (high - low);
    value = saturate<int32_t>(along + minimum + rounding);
    return kResultOk;
}

int32_t normalizedValueAtPosition(
    const IExpression& expression, KVariant& out, uint32_t position, uint32_t low, uint32_t high, const ValueInfo& info)
{
    uint32_t value = 0;
    const int32_t found
        = unsignedValueAtPosition(value, position, low, high, info.minimum.getInteger(), info.maximum.getInteger());
    // On failure out is left as it was.
    if (found != kResultOk)
        return found;
    return expression.normalize(out, KVariant(value), info, StepFine);
}

} // namespace Expression
