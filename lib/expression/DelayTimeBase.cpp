/*
 * Fixes the low position at 30, passes one table for both table arguments of the base, and routes
 * position changes through the derived expression's own normalize.
 */
#include "expression/DelayTimeBase.h"

#include "expression/LinearPosition.h"

namespace Expression {

DelayTimeBase::DelayTimeBase(uint32_t highPosition, const uint32_t* table, uint32_t count)
    : NumericTableExpressionT<uint32_t>(30, highPosition, table, count, table, count)
{
}

int32_t DelayTimeBase::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    return normalizedValueAtPosition(*this, out, position, lowPosition(), highPosition(), info);
}

} // namespace Expression
