#pragma once

#include "expression/NumericTableExpressionT.h"

namespace Expression {

// A compressor ratio from a table, typed as "4", "4:1" or "2.5 : 1".
class RatioExpression : public NumericTableExpressionT<uint16_t> {
public:
    RatioExpression(const uint16_t* coarseTable, uint32_t coarseCount, const uint16_t* fineTable, uint32_t fineCount);

    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;

protected:
    // The maximum as "∞:1" (written true).
    uint32_t infiniteRatioText(
        char* buffer, uint32_t capacity, const KVariant& value, const ValueInfo& info, bool& written) const;
};

} // namespace Expression
