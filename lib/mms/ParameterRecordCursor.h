#pragma once

#include <cstdint>

#include "mms/ImageRecords.h"

namespace MMS {
namespace Image {

// Walks the "PR" records of one collection and places their values inside one collection
// element as the tree layout does: bit parameters packed into bits, any other parameter on the
// next whole byte.
class ParameterRecordCursor
{
public:
    struct Entry
    {
        ParameterRecord record;
        uint64_t valueOffset;  // byte of element 0 within the collection element
        uint8_t bitBase;       // bit parameters: bit of element 0 in that byte, from the least significant
        uint64_t valueEnd;     // first byte behind the parameter's values
    };

    ParameterRecordCursor(const uint8_t* area, uint32_t areaSize, bool swapped);

    // 0 with the next entry; 0x80000007 behind the last; 0x80000002 for a malformed record.
    int32_t next(Entry* entry);
    // Value bytes the parameters walked so far take, a partly used byte counted whole.
    uint64_t valueBytes() const { return m_valueCounter + (m_bitCounter != 0 ? 1 : 0); }

private:
    const uint8_t* m_area;
    uint32_t m_areaSize;
    bool m_swapped;
    uint32_t m_position = 0;
    uint64_t m_valueCounter = 0;
    uint32_t m_bitCounter = 0;
};

} // namespace Image
} // namespace MMS
