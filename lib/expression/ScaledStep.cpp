/*
 * Moves a value by encoder steps, either on the raw scale or on the coarser grid of shown units,
 * then lets the expression's normalize bring the result into its final form.
 */
#include "expression/ScaledStep.h"

#include "expression/ExpressionResult.h"
#include "expression/IExpression.h"
#include "expression/NumberConversion.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"

namespace Expression {

int32_t stepInShownUnits(const IExpression& expression, KVariant& out, const KVariant& value, const ValueInfo& info,
    int32_t delta, uint32_t accelerationIndex, uint32_t stepKind)
{
    const int64_t factor = expression.getAccelerationFactor(info, accelerationIndex, stepKind);
    const int64_t v = value.getInteger();
    int64_t moved = 0;
    if (stepKind == StepFine) {
        moved = v + static_cast<int64_t>(info.step.getInteger()) * factor * delta;
    } else {
        if (info.scaling == 0)
            return kResultBadArgument;
        const int64_t unit = info.scaling;
        // Rounding against the move makes the first step land on a whole unit. With unit 100 and
        // factor 1, 250 goes up as 2 + 1 to 300 and down as 3 - 1 to 200.
        const int64_t shown = delta >= 0 ? floorDivide(v, unit) : ceilDivide(v, unit);
        moved = (shown + delta * factor) * unit;
    }
    const int32_t result = expression.normalize(out, KVariant(saturate<int32_t>(moved)), info, stepKind);
    return result == kResultOutOfRange ? kResultOk : result;
}

} // namespace Expression
