#pragma once

#include <cstdint>

namespace Expression {

class ExpressionCollection;
class IExpression;
class IExpressionCollection;

struct ExpressionIdEntry {
    int32_t id;
    IExpression* expression; // null: the id has no expression
};

// The program's expression table: the shared, stateless expression of every parameter kind,
// ids 0 to 45, from which the console GUI system fills its own collection. The expressions
// live until the program ends.
const ExpressionIdEntry* getGuiExpressionTable(uint32_t& count);

// Adds every entry that has an expression; 0, or the first failure of addExpression.
int32_t addExpressionTable(IExpressionCollection& collection, const ExpressionIdEntry* table, uint32_t count);

// The process-wide collection of the shared expressions with ids 0 to 43 (the parameter
// kinds of the channel-names window), filled on the first call.
ExpressionCollection* getExpressionCollection();

// The name the parameter links know the same collection by.
inline ExpressionCollection* getSharedExpressionCollection()
{
    return getExpressionCollection();
}

} // namespace Expression
