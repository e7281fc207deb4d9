#pragma once

#include "expression/DefaultExpression.h"

namespace Expression {

// One entry of a string table: the name always, the label and short text when they differ
// from it (null stands for the name).
struct StringTableEntry {
    const char* name;
    const char* label;
    const char* shortText;
};

// An enumeration shown as one of three texts of a table entry. The value is an entry index
// or a text equal to one of an entry's texts; stepping and positions write the label.
class StringTableExpression : public DefaultExpression {
public:
    StringTableExpression(uint32_t lowPosition, uint32_t highPosition, const StringTableEntry* entries, uint32_t count);

    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
    int32_t toIndex(uint32_t& index, uint32_t count, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromIndex(KVariant& out, uint32_t index, uint32_t count, const ValueInfo& info) const override;
    int32_t getItemCount(uint32_t& count, uint32_t* longestLength, uint32_t textForm) const override;
    int32_t getItemText(
        char* buffer, uint32_t& length, uint32_t capacity, uint32_t index, uint32_t textForm) const override;
    int32_t valueOfItem(KVariant& out, uint32_t index, const ValueInfo& info) const override;
    int32_t itemOfValue(uint32_t& index, const KVariant& value, const ValueInfo& info) const override;
    uint32_t getStepCount(const ValueInfo& info, uint32_t stepKind) const override;

    // The text of entry index in a form (1 name, 2 label, 4 short text); 0x80000005 beyond
    // the table, 0x80000007 for another form.
    int32_t textOf(uint32_t index, uint32_t textForm, const char*& text) const;
    // The first entry with a text equal to the given one ignoring case; 0x80000003 when none.
    int32_t findText(const char* text, uint32_t& index) const;
    // The entry a value stands for: the found entry of a text, else the integer value;
    // 0x80000005 for a byte block.
    int32_t indexOfValue(const KVariant& value, uint32_t& index) const;

private:
    int32_t writeLabel(KVariant& out, uint32_t index) const;

    const StringTableEntry* m_entries;
    uint32_t m_count;
};

} // namespace Expression
