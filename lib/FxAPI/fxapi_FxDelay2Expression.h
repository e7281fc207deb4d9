#pragma once

#include "FxAPI/fxapi_FxExpression.h"

namespace FXAPI {

// Delay times that move in whole multiples of 5000 (normal steps) or of the parameter's
// step (fine steps); the value first snaps down to the grid.
class FxDelay2Expression : public FxExpression {
public:
    FxDelay2Expression(const IGetFxValueInfo* valueInfo, uint32_t lowPosition, uint32_t highPosition);
    ~FxDelay2Expression() override = default;

    int32_t stepValue(KVariant& out, const KVariant& value, const Expression::ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;

    static constexpr int32_t kCoarseGrid = 5000;
};

} // namespace FXAPI
