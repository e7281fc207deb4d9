#pragma once

#include <cstdint>

namespace Expression {

class IExpression;

// Expressions by integer expression id. A collection never owns its expressions.
class IExpressionCollection {
public:
    virtual ~IExpressionCollection() = default;
    // 0, or 0x80000000 when the id is taken (the first entry stays).
    virtual int32_t addExpression(int32_t id, IExpression* expression) = 0;
    // Forgets every entry, destroys none; 0.
    virtual int32_t clear() = 0;
    virtual IExpression* findExpression(int32_t id) const = 0;
    virtual uint32_t getCount() const = 0;
};

} // namespace Expression
