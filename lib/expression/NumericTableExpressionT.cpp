/*
 * Steps, snaps and converts values along one or two tables of allowed values, one for normal and
 * one for fine steps. Methods that take a step kind find their table through tableOfKind, and the
 * conversions use the fine choice through conversionTable; without a usable table they hand over
 * to DefaultExpression. Values are widened to 64 bits by valueOf for comparing, and held to the
 * element type by toElement before a table is searched. The element type's traits supply
 * formatting and searching, and decide whether text and positions are handled here at all.
 */
#include "expression/NumericTableExpressionT.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/TableSearch.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

#include <algorithm>

namespace Expression {

namespace {

    // What differs between the element types; the template is the same otherwise.
    template <class T> struct ElementTraits;

    template <> struct ElementTraits<int16_t> {
        static constexpr bool kSigned = true;
        static constexpr bool kHasText = true;
        static uint32_t format(char* buffer, uint32_t capacity, int16_t value, uint32_t decimals)
        {
            return formatFixedS16(buffer, capacity, value, decimals);
        }
        static uint32_t nearestIndex(const int16_t* table, uint32_t count, int16_t value)
        {
            return findNearestTableIndexS16(table, count, value);
        }
        // Gives a place on the index scale of the table, which may lie between two entries;
        // toPosition divides it by count - 1.
        static double fraction(const int16_t* table, uint32_t count, int16_t value)
        {
            return findTableFractionS16(table, count, value);
        }
    };

    template <> struct ElementTraits<uint16_t> {
        static constexpr bool kSigned = false;
        static constexpr bool kHasText = true;
        static uint32_t format(char* buffer, uint32_t capacity, uint16_t value, uint32_t decimals)
        {
            return formatFixedU16(buffer, capacity, value, decimals);
        }
        static uint32_t nearestIndex(const uint16_t* table, uint32_t count, uint16_t value)
        {
            return findNearestTableIndexU16(table, count, value);
        }
        static double fraction(const uint16_t* table, uint32_t count, uint16_t value)
        {
            return findTableFractionU16(table, count, value);
        }
    };

    template <> struct ElementTraits<uint32_t> {
        static constexpr bool kSigned = false;
        static constexpr bool kHasText = true;
        static uint32_t format(char* buffer, uint32_t capacity, uint32_t value, uint32_t decimals)
        {
            return formatFixedU32(buffer, capacity, value, decimals);
        }
        static uint32_t nearestIndex(const uint32_t* table, uint32_t count, uint32_t value)
        {
            return findNearestTableIndexU32(table, count, value);
        }
        static double fraction(const uint32_t* table, uint32_t count, uint32_t value)
        {
            return findTableFractionU32(table, count, value);
        }
    };

    // The int table has no text or position of its own: the pan expression gives them.
    template <> struct ElementTraits<int32_t> {
        static constexpr bool kSigned = true;
        static constexpr bool kHasText = false;
        // Not reached, because toText tests kHasText first, but that is an ordinary if, so the
        // template needs this function to compile.
        static uint32_t format(char*, uint32_t, int32_t, uint32_t) { return 0; }
        static uint32_t nearestIndex(const int32_t* table, uint32_t count, int32_t value)
        {
            return findNearestTableIndex(table, count, value);
        }
        static double fraction(const int32_t* table, uint32_t count, int32_t value)
        {
            return findTableFraction(table, count, value);
        }
    };

