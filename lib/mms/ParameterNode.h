#pragma once

#include <cstdint>

#include "mms/AreaDescriptor.h"
#include "mms/ImageLayout.h"
#include "mms/ParameterType.h"

class KVariant;

namespace MMS {

class StringMemoryFactory;
struct ParameterDefinition;
struct ParameterInfo;

// One parameter of a root: a plain record in the root's node arena holding the definition
// (name, array size, type, attribute words in the parameter's own form) and its share of the
// layout. The value operations live in their own classes and read this record.
class ParameterNode
{
public:
    static constexpr uint32_t kMaxArraySize = 65535;

    // Clears and fills the node. 0x80000001 for a name outside 1 to 23 characters, an array
    // size outside 1 to 65535, an unknown type or a text maximum above 1023; attributes that
    // fail their checks are dropped.
    int32_t setUp(const ParameterDefinition& definition);
    // Takes the node's areas from its collection's running counters; an area whose counter would
    // pass 32 bits stays unset and the answer is 0x80000002.
    int32_t place(LayoutCounters* counters);
    // The "PR" record at the node's record offset inside its collection's record range.
    int32_t writeRecord(uint8_t* recordRange, uint32_t rangeSize) const;

    const char* name() const { return m_name; }
    uint32_t arraySize() const { return m_arraySize; }
    uint32_t type() const { return m_type; }
    ValueForm form() const { return valueFormOf(m_type); }
    bool isBit() const { return m_type == kTypeBit; }
    bool isText() const { return m_type == kTypeString; }
    bool hasAttribute(uint8_t flag) const { return (m_attributeFlags & flag) != 0; }
    uint8_t attributeFlags() const { return m_attributeFlags; }
    uint32_t minimumWord() const { return m_minimum; }
    uint32_t maximumWord() const { return m_maximum; }
    uint32_t defaultWord() const { return m_default; }
    uint32_t stepWord() const { return m_step; }
    uint32_t nominalWord() const { return m_nominal; }
    // The maximum length of a text parameter (0 when it has none).
    uint32_t textMaximum() const { return isText() ? m_maximum : 0; }

    const AreaDescriptor& valueArea() const { return m_valueArea; }
    const AreaDescriptor& elementNumberArea() const { return m_elementNumberArea; }
    const AreaDescriptor& slotArea() const { return m_slotArea; }
    const AreaDescriptor& recordArea() const { return m_recordArea; }
    const AreaDescriptor& nodeNumberArea() const { return m_nodeNumberArea; }
    uint8_t bitBase() const { return m_bitBase; }
    // Value bytes of one element: 0 for a bit parameter.
    uint32_t elementSize() const { return m_valueArea.stride; }

    // Attribute answers (0x80000002 for a null out).
    int32_t getMinimum(KVariant* out) const;   // 0x80000002 for text, 0x80000005 when absent
    int32_t getMaximum(KVariant* out) const;   // 0x80000005 when absent; text: its maximum length
    // Text: 0x80000005 when the maximum is 0, 0x80000001 without pool, else the pool's text.
    int32_t getDefault(KVariant* out, const StringMemoryFactory* strings) const;
    int32_t getStep(KVariant* out) const;      // 0x80000002 for text, 0x80000005 when absent
    int32_t getNominal(KVariant* out, const StringMemoryFactory* strings) const;
    int32_t getUnitLength(uint32_t* out) const;  // 0x80000002 for text
    // At most unitLength bytes of the unit (up to its NUL) and a terminator, cut to the buffer;
    // no unit: 0 and the buffer untouched; no pool: 0x80000005; text or null buffer: 0x80000002.
    int32_t getUnit(char* buffer, uint32_t bufferSize, const StringMemoryFactory* strings) const;
    int32_t getScaling(int32_t* out) const;
    int32_t getKind(int32_t* out) const;
    int32_t getParameterInfo(ParameterInfo* out, const StringMemoryFactory* strings) const;

    // Number lookups. The node number is the sum handed down plus the node's own.
    uint32_t nodeNumber(uint32_t sum) const { return sum + m_nodeNumberArea.base; }
    // number relative to the enclosing element; its index goes to indexes[level].
    int32_t elementIndexFromNumber(uint32_t number, uint32_t level, uint32_t capacity, uint32_t* indexes) const;
    // 1 below, 0 inside, 2 above the node's range of element numbers / of its node number.
    int classifyElementNumber(uint32_t number) const;
    int classifyNodeNumber(uint32_t number) const;

private:
    int32_t textAttribute(KVariant* out, uint32_t offset, const StringMemoryFactory* strings) const;
    int32_t wordAttribute(KVariant* out, uint8_t flag, uint32_t word) const;

    char m_name[Image::kNameSize];
    uint32_t m_arraySize;
    uint32_t m_type;
    uint32_t m_minimum;
    uint32_t m_maximum;
    uint32_t m_default;
    uint32_t m_step;
    uint32_t m_nominal;
    uint32_t m_unit;
    uint32_t m_unitLength;
    int32_t m_scaling;
    int32_t m_kind;
    uint8_t m_attributeFlags;
    AreaDescriptor m_valueArea;
    AreaDescriptor m_elementNumberArea;
    AreaDescriptor m_slotArea;
    AreaDescriptor m_recordArea;
    AreaDescriptor m_nodeNumberArea;
    uint8_t m_bitBase;
};

} // namespace MMS
