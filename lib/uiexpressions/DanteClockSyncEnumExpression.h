#pragma once

#include "uiexpressions/EnumerateExpression.h"

namespace UIExpressions {

// The Dante clock-sync state: items 0 to 11 by number, and the value 255 reads "Invalid".
class DanteClockSyncEnumExpression : public EnumerateExpression {
public:
    static constexpr int32_t kInvalidValue = 255;

    DanteClockSyncEnumExpression();

    int32_t textToValue(KVariant& value, const char* text, uint32_t length, uint32_t flags) override;
    int32_t getTextSize(uint32_t& size, const KVariant& value, uint32_t flags) override;
    int32_t valueToText(char* buffer, uint32_t size, const KVariant& value, uint32_t flags) override;
};

} // namespace UIExpressions
