#pragma once

#include <cstdint>

namespace UIExpressions {

class IUnknownExpression;

// Told when what an expression shows has changed: reason 1 the value of its first model
// item, 3 that item lost its binding.
class IExpressionListener {
public:
    static constexpr int32_t kReasonValueChanged = 1;
    static constexpr int32_t kReasonBindingLost = 3;

    virtual void onExpressionChanged(IUnknownExpression* expression, int32_t reason) = 0;

protected:
    ~IExpressionListener() = default;
};

} // namespace UIExpressions
