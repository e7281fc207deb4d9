#pragma once

#include "expression/DefaultExpression.h"

#include <cstdint>

namespace Expression {

// An expression whose allowed values come from one or two sorted tables of T (short,
// unsigned short, int or unsigned int): a first (coarse) and a second (fine) table. Step kind
// 1 prefers the second, 2 the first; conversions use the second when usable. Whenever the
// table an operation needs is not usable, the operation is the DefaultExpression one. The
// tables belong to the program's static data.
template <class T> class NumericTableExpressionT : public DefaultExpression {
public:
    // A table counts only with both a pointer and a count.
    NumericTableExpressionT(uint32_t lowPosition, uint32_t highPosition, const T* firstTable, uint32_t firstCount,
        const T* secondTable, uint32_t secondCount);

    int32_t normalize(KVariant& out, const KVariant& value, const ValueInfo& info, uint32_t stepKind) const override;
    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
    int32_t toIndex(uint32_t& index, uint32_t count, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromIndex(KVariant& out, uint32_t index, uint32_t count, const ValueInfo& info) const override;
    uint32_t getStepCount(const ValueInfo& info, uint32_t stepKind) const override;

    // The table of a step kind: kind 1 the second (else the first), kind 2 the first (else the
    // second). 0 when the preferred one was given, 1 when it fell back, 0x80000007 for another
    // kind (which gets the first, else the second).
    int32_t getTable(uint32_t stepKind, const T*& table, uint32_t& count) const;

    // The value as T's signedness reads it (unsigned types take the raw 32 bits as unsigned).
    static int64_t valueOf(const KVariant& value);
    // Held to T's range.
    static T toElement(int64_t value);
    static T toElement(double value);
    // Written with T's own type (short and int signed, the unsigned types unsigned).
    static void writeElement(KVariant& out, T element);

protected:
    // The value lies within the information's minimum and maximum, all taken as T.
    static bool isWithinRange(const KVariant& value, const ValueInfo& info);

    // The conversion table: the second when usable, else the first. False when neither is.
    bool conversionTable(const T*& table, uint32_t& count) const;
    bool tableOfKind(uint32_t stepKind, const T*& table, uint32_t& count) const;

    // parseSI of the text times factor, rounded half away from zero, held to T's range and
    // normalized with step kind 1 by this expression. 0x80000003 for a missing or unreadable text.
    int32_t fromScaledText(
        KVariant& out, const char* text, uint32_t length, const ValueInfo& info, double factor) const;

private:
    const T* m_firstTable;
    uint32_t m_firstCount;
    const T* m_secondTable;
    uint32_t m_secondCount;
};

extern template class NumericTableExpressionT<int16_t>;
extern template class NumericTableExpressionT<uint16_t>;
extern template class NumericTableExpressionT<int32_t>;
extern template class NumericTableExpressionT<uint32_t>;

} // namespace Expression
