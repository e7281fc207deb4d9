#pragma once

namespace UIExpressions {

// The root of every diagnostic-expression interface; a pointer of this type stands for
// "some interface", as queryInterface hands it out.
class IExpression {
public:
    virtual ~IExpression() = default;
};

} // namespace UIExpressions
