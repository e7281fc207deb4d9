#pragma once

#include <cstdint>

#include "mms/ImageLayout.h"

// The 48-byte "MDF" header of a field image, handled as raw bytes.
namespace MMS {
namespace Image {

struct FieldImageHeader
{
    char fieldName[kNameSize];
    char version[kVersionSize];
    uint32_t rootCount;
    uint8_t byteOrder;  // reader code: 0 when the image is in the host's order
};

// Tag, length 48, the host's order tag, everything else zero.
void initFieldImageHeader(uint8_t* header);
// At most 23 / 11 characters, NUL-filled.
void setFieldImageName(uint8_t* header, const char* name);
void setFieldImageVersion(uint8_t* header, const char* version);
// The order tag of the code (0 host, 1 little, 2 big) and the root count in that order.
// 0x80000002 for another code.
int32_t setFieldImageByteOrder(uint8_t* header, uint8_t byteOrder, uint32_t rootCount);
// Tag "MDF", length byte 48, order tag, at least 48 bytes; else 0x80000002.
int32_t parseFieldImageHeader(const uint8_t* data, uint32_t length, FieldImageHeader* out);

} // namespace Image
} // namespace MMS
