/*
 * Shows an attack time as a number followed by the letter m, with as many decimals as the scaling
 * calls for; the classic attack table goes to the base class.
 */
#include "expression/DynamicsClassicCompAttackExpression.h"

#include "expression/DynamicsTimeTables.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

namespace Expression {

DynamicsClassicCompAttackExpression::DynamicsClassicCompAttackExpression()
    : DynamicsTimeExpression(300, kClassicAttackTable.data(), kClassicAttackTable.size())
{
}

int32_t DynamicsClassicCompAttackExpression::toText(char* buffer, uint32_t& length, uint32_t capacity,
    const KVariant& value, const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    length = formatFixedU32(buffer, capacity, toElement(valueOf(value)), decimalsOfScaling(info.scaling));
    // An empty number means it did not fit, so the unit is not appended on its own.
    if (length == 0)
        return kResultNoRoom;
    return appendText(buffer, length, capacity, "m", 1);
}

} // namespace Expression
