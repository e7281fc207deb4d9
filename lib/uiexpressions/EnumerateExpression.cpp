/*
 * Converts between item numbers and the forms a control uses: dial angles, positions, steps and
 * texts. A value is the item's index in the descriptor; conversions that start from a value check
 * it through itemOf, while angle and position look-ups compute an index and pass it to
 * adjustToAvailable. Those conversions work only on their arguments and the fixed descriptor,
 * whereas getParameter and setParameter reach the model's first item.
 */
#include "uiexpressions/EnumerateExpression.h"

#include "klib/KVariant.h"
#include "klib/TextUtils.h"
#include "uiexpressions/IExpressionListener.h"
#include "uiexpressions/UIComponentsIModelData.h"
#include "uiexpressions/UIExpressionResult.h"

#include <cmath>
#include <cstring>
#include <string>

namespace UIExpressions {

namespace {

    // The two ends and the span belong together: 330 - 30 = 300. The span is a double so that
    // arithmetic with it keeps its fraction until the final rounding.
    constexpr int32_t kLowDegree = 30;
    constexpr int32_t kHighDegree = 330;
    constexpr double kDegreeSpan = 300.0;
    constexpr int32_t kFullCircle = 360;
    constexpr uint32_t kMaxParameterKind = 4;
    // Flags below this limit select an item text, those from here up to the next limit the range
    // text; anything higher is refused.
    constexpr uint32_t kPlainFlagsLimit = 0x10000;
    constexpr uint32_t kRangeFlagsLimit = 0x20000;

    // Parameter kinds 1 to 4 read the item's attributes in this order.
    constexpr UIComponents::IModelData::Attribute kAttributeOfKind[] = {
        UIComponents::IModelData::AttributeDefault,
        UIComponents::IModelData::AttributeMinimum,
        UIComponents::IModelData::AttributeMaximum,
        UIComponents::IModelData::AttributeNominal,
    };

