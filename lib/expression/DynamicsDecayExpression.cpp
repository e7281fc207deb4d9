/*
 * Shows a decay time in seconds with an SI prefix, writing the number first and marking it as
 * seconds afterwards. A derived class can supply another table and keep the same text.
 */
#include "expression/DynamicsDecayExpression.h"

#include "expression/DynamicsTimeTables.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

namespace Expression {

DynamicsDecayExpression::DynamicsDecayExpression()
    : DynamicsDecayExpression(kDecayTable.data(), kDecayTable.size())
{
}

DynamicsDecayExpression::DynamicsDecayExpression(const uint32_t* table, uint32_t count)
    : DynamicsTimeExpression(300, table, count)
{
}

int32_t DynamicsDecayExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    // The extra 1000 turns milliseconds into seconds: with a scaling of 100, 15000 becomes 0.15,
    // shown as 150m.
    length = formatSI(buffer, capacity, toElement(valueOf(value)) / (info.scaling * 1000.0));
    if (length == 0)
        return kResultNoRoom;
    return markSeconds(buffer, length, capacity);
}

} // namespace Expression
