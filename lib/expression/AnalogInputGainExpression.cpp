/*
 * Shows an analog input gain as signed whole numbers and converts it to and from a control
 * position, using one table for both the coarse and the fine steps. Positions are turned into a
 * level first and then normalized to a fine step.
 */
#include "expression/AnalogInputGainExpression.h"

#include "expression/CLocaleText.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/LinearPosition.h"
#include "expression/NumericTables.h"
#include "expression/ValueInfo.h"

namespace Expression {

AnalogInputGainExpression::AnalogInputGainExpression()
    : NumericTableExpressionT<int16_t>(30, 330, kAnalogInputGainTable.data(), kAnalogInputGainTable.size(),
        kAnalogInputGainTable.data(), kAnalogInputGainTable.size())
{
}

int32_t AnalogInputGainExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    const int32_t v = value.getInteger();
    const uint32_t scaling = info.scaling;
    // The divisor is widened to a signed type because dividing by a uint32_t would turn a negative
    // v into a large positive number. With a scaling of 100, 600 gives "+6" and -600 gives "-6";
    // fractions are cut toward zero.
    length = writeWithPlus(buffer, capacity, v > 0, [&](char* rest, uint32_t room) {
        // Without a scaling nothing follows the sign.
        return scaling == 0 ? writeText(rest, room, "")
                            : formatCut(rest, room, "%d", static_cast<int32_t>(v / static_cast<int64_t>(scaling)));
    });
    return textResult(length);
}

int32_t AnalogInputGainExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    // The qualified call picks DefaultExpression's conversion directly, whatever the table class
    // in between provides.
    return DefaultExpression::toPosition(position, value, info);
}

int32_t AnalogInputGainExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    int64_t level = 0;
    const int32_t found = signedValueAtPosition(
        level, position, lowPosition(), highPosition(), info.minimum.getInteger(), info.maximum.getInteger(), 0.0);
    // Returning here leaves out untouched when the position yields no level.
    if (found != kResultOk)
        return found;
    KVariant gain;
    writeElement(gain, toElement(level));
    return normalize(out, gain, info, StepFine);
}

} // namespace Expression
