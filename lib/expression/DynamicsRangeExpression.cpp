/*
 * Shows a range in whole units over a chosen part of a table. The constructor picks the part and
 * gives the base class its entries and its floor, and toText leaves failures and the minimum's
 * text to rangeOrMinimumText.
 */
#include "expression/DynamicsRangeExpression.h"

#include "expression/ExpressionText.h"
#include "expression/NumericTables.h"
#include "expression/ValueFormat.h"

#include <algorithm>

namespace Expression {

namespace {

    struct TablePart {
        const int16_t* entries;
        uint32_t count;
    };

    TablePart partOfRangeTable(uint32_t firstIndex, uint32_t count)
    {
        if (firstIndex == 3 && count == 71)
            return { kDynamicsRangeFrom69Table.data(), static_cast<uint32_t>(kDynamicsRangeFrom69Table.size()) };
        const uint32_t size = static_cast<uint32_t>(kDynamicsRangeTable.size());
        // Both ends are held inside the table: were it 74 entries long, a first index of 70 with a
        // count of 10 would give 4 entries.
        const uint32_t first = std::min(firstIndex, size - 1);
        return { kDynamicsRangeTable.data() + first, std::min(count, size - first) };
    }

    // The entry after the first, where the range starts above minus infinity.
    int16_t floorOf(const TablePart& part)
    {
        // A part of one entry has no second, so its only entry serves as the floor.
        return part.count > 1 ? part.entries[1] : part.entries[0];
    }

} // namespace

DynamicsRangeExpression::DynamicsRangeExpression(uint32_t firstIndex, uint32_t count)
    : FloorLevelExpression(partOfRangeTable(firstIndex, count).entries, partOfRangeTable(firstIndex, count).count, 35,
        floorOf(partOfRangeTable(firstIndex, count)))
{
}

int32_t DynamicsRangeExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    bool written = false;
    const int32_t result = rangeOrMinimumText(buffer, length, capacity, value, info, written);
    if (result < 0 || written)
        return result;
    const int16_t range = toElement(valueOf(value));
    // Other values lose their last two digits, so -6900 shows as -69.
    length = range == 0 ? writeText(buffer, capacity, "0")
                        : formatFixedS16(buffer, capacity, static_cast<int16_t>(range / 100), 0);
    return textResult(length);
}

} // namespace Expression
