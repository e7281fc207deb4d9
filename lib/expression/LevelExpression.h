#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// Fader and send level in hundredths of a dB, -32768 standing for minus infinity. Normal
// steps move through 43 coarse stops, fine steps and conversions through 1024 fine ones;
// positions follow the fader's scale (0 dB at 270, +10 dB at 330).
class LevelExpression : public NumericTableExpressionT<int16_t> {
public:
    LevelExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
    // Lights the first segments of a meter of 1 to 43 segments; 0x80000003 for other counts.
    int32_t toSegments(uint32_t* segments, uint32_t count, const KVariant& value) const override;

protected:
    // Two decimals from -99.99 dB up, one below. The minimum shows as minus infinity, or as
    // -140.0 when asked for a number.
    int32_t levelText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        bool minimumAsNumber) const;
};

} // namespace Expression
