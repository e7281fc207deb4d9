/*
 * Converts between an entry index, the texts of that entry, a control position and an index on a
 * scale of another size. A value may hold an index or a text, and indexOfValue reduces both to an
 * index before stepping, display or positioning. Stepping and positions write the label back as
 * text, whereas typed text, fromIndex and valueOfItem write the number. A table without entries is
 * allowed; each method then either hands over to DefaultExpression, returns an error or gives a
 * fixed result.
 */
#include "expression/StringTableExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/TextScan.h"
#include "expression/TypedText.h"
#include "expression/ValueInfo.h"

#include <algorithm>
#include <cstring>

namespace Expression {

namespace {

    const char* orName(const char* text, const char* name)
    {
        return text != nullptr ? text : name;
    }

} // namespace

// Either a null table or a count of 0 clears both members, so the other methods need to test only
// m_count before they read m_entries. The table is not copied and must outlive the expression.
StringTableExpression::StringTableExpression(
    uint32_t lowPosition, uint32_t highPosition, const StringTableEntry* entries, uint32_t count)
    : DefaultExpression(lowPosition, highPosition)
    , m_entries(count != 0 ? entries : nullptr)
    , m_count(entries != nullptr ? count : 0)
{
}

int32_t StringTableExpression::textOf(uint32_t index, uint32_t textForm, const char*& text) const
{
    // Cleared first so that a failed lookup does not leave the caller with an old pointer.
    text = nullptr;
    if (index >= m_count)
        return kResultOutOfRange;
    const StringTableEntry& entry = m_entries[index];
    switch (textForm) {
    case TextFormName:
        text = entry.name;
        return kResultOk;
    case TextFormLabel:
        text = orName(entry.label, entry.name);
        return kResultOk;
    case TextFormShort:
        text = orName(entry.shortText, entry.name);
        return kResultOk;
    default:
        return kResultNotSupported;
    }
}

int32_t StringTableExpression::findText(const char* text, uint32_t& index) const
{
    for (uint32_t i = 0; i < m_count; ++i) {
        const StringTableEntry& entry = m_entries[i];
        // All three forms are tried on one entry before the next, so when two entries share a
        // text, the lower index wins.
        if (compareTextNoCase(text, entry.name) == 0 || compareTextNoCase(text, orName(entry.label, entry.name)) == 0
            || compareTextNoCase(text, orName(entry.shortText, entry.name)) == 0) {
            index = i;
            return kResultOk;
        }
    }
    return kResultBadArgument;
}

int32_t StringTableExpression::indexOfValue(const KVariant& value, uint32_t& index) const
{
    bool isText = false;
    const char* text = value.getString(&isText);
    // A text is matched against the entries and not parsed as a number: "2" finds an entry only if
    // one of its texts is "2".
    if (isText)
        return findText(text, index);
    if (value.getType() == KVariant::TypeBinary)
        return kResultOutOfRange;
    // The index is not checked against the table here, so callers do that themselves. A value of
    // -1 wraps to 4294967295, which the check index >= m_count then rejects.
    index = static_cast<uint32_t>(value.getInteger());
    return kResultOk;
}

int32_t StringTableExpression::writeLabel(KVariant& out, uint32_t index) const
{
    const char* label = nullptr;
    const int32_t found = textOf(index, TextFormLabel, label);
    if (found != kResultOk)
        return found;
    const int32_t stored = out.setString(label, KVariant::kMaxStringSize);
    return stored < 0 ? kResultFailed : kResultOk;
}

int32_t StringTableExpression::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
    uint32_t accelerationIndex, uint32_t stepKind) const
{
    if (m_count == 0)
        return DefaultExpression::stepValue(out, value, info, delta, accelerationIndex, stepKind);
    uint32_t index = 0;
    const int32_t found = indexOfValue(value, index);
    if (found != kResultOk)
        return found;
    // The sum is formed in 64 bits so that a negative delta cannot wrap below 0. Steps stop at the
    // ends: in a table of 4, index 2 with delta +5 gives 3. The empty table has already been
    // handled, so m_count - 1 does not wrap.
    const int64_t moved = std::clamp<int64_t>(static_cast<int64_t>(index) + delta, 0, m_count - 1);
    return writeLabel(out, static_cast<uint32_t>(moved));
}

