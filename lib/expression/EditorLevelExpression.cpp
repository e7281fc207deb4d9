/*
 * Writes and reads levels for the editor. Output goes through the inherited levelText; input is
 * parsed, scaled and limited to the parameter's range without consulting a table.
 */
#include "expression/EditorLevelExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/NumberConversion.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

namespace Expression {

namespace {

    constexpr double kLowestTypedLevel = -13800;

} // namespace

int32_t EditorLevelExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    return levelText(buffer, length, capacity, value, info, true);
}

int32_t EditorLevelExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    if (text == nullptr)
        return kResultBadArgument;
    int32_t status = 0;
    double level = parseSI(text, length, &status) * info.scaling;
    // The level is worthless when parsing failed, so it is dropped before out is touched.
    if (status < 0)
        return kResultBadArgument;
    const double minimum = info.minimum.getInteger();
    const double maximum = info.maximum.getInteger();
    // With a scaling of 100, a typed -139 gives -13900 and becomes the minimum, even if the
    // minimum lies far lower.
    if (level < kLowestTypedLevel)
        level = minimum;
    if (level > maximum)
        level = maximum;
    if (level < minimum)
        level = minimum;
    out.setInt32(saturate<int32_t>(level));
    return kResultOk;
}

} // namespace Expression