    bool equalsText(const char* candidate, const std::string& typed)
    {
        return candidate != nullptr && typed == candidate;
    }

} // namespace

EnumerateExpression::EnumerateExpression(const EnumDescriptor& descriptor)
    : m_descriptor(descriptor)
{
}

// Names are compared by content, not by address. Each cast selects one base, because this object
// contains several IExpression parts and a direct conversion from this would be ambiguous. Names
// not matched here go on to AbstractExpression.
IExpression* EnumerateExpression::getInterface(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (std::strcmp(name, IParameterExpression_v0::kInterfaceName) == 0)
        return static_cast<IParameterExpression_v0*>(this);
    if (std::strcmp(name, IPositionExpression_v0::kInterfaceName) == 0)
        return static_cast<IPositionExpression_v0*>(this);
    if (std::strcmp(name, IDegreeExpression_v0::kInterfaceName) == 0)
        return static_cast<IDegreeExpression_v0*>(this);
    if (std::strcmp(name, ITextExpression_v0::kInterfaceName) == 0)
        return static_cast<ITextExpression_v0*>(this);
    if (std::strcmp(name, IIncDecExpression_v0::kInterfaceName) == 0)
        return static_cast<IIncDecExpression_v0*>(this);
    return AbstractExpression::getInterface(name);
}

int32_t EnumerateExpression::checkModelItems(uint32_t count)
{
    return checkFirstItemIsValue(count);
}

int32_t EnumerateExpression::onModelItemChanged(uint32_t itemNumber, int32_t reason)
{
    return forwardFirstItemChange(itemNumber, reason);
}

// Reads through a local number first, so value stays untouched when the item is absent, the kind
// is unknown or the content is not a number.
int32_t EnumerateExpression::getParameter(int32_t& value, uint32_t kind)
{
    UIComponents::IModelData* item = firstItem();
    if (item == nullptr)
        return kResultBadArgument;
    if (kind > kMaxParameterKind)
        return kResultNotSupported;
    // Kind 0 is handled apart, so kind - 1 indexes the table from 0 to 3; kind 2, for example,
    // reads entry 1, the minimum.
    const KVariant read = kind == KindValue ? item->getValue() : item->getAttribute(kAttributeOfKind[kind - 1]);
    bool isNumber = false;
    const int32_t number = read.toInt(&isNumber);
    if (!isNumber)
        return kResultBadArgument;
    value = number;
    return kResultOk;
}

// A read-only item refuses attributes as well as the value. The number is not compared with the
// item count here, and the model's own result is passed back.
int32_t EnumerateExpression::setParameter(int32_t value, uint32_t kind)
{
    UIComponents::IModelData* item = firstItem();
    if (item == nullptr)
        return kResultBadArgument;
    if (kind > kMaxParameterKind)
        return kResultNotSupported;
    if (item->getType() == UIComponents::IModelData::kTypeReadOnly)
        return kResultBadArgument;
    if (kind == KindValue)
        return item->setValue(KVariant(value));
    return item->setAttribute(kAttributeOfKind[kind - 1], KVariant(value));
}

// Items beyond the level table have no restriction. With a table entry of 1, an item is available
// at levels 0 and 1 but not at level 2.
bool EnumerateExpression::isAvailable(uint32_t item, uint32_t level) const
{
    if (item >= m_descriptor.levelCount || m_descriptor.levels == nullptr)
        return true;
    return m_descriptor.levels[item] >= level;
}

bool EnumerateExpression::adjustToAvailable(uint32_t& item, uint32_t level) const
{
    if (isAvailable(item, level))
        return false;
    // Signed 64-bit numbers let the search run to -1 or to count without wrapping.
    const int64_t count = m_descriptor.count;
    int64_t below = static_cast<int64_t>(item) - 1;
    while (below > 0 && !isAvailable(static_cast<uint32_t>(below), level))
        --below;
    int64_t above = static_cast<int64_t>(item) + 1;
    while (above < count && !isAvailable(static_cast<uint32_t>(above), level))
        ++above;
    const int64_t at = item;
    // On equal distance the higher item wins: with six items, item 1 at level 2 has 0 and 2 one
    // step away and moves to 2.
    int64_t chosen = (above - at) <= (at - below) ? above : below;
    if (chosen < 0)
        chosen = 0;
    // The upward search ends at count when it finds nothing, so the choice is brought back to a
    // valid index.
    if (chosen >= count)
        chosen = count - 1;
    const bool moved = chosen != at;
    item = static_cast<uint32_t>(chosen);
    return moved;
}

// Negative numbers are rejected before the unsigned comparison, where they would look like huge
// indices. The item is written only on success.
bool EnumerateExpression::itemOf(const KVariant& value, uint32_t& item) const
{
    bool isNumber = false;
    const int32_t number = value.toInt(&isNumber);
    if (!isNumber || number < 0 || static_cast<uint32_t>(number) >= m_descriptor.count)
        return false;
    item = static_cast<uint32_t>(number);
    return true;
}

// Spreads the items evenly over the span, rounding to the nearest degree. Item 2 of six gives 2 *
// 300 / 5 + 30 = 150. Fewer than two items are refused because the divisor would be zero.
int32_t EnumerateExpression::valueToDegree(int32_t& degree, const KVariant& value)
{
    uint32_t item = 0;
    if (!itemOf(value, item) || m_descriptor.count < 2)
        return kResultBadArgument;
    degree = static_cast<int32_t>(std::trunc(item * kDegreeSpan / (m_descriptor.count - 1) + 0.5)) + kLowDegree;
    return kResultOk;
}

int32_t EnumerateExpression::degreeToValue(KVariant& value, int32_t degree, uint32_t level)
{
    if (m_descriptor.count == 0)
        return kResultBadArgument;
    // The remainder keeps the sign of the degree, so a negative one is shifted into 0 to 359: -10
    // becomes 350, which is then held at 330 and reported as adjusted.
    int32_t angle = degree % kFullCircle;
    if (angle < 0)
        angle += kFullCircle;
    bool outside = false;
    if (angle < kLowDegree) {
        angle = kLowDegree;
        outside = true;
    } else if (angle > kHighDegree) {
        angle = kHighDegree;
        outside = true;
    }
    // Adding 0.5 before the cut rounds to the nearest item. With six items, 150 degrees gives 120
    // / 300 * 5 + 0.5 = 2.5, hence item 2.
    uint32_t item = static_cast<uint32_t>((angle - kLowDegree) / kDegreeSpan * (m_descriptor.count - 1) + 0.5);
    const bool adjusted = adjustToAvailable(item, level);
    value.setInt32(static_cast<int32_t>(item));
    return outside || adjusted ? kResultAdjusted : kResultOk;
}

// A single position is accepted and yields 0. Item 2 of six over 11 positions gives 10 * 2 / 5 =
// 4.
int32_t EnumerateExpression::valueToPosition(uint32_t& position, const KVariant& value, uint32_t positionCount)
{
    uint32_t item = 0;
    if (!itemOf(value, item) || positionCount == 0 || m_descriptor.count < 2)
        return kResultBadArgument;
    position = static_cast<uint32_t>(double(positionCount - 1) * item / (m_descriptor.count - 1) + 0.5);
    return kResultOk;
}

// At least two positions are needed here, since positionCount - 1 is the divisor. Position 3 of 11
// with six items gives 1.5, which rounds up to item 2.
int32_t EnumerateExpression::positionToValue(KVariant& value, uint32_t position, uint32_t positionCount, uint32_t level)
{
    if (positionCount < 2 || m_descriptor.count == 0)
        return kResultBadArgument;
    // A position past the end counts as the last one, and this alone does not produce
    // kResultAdjusted.
    const uint32_t at = position < positionCount - 1 ? position : positionCount - 1;
    uint32_t item = static_cast<uint32_t>(double(at) * (m_descriptor.count - 1) / (positionCount - 1) + 0.5);
    const bool adjusted = adjustToAvailable(item, level);
    value.setInt32(static_cast<int32_t>(item));
    return adjusted ? kResultAdjusted : kResultOk;
}

int32_t EnumerateExpression::stepValue(KVariant& value, int32_t steps, uint32_t level, uint32_t /*acceleration*/)
{
    if (steps == 0)
        return kResultOk;
    uint32_t current = 0;
    if (!itemOf(value, current))
        return kResultBadArgument;
    const int64_t count = m_descriptor.count;
    const int64_t direction = steps > 0 ? 1 : -1;
    // Widened before negation, because the smallest int32 has no positive counterpart in 32 bits.
    int64_t remaining = steps > 0 ? steps : -int64_t { steps };
    int64_t item = current;
    while (remaining > 0) {
        item += direction;
        if (item >= count) {
            item = count - 1;
            break;
        }
        if (item < 0) {
            item = 0;
            break;
        }
        // Unavailable items are passed over without using up a step: from item 2, one step up goes
        // to 3, but a skipped item would make the move longer.
        if (isAvailable(static_cast<uint32_t>(item), level))
            --remaining;
    }
    value.setInt32(static_cast<int32_t>(item));
    return kResultOk;
}

// The match is exact and case-sensitive, and the first equal text wins. All own texts are tried
// before any alternate text, so an own text takes precedence over an equal alternate one.
int32_t EnumerateExpression::textToValue(KVariant& value, const char* text, uint32_t length, uint32_t /*flags*/)
{
    if (text == nullptr)
        return kResultNoText;
    const std::string typed(text, stringLength(text, length));
    for (uint32_t item = 0; item < m_descriptor.count; ++item) {
        if (equalsText(m_descriptor.texts[item], typed)) {
            value.setInt32(static_cast<int32_t>(item));
            return kResultOk;
        }
    }
    if (m_descriptor.alternateTexts != nullptr) {
        for (uint32_t item = 0; item < m_descriptor.count; ++item) {
            if (equalsText(m_descriptor.alternateTexts[item], typed)) {
                value.setInt32(static_cast<int32_t>(item));
                return kResultOk;
            }
        }
    }
    return kResultBadArgument;
}

// The size is the same for every item, but the value must still name one, even when the range text
// is asked for.
int32_t EnumerateExpression::getTextSize(uint32_t& size, const KVariant& value, uint32_t flags)
{
    uint32_t item = 0;
    if (!itemOf(value, item))
        return kResultBadArgument;
    if (flags >= kRangeFlagsLimit || (flags >= kPlainFlagsLimit && m_descriptor.rangeText == nullptr))
        return kResultNotSupported;
    size = m_descriptor.textSize;
    return kResultOk;
}

int32_t EnumerateExpression::valueToText(char* buffer, uint32_t size, const KVariant& value, uint32_t flags)
{
    uint32_t item = 0;
    if (buffer == nullptr)
        return kResultNoText;
    // A buffer smaller than the descriptor's size is refused even if this item's text is shorter,
    // and the result is then kResultBadArgument; kResultTooSmall comes only from the copy below.
    if (size < m_descriptor.textSize || !itemOf(value, item))
        return kResultBadArgument;
    const char* text = nullptr;
    if (flags >= kPlainFlagsLimit && flags < kRangeFlagsLimit)
        text = m_descriptor.rangeText;
    else if (flags >= kRangeFlagsLimit)
        return kResultNotSupported;
    else if ((flags & 0xFFFF) == kAlternateTextForm && m_descriptor.alternateTexts != nullptr)
        text = m_descriptor.alternateTexts[item];
    else
        text = m_descriptor.texts[item];
    // Reached by a range request without a range text or by an empty table entry. A missing
    // alternate table, by contrast, falls back to the own text.
    if (text == nullptr)
        return kResultNotSupported;
    return stringCopy(buffer, size, text) == 0 ? kResultOk : kResultTooSmall;
}

} // namespace UIExpressions
