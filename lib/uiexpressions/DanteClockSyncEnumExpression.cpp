/*
 * Translates between a clock-sync state and its text. Unlike a table of bits, the number is itself
 * the item position, except for 255, which both directions treat apart through the text "Invalid".
 * Size, flag and text matching rules come from DanteText.
 */
#include "uiexpressions/DanteClockSyncEnumExpression.h"

#include "klib/KVariant.h"
#include "uiexpressions/DanteTextLookup.h"
#include "uiexpressions/EnumTables.h"
#include "uiexpressions/UIExpressionResult.h"

#include <cstring>

namespace UIExpressions {

namespace {
    constexpr uint32_t kTextSize = 20;
    // Must equal the table's own text exactly; otherwise textToValue would store the item number
    // in place of 255.
    constexpr const char* kInvalidText = "Invalid";
} // namespace

DanteClockSyncEnumExpression::DanteClockSyncEnumExpression()
    : EnumerateExpression(kDanteClockSyncEnum)
{
}

int32_t DanteClockSyncEnumExpression::getTextSize(uint32_t& size, const KVariant& /*value*/, uint32_t flags)
{
    return DanteText::textSize(size, kTextSize, flags);
}

int32_t DanteClockSyncEnumExpression::valueToText(char* buffer, uint32_t size, const KVariant& value, uint32_t flags)
{
    bool isNumber = false;
    const int32_t number = value.toInt(&isNumber);
    const char* text = nullptr;
    // Tested before the range, since 255 is no position in the table. A negative, too large or
    // non-numeric value leaves the text null and write refuses it.
    if (isNumber && number == kInvalidValue)
        text = kInvalidText;
    else if (isNumber && number >= 0 && static_cast<uint32_t>(number) < descriptor().count)
        text = descriptor().texts[number];
    return DanteText::write(buffer, size, kTextSize, flags, text);
}

int32_t DanteClockSyncEnumExpression::textToValue(
    KVariant& value, const char* text, uint32_t length, uint32_t /*flags*/)
{
    if (text == nullptr)
        return kResultNoText;
    const int32_t item = DanteText::itemOfText(descriptor(), text, length);
    if (item < 0)
        return kResultBadArgument;
    // The last item's text stands for the value 255.
    value.setInt32(std::strcmp(descriptor().texts[item], kInvalidText) == 0 ? kInvalidValue : item);
    return kResultOk;
}

} // namespace UIExpressions