int32_t StringTableExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t flags) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNoRoom;
    if (m_count == 0)
        return DefaultExpression::toText(buffer, length, capacity, value, info, flags);
    uint32_t index = 0;
    int32_t result = indexOfValue(value, index);
    const char* text = nullptr;
    // The low byte of flags selects the text form; WithUnit is tested separately below.
    if (result == kResultOk)
        result = textOf(index, flags & 0xFF, text);
    if (result != kResultOk)
        return result;
    const size_t textLength = std::strlen(text);
    // The terminating zero needs a byte too, so a text of 5 characters requires a capacity of at
    // least 6.
    if (textLength >= capacity)
        return kResultNoRoom;
    std::memcpy(buffer, text, textLength + 1);
    // Here length counts the terminating zero, unlike in getItemText; appendText receives it in
    // this form.
    length = static_cast<uint32_t>(textLength) + 1;
    const uint32_t unit = unitLength(info);
    if ((flags & WithUnit) != 0 && unit != 0)
        return appendText(buffer, length, capacity, info.unit, unit);
    return kResultOk;
}

int32_t StringTableExpression::fromText(
    KVariant& out, const char* text, uint32_t length, const ValueInfo& /*info*/) const
{
    if (text == nullptr || length == 0)
        return kResultBadArgument;
    if (m_count == 0)
        return kResultNoEntries;
    uint32_t index = 0;
    const int32_t found = findText(TypedText(text, length).text(), index);
    if (found != kResultOk)
        return found;
    // Stores the index and not the text, so the same value reads back through the integer branch
    // of indexOfValue.
    out.setUInt32(index);
    return kResultOk;
}

int32_t StringTableExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& /*info*/) const
{
    uint32_t index = 0;
    const int32_t found = indexOfValue(value, index);
    if (found != kResultOk)
        return found;
    // An index past the end shows at the high position and is still a success. This also catches
    // every number when the table is empty.
    if (index >= m_count) {
        position = highPosition();
        return kResultOk;
    }
    // A single entry has no distance to spread over, and the division by m_count - 1 below would
    // be by zero.
    if (m_count == 1) {
        position = lowPosition();
        return kResultOk;
    }
    const float travel = static_cast<float>(highPosition() - lowPosition());
    const float along = travel * static_cast<float>(index) / static_cast<float>(m_count - 1);
    // Entries are spread evenly with the first and last on the end positions, and 0.5 is added for
    // rounding. With positions 30 to 330 and 4 entries, index 2 gives 300 * 2 / 3 + 30 = 230.
    position = saturate<uint32_t>(static_cast<double>(along + static_cast<float>(lowPosition()) + 0.5f));
    return kResultOk;
}

int32_t StringTableExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& /*info*/) const
{
    if (m_count == 0)
        return kResultBadArgument;
    const uint32_t travel = highPosition() - lowPosition();
    const uint32_t clamped = std::clamp(position, lowPosition(), highPosition());
    // The inverse of toPosition, choosing the nearest entry. With positions 30 to 330 and 4
    // entries, 179 gives 1.49 and so entry 1, while 180 gives 1.5 and so entry 2. Equal end
    // positions give entry 0 instead of a division by zero.
    const float along = travel == 0
        ? 0.0f
        : static_cast<float>(clamped - lowPosition()) * static_cast<float>(m_count - 1) / static_cast<float>(travel);
    const uint32_t index = saturate<uint32_t>(static_cast<double>(along + 0.5f));
    if (index >= m_count)
        return kResultBadArgument;
    return writeLabel(out, index);
}