    template <class T> bool isUsable(const T* table, uint32_t count)
    {
        return table != nullptr && count != 0;
    }

} // namespace

// Keeps the pointers without copying, so the tables must outlive the expression. A null table or a
// zero count clears both fields of the pair, and the other table then serves both step kinds.
template <class T>
NumericTableExpressionT<T>::NumericTableExpressionT(uint32_t lowPosition, uint32_t highPosition, const T* firstTable,
    uint32_t firstCount, const T* secondTable, uint32_t secondCount)
    : DefaultExpression(lowPosition, highPosition)
    , m_firstTable(firstCount != 0 ? firstTable : nullptr)
    , m_firstCount(firstTable != nullptr ? firstCount : 0)
    , m_secondTable(secondCount != 0 ? secondTable : nullptr)
    , m_secondCount(secondTable != nullptr ? secondCount : 0)
{
}

// Reads 32 bits and gives them the sign of the element type: stored bits 0xFFFFFFFF are -1 for
// int16_t but 4294967295 for uint32_t. The 64-bit result holds both, so callers can compare
// without sign trouble.
template <class T> int64_t NumericTableExpressionT<T>::valueOf(const KVariant& value)
{
    const int32_t bits = value.getInteger();
    if (ElementTraits<T>::kSigned)
        return bits;
    return static_cast<uint32_t>(bits);
}

// Holds the value to the range of T instead of wrapping: for int16_t, 40000 becomes 32767.
template <class T> T NumericTableExpressionT<T>::toElement(int64_t value)
{
    return saturate<T>(value);
}

template <class T> T NumericTableExpressionT<T>::toElement(double value)
{
    return saturate<T>(value);
}

template <class T> void NumericTableExpressionT<T>::writeElement(KVariant& out, T element)
{
    out = element;
}

template <class T> bool NumericTableExpressionT<T>::isWithinRange(const KVariant& value, const ValueInfo& info)
{
    // The value and both limits are held to T before comparing, so for int16_t a value of 40000
    // counts as 32767 and is within a maximum of 32767.
    const T element = toElement(valueOf(value));
    return element >= toElement(valueOf(info.minimum)) && element <= toElement(valueOf(info.maximum));
}

// Gives the table for a step kind, or the other one when that is absent. The result is 0 for the
// table asked for, 1 for the substitute, and kResultNotSupported for an unknown kind, which still
// receives the table of normal steps. With no tables at all the outputs are null and 0.
template <class T>
int32_t NumericTableExpressionT<T>::getTable(uint32_t stepKind, const T*& table, uint32_t& count) const
{
    const bool hasFirst = isUsable(m_firstTable, m_firstCount);
    const bool hasSecond = isUsable(m_secondTable, m_secondCount);
    const auto give = [&](bool first) {
        table = first ? m_firstTable : m_secondTable;
        count = first ? m_firstCount : m_secondCount;
    };
    switch (stepKind) {
    case StepFine:
        give(!hasSecond);
        return hasSecond ? 0 : 1;
    case StepNormal:
        give(hasFirst);
        return hasFirst ? 0 : 1;
    default:
        give(hasFirst);
        return kResultNotSupported;
    }
}

template <class T>
bool NumericTableExpressionT<T>::tableOfKind(uint32_t stepKind, const T*& table, uint32_t& count) const
{
    // The status is ignored on purpose of the fallback: a substitute table, or the one given for
    // an unknown step kind, is used like the one asked for.
    getTable(stepKind, table, count);
    return isUsable(table, count);
}

template <class T> bool NumericTableExpressionT<T>::conversionTable(const T*& table, uint32_t& count) const
{
    return tableOfKind(StepFine, table, count);
}

template <class T>
int32_t NumericTableExpressionT<T>::normalize(
    KVariant& out, const KVariant& value, const ValueInfo& info, uint32_t stepKind) const
{
    const T* table = nullptr;
    uint32_t count = 0;
    if (!tableOfKind(stepKind, table, count))
        return DefaultExpression::normalize(out, value, info, stepKind);
    // The result is a table entry and isn't held to the information's range. The step kind decides
    // the grid: with the level tables, -3667 becomes -3670 for fine steps and -3500 for normal
    // ones.
    const uint32_t nearest = ElementTraits<T>::nearestIndex(table, count, toElement(valueOf(value)));
    writeElement(out, table[nearest]);
    return kResultOk;
}

template <class T>
int32_t NumericTableExpressionT<T>::stepValue(KVariant& out, const KVariant& value, const ValueInfo& info,
    int32_t delta, uint32_t accelerationIndex, uint32_t stepKind) const
{
    const T* table = nullptr;
    uint32_t count = 0;
    if (!tableOfKind(stepKind, table, count))
        return DefaultExpression::stepValue(out, value, info, delta, accelerationIndex, stepKind);
    // Steps count from the nearest entry, so a value between two entries is snapped before it
    // moves.
    const int64_t start = ElementTraits<T>::nearestIndex(table, count, toElement(valueOf(value)));
    // Acceleration index 0 is treated as 1.
    const int64_t factor = getAccelerationFactor(info, accelerationIndex == 0 ? 1 : accelerationIndex, stepKind);
    // Worked out in 64 bits and held to the table, so a large delta stops at the first or last
    // entry instead of wrapping round.
    const int64_t moved = std::clamp<int64_t>(start + factor * delta, 0, count - 1);
    T entry = table[moved];
    const T maximum = toElement(valueOf(info.maximum));
    const T minimum = toElement(valueOf(info.minimum));
    // The limits apply after the move, so the result can be a limit that isn't in the table: two
    // coarse steps up from -3000 reach -2600, but a maximum of -2700 gives -2700. The minimum is
    // applied last and wins if the limits cross.
    if (entry > maximum)
        entry = maximum;
    if (entry < minimum)
        entry = minimum;
    writeElement(out, entry);
    return kResultOk;
}

template <class T>
int32_t NumericTableExpressionT<T>::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t flags) const
{
    const T* table = nullptr;
    uint32_t count = 0;
    if (!ElementTraits<T>::kHasText || !conversionTable(table, count))
        return DefaultExpression::toText(buffer, length, capacity, value, info, flags);
    // The table only decides who formats; the text shows the value itself, even when it lies
    // between entries.
    length = ElementTraits<T>::format(buffer, capacity, toElement(valueOf(value)), decimalsOfScaling(info.scaling));
    return textResult(length);
}

