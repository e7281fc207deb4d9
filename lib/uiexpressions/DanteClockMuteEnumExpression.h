#pragma once

#include "uiexpressions/EnumerateExpression.h"

namespace UIExpressions {

// The Dante clock-mute reason: a single bit (0, 1, 2, 4, 8 or 16), each with its own text.
// Values with several bits set have no text.
class DanteClockMuteEnumExpression : public EnumerateExpression {
public:
    DanteClockMuteEnumExpression();

    int32_t textToValue(KVariant& value, const char* text, uint32_t length, uint32_t flags) override;
    int32_t getTextSize(uint32_t& size, const KVariant& value, uint32_t flags) override;
    int32_t valueToText(char* buffer, uint32_t size, const KVariant& value, uint32_t flags) override;
};

} // namespace UIExpressions
