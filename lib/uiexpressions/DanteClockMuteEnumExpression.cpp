/*
 * Translates between a clock-mute value and its text, where the values are single bits and the
 * texts sit in consecutive items. kValueOfItem links the two: valueToText searches it for the
 * number, textToValue finds the item by text and reads the number back. Size and flag checks are
 * left to DanteText.
 */
#include "uiexpressions/DanteClockMuteEnumExpression.h"

#include "klib/KVariant.h"
#include "uiexpressions/DanteTextLookup.h"
#include "uiexpressions/EnumTables.h"
#include "uiexpressions/UIExpressionResult.h"

namespace UIExpressions {

namespace {
    // Reported by getTextSize and demanded by valueToText, so a buffer of the reported size is
    // accepted.
    constexpr uint32_t kTextSize = 22;
    // The value of each item: no mute, then one bit per reason.
    constexpr int32_t kValueOfItem[] = { 0, 1, 2, 4, 8, 16 };
    constexpr uint32_t kItemCount = sizeof kValueOfItem / sizeof kValueOfItem[0];
} // namespace

DanteClockMuteEnumExpression::DanteClockMuteEnumExpression()
    : EnumerateExpression(kDanteClockMuteEnum)
{
}

int32_t DanteClockMuteEnumExpression::getTextSize(uint32_t& size, const KVariant& /*value*/, uint32_t flags)
{
    return DanteText::textSize(size, kTextSize, flags);
}

int32_t DanteClockMuteEnumExpression::valueToText(char* buffer, uint32_t size, const KVariant& value, uint32_t flags)
{
    bool isNumber = false;
    const int32_t number = value.toInt(&isNumber);
    const char* text = nullptr;
    // Bounded by both tables, so neither is read past its end. The value 4 finds item 3; 3 finds
    // none, and the null text makes write refuse it.
    for (uint32_t item = 0; isNumber && item < kItemCount && item < descriptor().count; ++item) {
        if (kValueOfItem[item] == number)
            text = descriptor().texts[item];
    }
    return DanteText::write(buffer, size, kTextSize, flags, text);
}

int32_t DanteClockMuteEnumExpression::textToValue(
    KVariant& value, const char* text, uint32_t length, uint32_t /*flags*/)
{
    if (text == nullptr)
        return kResultNoText;
    const int32_t item = DanteText::itemOfText(descriptor(), text, length);
    if (item < 0 || static_cast<uint32_t>(item) >= kItemCount)
        return kResultBadArgument;
    // The item number is not the value: item 4 stores 8.
    value.setInt32(kValueOfItem[item]);
    return kResultOk;
}

} // namespace UIExpressions