template <class T>
int32_t NumericTableExpressionT<T>::fromText(
    KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    const T* table = nullptr;
    uint32_t count = 0;
    if (!ElementTraits<T>::kHasText || !conversionTable(table, count))
        return DefaultExpression::fromText(out, text, length, info);
    return fromScaledText(out, text, length, info, info.scaling);
}

// Parses a number, multiplies it by factor and snaps the product to the fine table. Subclasses can
// call it with a factor of their own, and the virtual normalize lets them change the snapping.
// When the text is null or can't be parsed, out is left untouched.
template <class T>
int32_t NumericTableExpressionT<T>::fromScaledText(
    KVariant& out, const char* text, uint32_t length, const ValueInfo& info, double factor) const
{
    if (text == nullptr)
        return kResultBadArgument;
    int32_t status = 0;
    const double typed = parseSI(text, length, &status);
    if (status < 0)
        return kResultBadArgument;
    KVariant scaled;
    // Half a unit is added away from zero because toElement cuts: -3.456 with factor 100 becomes
    // -346.1 and then -346.
    writeElement(scaled, toElement(withHalfAwayFromZero(typed * factor)));
    return normalize(out, scaled, info, StepFine);
}

template <class T>
int32_t NumericTableExpressionT<T>::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    const T* table = nullptr;
    uint32_t count = 0;
    if (!ElementTraits<T>::kHasText || !conversionTable(table, count))
        return DefaultExpression::toPosition(position, value, info);
    const int64_t v = valueOf(value);
    // A single entry has no length to divide by, so it takes the low position here, before count -
    // 1 is used as a divisor.
    if (v < valueOf(info.minimum) || count == 1) {
        position = lowPosition();
        return kResultOk;
    }
    if (v > valueOf(info.maximum)) {
        position = highPosition();
        return kResultOk;
    }
    const double fraction = ElementTraits<T>::fraction(table, count, toElement(v));
    const double travel = highPosition() - lowPosition();
    // The travel covers the whole table, not just the information's range. With 5 entries over
    // positions 30 to 330, a fraction of 1.5 gives 1.5 / 4 x 300 + 30 = 142.5, rounded to 143.
    position = saturate<uint32_t>(fraction / (count - 1) * travel + lowPosition() + 0.5);
    return kResultOk;
}

