/*
 * Fills, places and answers for one parameter record. setUp clears the node and copies the checked
 * definition into it; place then gives it its areas from the collection's counters, and
 * writeRecord, elementSize() and the number lookups depend on those areas. Attribute words are
 * kept in the parameter's own form, with m_attributeFlags telling which are present. A text
 * parameter's default and nominal words are offsets into the string pool, which the caller passes
 * in with each query.
 */
#include "mms/ParameterNode.h"

#include <cstring>
#include <type_traits>

#include "klib/KVariant.h"
#include "mms/ImageRecords.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/ParameterAttributeCheck.h"
#include "mms/ParameterDefinition.h"
#include "mms/ParameterForm.h"
#include "mms/ParameterInfo.h"
#include "mms/StringMemoryFactory.h"

namespace MMS {

// setUp also clears the node with memset, which needs the members to stay this plain.
static_assert(std::is_trivially_copyable_v<ParameterNode>, "parameter nodes are copied as plain bytes");

namespace {

constexpr uint64_t kCounterLimit = 0xFFFFFFFFull;

// Takes count units of a counter into an area; false (area left unset) when it would pass 32 bits.
bool takeArea(uint32_t* counter, uint64_t count, uint32_t stride, AreaDescriptor* area)
{
    // The sum is taken in 64 bits: a counter at 0xFFFFFFF0 accepts 0x0F more units but refuses
    // 0x10, and on refusal neither the counter nor the area changes.
    if (uint64_t{*counter} + count > kCounterLimit)
        return false;
    *area = AreaDescriptor{*counter, stride};
    *counter += static_cast<uint32_t>(count);
    return true;
}

} // namespace

int32_t ParameterNode::setUp(const ParameterDefinition& definition)
{
    // The zero fill terminates the name, which is copied without its NUL, and leaves the areas at
    // zero until place runs.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    const uint32_t nameLength = mmsTextLength(definition.name, Image::kNameSize);
    if (nameLength == 0 || nameLength >= Image::kNameSize)
        return kResultInternal;
    std::memcpy(m_name, definition.name, nameLength);
    if (definition.arraySize == 0 || definition.arraySize > kMaxArraySize || !isKnownType(definition.type))
        return kResultInternal;
    m_arraySize = definition.arraySize;
    m_type = definition.type;
    ParameterAttributeCheck::Accepted accepted;
    const int32_t result = ParameterAttributeCheck::check(definition, &accepted);
    if (isFailure(result))
        return result;
    m_minimum = accepted.minimum;
    m_maximum = accepted.maximum;
    m_default = accepted.defaultValue;
    m_step = accepted.step;
    m_nominal = accepted.nominal;
    // hasAttribute reads these flags; a word of 0 alone does not tell an absent attribute from one
    // whose value is zero.
    m_attributeFlags = accepted.flags;
    m_unit = definition.unitOffset;
    m_unitLength = definition.unitLength;
    m_scaling = definition.scaling;
    m_kind = definition.kind;
    return kResultOk;
}

int32_t ParameterNode::place(LayoutCounters* counters)
{
    bool placed = true;
    if (isBit()) {
        // With bit 6 pending and 11 elements, bits is 17: the node starts at bit 6 of the current
        // byte, the value counter advances by 2 and 1 bit carries over. The carried count stays
        // below 8, so it fits m_bitBase.
        const uint32_t bits = counters->bit + m_arraySize;
        m_bitBase = static_cast<uint8_t>(counters->bit);
        placed &= takeArea(&counters->value, bits / 8, 0, &m_valueArea);
        if (placed)
            counters->bit = bits % 8;
    } else {
        // A partly used byte is closed first: value 10 with bit 3 becomes value 11 with bit 0. At
        // the 32-bit limit the bit count stays set, and the test below then refuses the area.
        if (counters->bit != 0 && counters->value < kCounterLimit) {
            ++counters->value;
            counters->bit = 0;
        }
        const uint32_t size = elementSizeOf(m_type, textMaximum());
        placed &= counters->bit == 0 && takeArea(&counters->value, uint64_t{size} * m_arraySize, size, &m_valueArea);
    }
    // Joined with &= rather than &&, so a refused area does not keep the later counters from being
    // advanced.
    placed &= takeArea(&counters->slot, m_arraySize, 1, &m_slotArea);
    placed &= takeArea(&counters->elementNumber, m_arraySize, 1, &m_elementNumberArea);
    placed &= takeArea(&counters->record, Image::kParameterRecordSize, Image::kParameterRecordSize, &m_recordArea);
    placed &= takeArea(&counters->node, 1, 1, &m_nodeNumberArea);
    return placed ? kResultOk : kResultBadArgument;
}

int32_t ParameterNode::writeRecord(uint8_t* recordRange, uint32_t rangeSize) const
{
    if (recordRange == nullptr || m_recordArea.base > rangeSize ||
        rangeSize - m_recordArea.base < Image::kParameterRecordSize)
        return kResultBadArgument;
    // elementSize() is the stride set by place, so the node has to be placed before its record is
    // written.
    Image::buildParameterRecord(recordRange + m_recordArea.base, m_name, static_cast<uint16_t>(elementSize()),
                                static_cast<uint16_t>(m_arraySize), m_type);
    return kResultOk;
}

int32_t ParameterNode::wordAttribute(KVariant* out, uint8_t flag, uint32_t word) const
{
    if (out == nullptr)
        return kResultBadArgument;
    if (!hasAttribute(flag))
        return kResultAbsent;
    ParameterForm::wordToVariant(m_type, word, out);
    return kResultOk;
}

int32_t ParameterNode::textAttribute(KVariant* out, uint32_t offset, const StringMemoryFactory* strings) const
{
    // Callers have already checked out. The maximum bounds the read from the pool, so a text with
    // maximum 0 has nothing to answer.
    if (m_maximum == 0)
        return kResultAbsent;
    if (strings == nullptr)
        return kResultInternal;
    uint32_t available = 0;
    const char* text = strings->textAt(offset, m_maximum, &available);
    if (text == nullptr)
        return kResultAbsent;
    return isFailure(out->setString(text, available)) ? kResultNoMemory : kResultOk;
}

int32_t ParameterNode::getMinimum(KVariant* out) const
{
    if (out == nullptr || isText())
        return kResultBadArgument;
    return wordAttribute(out, ParameterAttributeCheck::kMinimum, m_minimum);
}

int32_t ParameterNode::getMaximum(KVariant* out) const
{
    // No text check here, unlike getMinimum: a text parameter's maximum is its length limit and
    // comes out as an unsigned number.
    return wordAttribute(out, ParameterAttributeCheck::kMaximum, m_maximum);
}

int32_t ParameterNode::getDefault(KVariant* out, const StringMemoryFactory* strings) const
{
    if (out == nullptr)
        return kResultBadArgument;
    if (!hasAttribute(ParameterAttributeCheck::kDefault))
        return kResultAbsent;
    if (isText())
        return textAttribute(out, m_default, strings);
    return wordAttribute(out, ParameterAttributeCheck::kDefault, m_default);
}

int32_t ParameterNode::getStep(KVariant* out) const
{
    if (out == nullptr || isText())
        return kResultBadArgument;
    return wordAttribute(out, ParameterAttributeCheck::kStep, m_step);
}

int32_t ParameterNode::getNominal(KVariant* out, const StringMemoryFactory* strings) const
{
    if (out == nullptr)
        return kResultBadArgument;
    if (!hasAttribute(ParameterAttributeCheck::kNominal))
        return kResultAbsent;
    if (isText())
        return textAttribute(out, m_nominal, strings);
    return wordAttribute(out, ParameterAttributeCheck::kNominal, m_nominal);
}

int32_t ParameterNode::getUnitLength(uint32_t* out) const
{
    if (out == nullptr || isText())
        return kResultBadArgument;
    *out = m_unitLength;
    return kResultOk;
}

int32_t ParameterNode::getUnit(char* buffer, uint32_t bufferSize, const StringMemoryFactory* strings) const
{
    if (buffer == nullptr || bufferSize == 0 || isText())
        return kResultBadArgument;
    if (m_unitLength == 0)
        return kResultOk;
    if (strings == nullptr)
        return kResultAbsent;
    uint32_t available = 0;
    const char* text = strings->textAt(m_unit, m_unitLength, &available);
    if (text == nullptr)
        return kResultAbsent;
    // The text is cut at its NUL and then to the buffer: "rpm" in a 3-byte buffer gives "rp" and
    // the terminator.
    uint32_t length = mmsTextLength(text, available);
    if (length > bufferSize - 1)
        length = bufferSize - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return kResultOk;
}

int32_t ParameterNode::getScaling(int32_t* out) const
{
    if (out == nullptr)
        return kResultBadArgument;
    *out = m_scaling;
    return kResultOk;
}

int32_t ParameterNode::getKind(int32_t* out) const
{
    if (out == nullptr)
        return kResultBadArgument;
    *out = m_kind;
    return kResultOk;
}

int32_t ParameterNode::getParameterInfo(ParameterInfo* out, const StringMemoryFactory* strings) const
{
    if (out == nullptr)
        return kResultBadArgument;
    *out = ParameterInfo{};
    out->type = m_type;
    // Absent attributes stay empty values; their answers are not failures of the query.
    if (!isText()) {
        getMinimum(&out->minimum);
        getStep(&out->step);
        out->unitLength = m_unitLength;
        // The unit field has 4 bytes, so at most 3 characters and the terminator fit; for a longer
        // unit only unitLength is filled in, and getUnit with a larger buffer gives the text.
        if (m_unitLength >= 1 && m_unitLength <= 3)
            getUnit(out->unit, sizeof(out->unit), strings);
    }
    getMaximum(&out->maximum);
    getDefault(&out->defaultValue, strings);
    getNominal(&out->nominal, strings);
    out->scaling = m_scaling;
    out->kind = m_kind;
    return kResultOk;
}

int32_t ParameterNode::elementIndexFromNumber(uint32_t number, uint32_t level, uint32_t capacity,
                                              uint32_t* indexes) const
{
    // Testing number against the base first keeps the subtraction from wrapping: base 20 and 5
    // elements turn 23 into index 3 and refuse 25.
    if (indexes == nullptr || number < m_elementNumberArea.base || number - m_elementNumberArea.base >= m_arraySize ||
        capacity < level + 1)
        return kResultBadArgument;
    indexes[level] = number - m_elementNumberArea.base;
    return kResultOk;
}

// With base 20 and 5 elements, 19 gives 1, 24 gives 0 and 25 gives 2.
int ParameterNode::classifyElementNumber(uint32_t number) const
{
    if (number < m_elementNumberArea.base)
        return 1;
    return number - m_elementNumberArea.base < m_arraySize ? 0 : 2;
}

int ParameterNode::classifyNodeNumber(uint32_t number) const
{
    if (number < m_nodeNumberArea.base)
        return 1;
    return number == m_nodeNumberArea.base ? 0 : 2;
}

} // namespace MMS
