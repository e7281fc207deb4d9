#pragma once

namespace UIExpressions {

class IUnknownExpression;

// Told when an expression it made on the heap has destroyed itself.
class IExpressionOwner {
public:
    virtual void onExpressionDestroyed(IUnknownExpression* expression) = 0;

protected:
    ~IExpressionOwner() = default;
};

} // namespace UIExpressions
