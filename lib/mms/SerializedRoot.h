#pragma once

#include <cstdint>

#include "mms/ImageRecords.h"

namespace MMS {

// One root inside a stored field image or root image, found by name and checked before use:
// the header, the sizes against the bytes at hand and the whole record tree. Records stay in
// the image's byte order; values are taken as they stand.
class SerializedRoot {
public:
    // A field image ("MDF" header) is searched for the root entry of rootName (24 characters
    // compared; null takes the first entry); any other buffer is one root image, taken for any
    // name. 0x80000007 when no entry has the name, 0x80000002 for a missing or malformed image.
    int32_t open(uint8_t* image, uint32_t size, const char* rootName);

    uint8_t* image() const { return m_image; }
    const uint8_t* records() const { return m_records; }
    uint32_t recordTreeSize() const { return m_recordTreeSize; }
    uint8_t* data() const { return m_data; }
    uint32_t dataSize() const { return m_dataSize; }
    bool swapped() const { return m_swapped; }
    const Image::CollectionRecord& top() const { return m_top; }

private:
    int32_t findRootImage(uint8_t* image, uint32_t size, const char* rootName);

    uint8_t* m_image = nullptr;
    uint32_t m_imageSize = 0;
    const uint8_t* m_records = nullptr;
    uint32_t m_recordTreeSize = 0;
    uint8_t* m_data = nullptr;
    uint32_t m_dataSize = 0;
    bool m_swapped = false;
    Image::CollectionRecord m_top {};
};

} // namespace MMS
