/*
 * Locates one root image in a buffer and sets up pointers to its record tree and data, without
 * copying either. The search for the image comes first, then the size check against the header,
 * then the check of the record tree, and only then is the top record read.
 */
#include "mms/SerializedRoot.h"

#include <cstring>

#include "mms/FieldImageReader.h"
#include "mms/ImageBytes.h"
#include "mms/ImageHeader.h"
#include "mms/MmsResult.h"
#include "mms/RecordTreeChecker.h"

namespace MMS {

using namespace Image;

int32_t SerializedRoot::findRootImage(uint8_t* image, uint32_t size, const char* rootName)
{
    FieldImageReader reader(image, size, kOrderFromHeader);
    if (!reader.hasHeader()) {
        m_image = image;
        m_imageSize = size;
        return kResultOk;
    }
    uint8_t wanted[kNameSize];
    // The name is brought into the stored fixed-size form first, because the comparison below
    // covers all kNameSize bytes and not just the text.
    storeName(wanted, kNameSize, rootName);
    RootEntry entry;
    uint32_t position = 0;
    const uint8_t* rootImage = nullptr;
    int32_t result;
    while ((result = reader.next(&entry, &position, &rootImage)) == kResultOk) {
        if (rootName == nullptr || std::memcmp(entry.rootName, wanted, kNameSize) == 0) {
            m_image = const_cast<uint8_t*>(rootImage);
            m_imageSize = entry.imageSize;
            return kResultOk;
        }
    }
    return result;
}

int32_t SerializedRoot::open(uint8_t* image, uint32_t size, const char* rootName)
{
    *this = SerializedRoot();
    // The reset above keeps nothing of an earlier image. A failure further down can leave some
    // fields set, so the accessors count only after a success.
    if (image == nullptr || size == 0)
        return kResultBadArgument;
    int32_t result = findRootImage(image, size, rootName);
    if (isFailure(result))
        return result;
    ImageHeader header;
    if (isFailure(parseImageHeader(m_image, m_imageSize, &header)) || header.totalSize() > m_imageSize)
        return kResultBadArgument;
    m_swapped = header.byteOrder != kHostOrder;
    m_records = m_image + kHeaderSize;
    m_recordTreeSize = header.recordTreeSize;
    // The data follows the record tree directly: with a tree of 200 bytes it starts at kHeaderSize
    // + 200.
    m_data = m_image + kHeaderSize + header.recordTreeSize;
    m_dataSize = header.dataSize;
    result = RecordTreeChecker::check(m_records, m_recordTreeSize, m_swapped, m_dataSize);
    if (isFailure(result))
        return kResultBadArgument;
    return readCollectionRecord(m_records, m_recordTreeSize, m_swapped, &m_top);
}

} // namespace MMS
