#pragma once

#include <cstdint>

#include "mms/FieldImageHeader.h"
#include "mms/RootEntryRecord.h"

namespace MMS {
namespace Image {

// Walks the root entries of an untrusted field image, with or without "MDF" header. Every
// entry handed out is a whole "MDR" record whose root image lies inside the data.
class FieldImageReader
{
public:
    // byteOrder: the entries' order (0 host, 1 little, 2 big), or 0xFF for the one the header
    // names (the host's when there is no header).
    FieldImageReader(const uint8_t* image, uint32_t length, uint8_t byteOrder);

    bool hasHeader() const { return m_hasHeader; }
    const FieldImageHeader& header() const { return m_header; }

    // The next entry, the position of its record and of its root image. 0x80000007 behind the
    // last entry, for a truncated entry and for an image that runs past the end.
    int32_t next(RootEntry* entry, uint32_t* entryPosition, const uint8_t** rootImage);

private:
    const uint8_t* m_image;
    uint32_t m_length;
    uint8_t m_byteOrder;
    bool m_hasHeader = false;
    FieldImageHeader m_header{};
    uint32_t m_position = 0;
};

// Looks for the entry of rootName (24 bytes compared) among at most maxEntries entries
// (0 = no limit). found tells whether it was there; reaching the limit is no error.
int32_t findRootEntry(const uint8_t* image, uint32_t length, uint32_t maxEntries, const char* rootName,
                      uint8_t byteOrder, bool* found, uint32_t* position, RootEntry* entry);

} // namespace Image
} // namespace MMS
