/*
 * Steps through the root entries of a field image and finds one by name. The reader keeps a
 * position that each successful step moves past one entry and its root image; damage ends the walk
 * for good.
 */
#include "mms/FieldImageReader.h"

#include <cstring>

#include "mms/ImageBytes.h"
#include "mms/MmsResult.h"

namespace MMS {
namespace Image {

FieldImageReader::FieldImageReader(const uint8_t* image, uint32_t length, uint8_t byteOrder)
    : m_image(image), m_length(image != nullptr ? length : 0), m_byteOrder(byteOrder)
{
    if (m_image != nullptr && parseFieldImageHeader(m_image, m_length, &m_header) == kResultOk) {
        m_hasHeader = true;
        m_position = kFieldHeaderSize;
        // An order given by the caller wins over the header's.
        if (m_byteOrder == kOrderFromHeader)
            m_byteOrder = m_header.byteOrder;
    }
    if (m_byteOrder == kOrderFromHeader)
        m_byteOrder = kHostOrder;
}

int32_t FieldImageReader::next(RootEntry* entry, uint32_t* entryPosition, const uint8_t** rootImage)
{
    if (entry == nullptr)
        return kResultBadArgument;
    if (m_position >= m_length)
        return kResultNotFound;
    const uint32_t remaining = m_length - m_position;
    // An entry whose image would pass the end counts as the end. Moving the position there makes
    // later calls report the same.
    if (isFailure(parseRootEntry(m_image + m_position, remaining, m_byteOrder, entry)) ||
        entry->imageSize > remaining - kRootEntrySize) {
        m_position = m_length;
        return kResultNotFound;
    }
    if (entryPosition != nullptr)
        *entryPosition = m_position;
    if (rootImage != nullptr)
        *rootImage = m_image + m_position + kRootEntrySize;
    m_position += kRootEntrySize + entry->imageSize;
    return kResultOk;
}

int32_t findRootEntry(const uint8_t* image, uint32_t length, uint32_t maxEntries, const char* rootName,
                      uint8_t byteOrder, bool* found, uint32_t* position, RootEntry* entry)
{
    if (image == nullptr || rootName == nullptr || found == nullptr || position == nullptr || entry == nullptr)
        return kResultBadArgument;
    *found = false;
    uint8_t wanted[kNameSize];
    // Cut and NUL-filled like a stored name, so all 24 bytes can be compared.
    storeName(wanted, kNameSize, rootName);
    FieldImageReader reader(image, length, byteOrder);
    for (uint32_t looked = 0; maxEntries == 0 || looked < maxEntries; ++looked) {
        uint32_t at = 0;
        const int32_t result = reader.next(entry, &at, nullptr);
        // Running out of entries returns the reader's code, whereas reaching maxEntries returns
        // success with found false. Callers must check both.
        if (isFailure(result))
            return result;
        if (std::memcmp(entry->rootName, wanted, kNameSize) == 0) {
            *found = true;
            *position = at;
            return kResultOk;
        }
    }
    return kResultOk;
}

} // namespace Image
} // namespace MMS
