/*
 * Shows a two-state value as a word and reads the word back. Showing compares the value with the
 * limits in the value information, while reading writes the fixed numbers 0 and 1, so a round trip
 * relies on a range from 0 to 1.
 */
#include "expression/OnOffExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/TextScan.h"
#include "expression/TypedText.h"
#include "expression/ValueInfo.h"

namespace Expression {

namespace {

    constexpr int32_t kClamped = 2;
    // Room for "OFF" and its terminator. "ON" would fit in 3, but is refused there too, so the
    // answer does not depend on the state shown.
    constexpr uint32_t kShortestBuffer = 4;

} // namespace

OnOffExpression::OnOffExpression()
    : DefaultExpression(30, 330)
{
}

int32_t OnOffExpression::normalize(KVariant& out, const KVariant& value, const ValueInfo& info, uint32_t stepKind) const
{
    const int32_t result = DefaultExpression::normalize(out, value, info, stepKind);
    // Only the result code is replaced; out stays as the default left it.
    return result == kResultOutOfRange ? kClamped : result;
}

int32_t OnOffExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    if (buffer == nullptr || capacity < kShortestBuffer)
        return kResultNotSupported;
    const int32_t v = value.getInteger();
    // The minimum is tested first, so a range with equal limits shows "OFF".
    if (v == info.minimum.getInteger())
        length = writeText(buffer, capacity, "OFF");
    else if (v == info.maximum.getInteger())
        length = writeText(buffer, capacity, "ON");
    else
        return kResultOutOfRange;
    return textResult(length);
}

int32_t OnOffExpression::fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& /*info*/) const
{
    if (text == nullptr || length == 0)
        return kResultBadArgument;
    const TypedText typed(text, length);
    if (compareTextNoCase(typed.text(), "OFF") == 0) {
        out.setInt32(0);
        return kResultOk;
    }
    if (compareTextNoCase(typed.text(), "ON") == 0) {
        out.setInt32(1);
        return kResultOk;
    }
    return kResultBadArgument;
}

} // namespace Expression
