/*
 * Translates between patch point values and their names through two parallel arrays: the index of
 * a value in kPatchPointTable is the index of its name. The same table serves as coarse and fine,
 * so both step kinds move through the same 14 stops.
 */
#include "expression/PatchPointExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumericTables.h"
#include "expression/TableSearch.h"
#include "expression/TextScan.h"
#include "expression/TypedText.h"

#include <array>

namespace Expression {

namespace {

    // "Post ON" appears twice, for 110 and 120. Both show the same text, and typing it gives 110.
    constexpr std::array<const char*, 14> kPatchPointNames
        = { "Pre HA", "Pre DG", "Pre HPF", "Pre LPF", "Pre EQ", "Pre Dynamics 1", "Pre Dynamics 2", "Pre Delay",
              "Pre DCA", "Pre Fader", "Post ON", "Post ON", "Post Pan L", "Post Pan R" };

    // The size is part of the array's type, so this check works although the values are defined in
    // another source file.
    static_assert(kPatchPointNames.size() == kPatchPointTable.size(), "a name for every patch point");

} // namespace

PatchPointExpression::PatchPointExpression()
    : NumericTableExpressionT<uint16_t>(
        30, 330, kPatchPointTable.data(), kPatchPointTable.size(), kPatchPointTable.data(), kPatchPointTable.size())
{
}

int32_t PatchPointExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    if (!isWithinRange(value, info))
        return kResultBadArgument;
    // A value between two entries takes the nearest name: 52 finds 50 at index 4, "Pre EQ".
    const uint32_t index
        = findNearestTableIndexU16(kPatchPointTable.data(), kPatchPointTable.size(), toElement(valueOf(value)));
    length = writeText(buffer, capacity, kPatchPointNames[index]);
    return textResult(length);
}

int32_t PatchPointExpression::fromText(
    KVariant& out, const char* text, uint32_t length, const ValueInfo& /*info*/) const
{
    if (text == nullptr || length == 0)
        return kResultBadArgument;
    const TypedText typed(text, length);
    const char* name = typed.afterSpaces();
    for (size_t i = 0; i < kPatchPointNames.size(); ++i) {
        if (compareTextNoCase(name, kPatchPointNames[i]) == 0) {
            // The range is not consulted, so a name outside it is accepted as well.
            writeElement(out, kPatchPointTable[i]);
            return kResultOk;
        }
    }
    return kResultBadArgument;
}

} // namespace Expression
