/*
 * Adds a range check in front of the base class's frequency text, so a value outside the range
 * gives kResultBadArgument and a length of 0. The de-esser table goes to the base class.
 */
#include "expression/DynamicsDeEsserFrequencyExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/NumericTables.h"

namespace Expression {

DynamicsDeEsserFrequencyExpression::DynamicsDeEsserFrequencyExpression()
    : FrequencyExpression(kDeEsserFrequencyTable.data(), kDeEsserFrequencyTable.size())
{
}

int32_t DynamicsDeEsserFrequencyExpression::toText(char* buffer, uint32_t& length, uint32_t capacity,
    const KVariant& value, const ValueInfo& info, uint32_t flags) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    return FrequencyExpression::toText(buffer, length, capacity, value, info, flags);
}

} // namespace Expression
