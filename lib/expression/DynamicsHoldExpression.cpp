/*
 * Shows a hold time in one of four forms chosen by its raw size, going from milliseconds with two
 * decimals to seconds. The hold table goes to the base class.
 */
#include "expression/DynamicsHoldExpression.h"

#include "expression/CLocaleText.h"
#include "expression/DynamicsTimeTables.h"
#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/ValueInfo.h"

#include <cmath>

namespace Expression {

DynamicsHoldExpression::DynamicsHoldExpression()
    : DynamicsTimeExpression(300, kHoldTable.data(), kHoldTable.size())
{
}

int32_t DynamicsHoldExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    // The thresholds are raw values.
    const uint32_t hold = toElement(valueOf(value));
    const float milliseconds = static_cast<float>(hold) / static_cast<float>(info.scaling);
    // With a scaling of 100, 5000 shows 50.00m, 50000 shows 500.0m, 500000 shows 5000m and 2000000
    // shows 20.00s. The thresholds do not follow the scaling, so another scaling moves the times
    // at which the form changes.
    if (hold < 10000)
        length = formatCut(buffer, capacity, "%4.2fm", milliseconds);
    else if (hold < 100000)
        length = formatCut(buffer, capacity, "%4.1fm", milliseconds);
    else if (hold < 1000000)
        length = formatCut(buffer, capacity, "%dm", saturate<int32_t>(static_cast<double>(std::round(milliseconds))));
    else
        length = formatCut(buffer, capacity, "%4.2fs", hold / (info.scaling * 1000.0));
    return textResult(length);
}

} // namespace Expression
