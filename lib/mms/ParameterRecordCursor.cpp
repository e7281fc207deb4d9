/*
 * Works out where each parameter's values lie from the records alone. A successful next reads one
 * record, answers its place and advances the byte and bit counters, so an entry depends on all
 * records before it; a failed read moves nothing.
 */
#include "mms/ParameterRecordCursor.h"

#include "mms/MmsResult.h"

namespace MMS {
namespace Image {

ParameterRecordCursor::ParameterRecordCursor(const uint8_t* area, uint32_t areaSize, bool swapped)
    : m_area(area), m_areaSize(areaSize), m_swapped(swapped)
{
}

int32_t ParameterRecordCursor::next(Entry* entry)
{
    if (entry == nullptr)
        return kResultBadArgument;
    if (m_position >= m_areaSize)
        return kResultNotFound;
    const uint8_t* at = parameterRecordAt(m_area, m_areaSize, m_position);
    if (at == nullptr || isFailure(readParameterRecord(at, m_areaSize - m_position, m_swapped, &entry->record)))
        return kResultBadArgument;
    m_position += kParameterRecordSize;
    const ParameterRecord& record = entry->record;
    if (record.isBit()) {
        // With m_valueCounter 0, m_bitCounter 6 and 11 elements, bits is 17: valueEnd is 3, the
        // byte counter moves to 2 and 1 bit carries over.
        const uint64_t bits = uint64_t{m_bitCounter} + record.arraySize;
        entry->valueOffset = m_valueCounter;
        entry->bitBase = static_cast<uint8_t>(m_bitCounter);
        entry->valueEnd = m_valueCounter + (bits + 7) / 8;
        m_valueCounter += bits / 8;
        m_bitCounter = static_cast<uint32_t>(bits % 8);
        return kResultOk;
    }
    if (m_bitCounter != 0) {
        ++m_valueCounter;
        m_bitCounter = 0;
    }
    entry->valueOffset = m_valueCounter;
    entry->bitBase = 0;
    m_valueCounter += uint64_t{record.elementSize} * record.arraySize;
    entry->valueEnd = m_valueCounter;
    return kResultOk;
}

} // namespace Image
} // namespace MMS
