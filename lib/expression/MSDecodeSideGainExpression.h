#pragma once

#include "expression/FloorLevelExpression.h"

namespace Expression {

// Side gain of the M/S decoder: "MONO" at the minimum (below position 35), -90 dB at 35
// rising to "STEREO" (0 dB) at 270, then up to "EXP.ST" at the maximum.
class MSDecodeSideGainExpression : public FloorLevelExpression {
public:
    MSDecodeSideGainExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    // 0x80000003 for a value above 0 when the maximum is 0.
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    // 0x80000003 for a position at or above the break when the break is the high end.
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
};

} // namespace Expression