int32_t StringTableExpression::toIndex(
    uint32_t& index, uint32_t count, const KVariant& value, const ValueInfo& /*info*/) const
{
    index = 0;
    if (count == 0)
        return kResultBadArgument;
    const int64_t v = value.getInteger();
    // A negative or too large value, or a table with fewer than two entries, leaves index at 0 and
    // still succeeds. The test for more than one entry also keeps the divisor from being 0.
    if (m_count > 1 && v >= 0 && v <= m_count) {
        // Stretches the table over count places: with 5 entries and a count of 11, value 2 gives
        // 10 * 2 / 4 = 5.
        const float along = static_cast<float>(count - 1) * static_cast<float>(v) / static_cast<float>(m_count - 1);
        index = std::min(saturate<uint32_t>(static_cast<double>(along + 0.5f)), count - 1);
    }
    return kResultOk;
}

int32_t StringTableExpression::fromIndex(KVariant& out, uint32_t index, uint32_t count, const ValueInfo& /*info*/) const
{
    // Fewer than two places leave no scale to convert from, and count - 1 would be 0 or wrap. out
    // still receives 0 along with the error.
    if (count < 2) {
        out.setUInt32(0);
        return kResultBadArgument;
    }
    const uint32_t last = m_count == 0 ? 0 : m_count - 1;
    if (index >= count - 1) {
        out.setUInt32(last);
        return kResultOk;
    }
    // The reverse of toIndex: with 5 entries and a count of 11, index 5 gives 4 * 5 / 10 = 2. An
    // empty table has last 0, so the result is 0.
    const float along = static_cast<float>(last) * static_cast<float>(index) / static_cast<float>(count - 1);
    out.setUInt32(saturate<uint32_t>(static_cast<double>(along + 0.5f)));
    return kResultOk;
}

int32_t StringTableExpression::getItemCount(uint32_t& count, uint32_t* longestLength, uint32_t textForm) const
{
    count = 0;
    if (longestLength != nullptr)
        *longestLength = 0;
    if (m_count == 0)
        return kResultNotSupported;
    count = m_count;
    if (longestLength == nullptr)
        return kResultOk;
    // The longest length leaves out the terminating zero, so a buffer for getItemText needs one
    // byte more. An unknown text form fails on the first entry, with count already set.
    for (uint32_t i = 0; i < m_count; ++i) {
        const char* text = nullptr;
        const int32_t found = textOf(i, textForm, text);
        if (found != kResultOk)
            return found;
        *longestLength = std::max(*longestLength, static_cast<uint32_t>(std::strlen(text)));
    }
    return kResultOk;
}

int32_t StringTableExpression::getItemText(
    char* buffer, uint32_t& length, uint32_t capacity, uint32_t index, uint32_t textForm) const
{
    length = 0;
    if (m_count == 0)
        return kResultNotSupported;
    const char* text = nullptr;
    const int32_t found = textOf(index, textForm, text);
    if (found != kResultOk)
        return found;
    const size_t textLength = std::strlen(text);
    if (buffer == nullptr || textLength >= capacity)
        return kResultNoRoom;
    std::memcpy(buffer, text, textLength + 1);
    length = static_cast<uint32_t>(textLength);
    return kResultOk;
}

int32_t StringTableExpression::valueOfItem(KVariant& out, uint32_t index, const ValueInfo& info) const
{
    if (m_count == 0)
        return kResultNotSupported;
    const int64_t item = index;
    // The minimum is included but the maximum is not: with a range of 0 to 3, items 0, 1 and 2 are
    // valid. itemOfValue applies the same limits, so the two methods agree.
    if (index >= m_count || item < info.minimum.getInteger() || item >= info.maximum.getInteger())
        return kResultOutOfRange;
    out.setUInt32(index);
    return kResultOk;
}

int32_t StringTableExpression::itemOfValue(uint32_t& index, const KVariant& value, const ValueInfo& info) const
{
    if (m_count == 0)
        return kResultNotSupported;
    const int64_t v = value.getInteger();
    if (v < 0 || v >= m_count || v < info.minimum.getInteger() || v >= info.maximum.getInteger())
        return kResultOutOfRange;
    index = static_cast<uint32_t>(v);
    return kResultOk;
}

uint32_t StringTableExpression::getStepCount(const ValueInfo& info, uint32_t stepKind) const
{
    return m_count == 0 ? DefaultExpression::getStepCount(info, stepKind) : m_count;
}

} // namespace Expression