template <class T>
int32_t NumericTableExpressionT<T>::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    const T* table = nullptr;
    uint32_t count = 0;
    if (!ElementTraits<T>::kHasText || !conversionTable(table, count))
        return DefaultExpression::fromPosition(out, position, info);
    const uint32_t travel = highPosition() - lowPosition();
    // Positions outside the travel count as its ends. The high position must not be below the low
    // one, as both the unsigned difference and std::clamp rely on that.
    const uint32_t clamped = std::clamp(position, lowPosition(), highPosition());
    const float along = travel == 0 ? 0.0f : static_cast<float>(clamped - lowPosition()) / static_cast<float>(travel);
    // Picks the nearest entry, evenly spaced by index: position 130 of 30 to 330 with 5 entries
    // gives 0.333 x 4 + 0.5 = 1.83, so index 1.
    const uint32_t index = saturate<uint32_t>(static_cast<double>(along * static_cast<float>(count - 1) + 0.5f));
    writeElement(out, table[std::min(index, count - 1)]);
    return kResultOk;
}

template <class T>
int32_t NumericTableExpressionT<T>::toIndex(
    uint32_t& index, uint32_t count, const KVariant& value, const ValueInfo& info) const
{
    const T* table = nullptr;
    uint32_t entries = 0;
    if (!conversionTable(table, entries))
        return DefaultExpression::toIndex(index, count, value, info);
    // Caught first, since count - 1 would wrap round for an unsigned 0.
    if (count == 0) {
        index = 0;
        return kResultBadArgument;
    }
    const double lowest = ElementTraits<T>::fraction(table, entries, toElement(valueOf(info.minimum)));
    const double highest = ElementTraits<T>::fraction(table, entries, toElement(valueOf(info.maximum)));
    const double span = highest - lowest + 1;
    const double nearest = ElementTraits<T>::nearestIndex(table, entries, toElement(valueOf(value)));
    // The divisor is the distance between the entries of the two limits, or 1 when they coincide,
    // which avoids dividing by zero.
    const double divisor = span <= 1 ? 1 : span - 1;
    // Only the part of the table between the limits is spread over the indexes. With limits at
    // entries 10 and 30 and a count of 5, entry 18 gives 4 x 8 / 20 + 0.5 = 2.1, so index 2.
    // Entries below the minimum give 0, and those above the maximum the last index.
    index = saturate<uint32_t>((count - 1) * (std::max(0.0, nearest - lowest) / divisor) + 0.5);
    index = std::min(index, count - 1);
    return kResultOk;
}

template <class T>
int32_t NumericTableExpressionT<T>::fromIndex(
    KVariant& out, uint32_t index, uint32_t count, const ValueInfo& info) const
{
    const T* table = nullptr;
    uint32_t entries = 0;
    if (!conversionTable(table, entries))
        return DefaultExpression::fromIndex(out, index, count, info);
    // A count of 1 would divide by zero below, so fromIndex refuses it although toIndex accepts
    // it.
    if (count <= 1)
        return kResultBadArgument;
    const double lowest = ElementTraits<T>::fraction(table, entries, toElement(valueOf(info.minimum)));
    const double highest = ElementTraits<T>::fraction(table, entries, toElement(valueOf(info.maximum)));
    // Reverses toIndex: index 2 of 5 between entries 10 and 30 gives 0.5 x 20 + 10, entry 20. An
    // index of count or more isn't refused; it runs on past the maximum's entry, at most to the
    // end of the table.
    const double along = static_cast<double>(index) / (count - 1) * (highest - lowest);
    const uint32_t entry = saturate<uint32_t>(along + lowest + 0.5);
    writeElement(out, table[std::min(entry, entries - 1)]);
    return kResultOk;
}

template <class T> uint32_t NumericTableExpressionT<T>::getStepCount(const ValueInfo& info, uint32_t stepKind) const
{
    const T* table = nullptr;
    uint32_t count = 0;
    if (!tableOfKind(stepKind, table, count))
        return DefaultExpression::getStepCount(info, stepKind);
    // Counts the whole table, whatever the information's range.
    return count;
}

// The member bodies live in this source file, so other files can link only against the element
// types instantiated here. A new type needs its ElementTraits and a line below.
template class NumericTableExpressionT<int16_t>;
template class NumericTableExpressionT<uint16_t>;
template class NumericTableExpressionT<int32_t>;
template class NumericTableExpressionT<uint32_t>;

} // namespace Expression
