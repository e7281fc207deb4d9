/*
 * Declares an id-to-expression registry kept in a map.
 */
#pragma once

#include "expression/IExpressionCollection.h"

#include <map>

namespace Expression {

class ExpressionCollection : public IExpressionCollection {
public:
    int32_t addExpression(int32_t id, IExpression* expression) override;
    int32_t clear() override;
    IExpression* findExpression(int32_t id) const override;
    uint32_t getCount() const override;

private:
    // Raw pointers without ownership: a registered expression must outlive its entry here.
    std::map<int32_t, IExpression*> m_expressions;
};

} // namespace Expression
