/*
 * Shows frequencies with an SI prefix and steps them along a slice of the shared frequency table,
 * or along a table given by a derived class.
 */
#include "expression/FrequencyExpression.h"

#include "expression/ExpressionText.h"
#include "expression/NumericTables.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

#include <algorithm>

namespace Expression {

namespace {

    // Limits the start to the last entry, so the slice below cannot begin past the end and at
    // least one entry remains available.
    uint32_t firstOf(uint32_t firstIndex)
    {
        return std::min(firstIndex, static_cast<uint32_t>(kFrequencyTable.size()) - 1);
    }

} // namespace

FrequencyExpression::FrequencyExpression(uint32_t firstIndex, uint32_t count)
    : FrequencyExpression(kFrequencyTable.data() + firstOf(firstIndex),
        std::min(count, static_cast<uint32_t>(kFrequencyTable.size()) - firstOf(firstIndex)))
{
}

FrequencyExpression::FrequencyExpression(const uint32_t* table, uint32_t count)
    : NumericTableExpressionT<uint32_t>(30, 330, table, count, table, count)
{
}

int32_t FrequencyExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    // Scaling turns the stored tenths into hertz: 10000 with a scaling of 10 is 1000, shown as
    // 1.00k.
    length = formatSI(buffer, capacity, static_cast<double>(toElement(valueOf(value))) / info.scaling);
    return textResult(length);
}

} // namespace Expression
