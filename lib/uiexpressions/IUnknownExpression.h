#pragma once

#include "uiexpressions/IExpression.h"

#include <cstdint>

namespace UIExpressions {

class IExpressionListener;

// The primary interface of every expression: interface look-up by name, listeners and the
// reference of a heap-made expression.
class IUnknownExpression : public IExpression {
public:
    static constexpr const char* kInterfaceName = "IUnknownExpression";

    // 0, 0x80000002 for a missing name, 0x80000007 for an interface the class does not offer.
    virtual int32_t queryInterface(const char* name, IExpression** out) = 0;
    // 0; adding a listener again cancels its pending removal.
    virtual int32_t addListener(IExpressionListener* listener) = 0;
    // 0, or 0x80000002 when it is not a listener.
    virtual int32_t removeListener(IExpressionListener* listener) = 0;
    // A heap-made expression without listeners destroys itself; 0.
    virtual int32_t release() = 0;
    // The sub-object of that interface, or null.
    virtual IExpression* getInterface(const char* name) = 0;
    virtual int32_t checkModelItems(uint32_t count) = 0;
    virtual int32_t onModelItemChanged(uint32_t itemNumber, int32_t reason) = 0;
};

// The named interface of an expression, or null.
template <class Interface> Interface* interfaceOf(IUnknownExpression& expression)
{
    return static_cast<Interface*>(expression.getInterface(Interface::kInterfaceName));
}

} // namespace UIExpressions
