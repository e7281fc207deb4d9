#pragma once

#include "uiexpressions/IExpression.h"

#include <cstdint>

class KVariant;

namespace UIExpressions {

// A value as text and back. Sizes count the terminator.
class ITextExpression_v0 : public IExpression {
public:
    static constexpr const char* kInterfaceName = "ITextExpression_v0";

    virtual int32_t textToValue(KVariant& value, const char* text, uint32_t length, uint32_t flags) = 0;
    virtual int32_t getTextSize(uint32_t& size, const KVariant& value, uint32_t flags) = 0;
    virtual int32_t valueToText(char* buffer, uint32_t size, const KVariant& value, uint32_t flags) = 0;
};

} // namespace UIExpressions
