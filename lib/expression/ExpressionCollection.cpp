/*
 * Maps ids to expressions for later lookup.
 */
#include "expression/ExpressionCollection.h"

#include "expression/ExpressionResult.h"

namespace Expression {

int32_t ExpressionCollection::addExpression(int32_t id, IExpression* expression)
{
    // emplace leaves an existing entry alone, so a duplicate id fails and the first expression
    // stays.
    return m_expressions.emplace(id, expression).second ? kResultOk : kResultFailed;
}

int32_t ExpressionCollection::clear()
{
    // Drops the pointers only; the expressions themselves are not deleted.
    m_expressions.clear();
    return kResultOk;
}

IExpression* ExpressionCollection::findExpression(int32_t id) const
{
    const auto found = m_expressions.find(id);
    return found == m_expressions.end() ? nullptr : found->second;
}

uint32_t ExpressionCollection::getCount() const
{
    return static_cast<uint32_t>(m_expressions.size());
}

} // namespace Expression
