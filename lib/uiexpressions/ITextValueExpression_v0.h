#pragma once

#include "uiexpressions/IExpression.h"

#include <cstdint>

namespace UIExpressions {

// Copies a text value for display. The interface has two entries that do the same.
class ITextValueExpression_v0 : public IExpression {
public:
    static constexpr const char* kInterfaceName = "ITextValueExpression_v0";

    // length: the text's size with its terminator. 0 copied, 1 cut to the buffer.
    virtual int32_t copyText(char* buffer, uint32_t size, const char* text, uint32_t length) = 0;
    virtual int32_t copyDisplayText(char* buffer, uint32_t size, const char* text, uint32_t length) = 0;
};

} // namespace UIExpressions
