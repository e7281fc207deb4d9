/*
 * Steps a value along a grid by converting it to a whole grid index, moving that index and scaling
 * back, then hands the result to the inherited normalize(), which also answers for missing value
 * information.
 */
#include "FxAPI/fxapi_FxDelay2Expression.h"

#include "expression/IExpression.h"
#include "expression/NumberConversion.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"

namespace FXAPI {

FxDelay2Expression::FxDelay2Expression(const IGetFxValueInfo* valueInfo, uint32_t lowPosition, uint32_t highPosition)
    : FxExpression(valueInfo, kCoarseGrid, lowPosition, highPosition)
{
}

int32_t FxDelay2Expression::stepValue(KVariant& out, const KVariant& value, const Expression::ValueInfo& info,
    int32_t delta, uint32_t accelerationIndex, uint32_t stepKind) const
{
    // C++ division truncates toward zero, as the grid snapping wants.
    const int64_t current = value.getInteger();
    // With 12300 and a coarse delta of 1 at factor 1, 12300 / 5000 gives 2, and (2 + 1) * 5000
    // gives 15000.
    int64_t moved = 0;
    if (stepKind == Expression::StepFine) {
        const int64_t step = info.step.getInteger();
        // A step of 0 would divide by zero, so the grid becomes 1.
        const int64_t grid = step == 0 ? 1 : step;
        moved = (current / grid + int64_t { delta } * getAccelerationFactor(info, accelerationIndex, stepKind)) * grid;
    } else {
        const int64_t factor = getAccelerationFactor(info, accelerationIndex, stepKind);
        moved = (int64_t { delta } * factor + current / kCoarseGrid) * kCoarseGrid;
    }
    return normalize(out, KVariant(Expression::saturate<int32_t>(moved)), info, stepKind);
}

} // namespace FXAPI
