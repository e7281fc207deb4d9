#pragma once

#include <cstdint>

#include "mms/ImageLayout.h"

namespace MMS {
namespace Image {

// The 88-byte "MMS" header of a root image, in host terms.
struct ImageHeader
{
    char rootName[kNameSize];
    char version[kVersionSize];
    char definitionId[kDefinitionIdSize];
    uint32_t recordTreeSize;
    uint32_t dataSize;
    // The image's order as readers report it: 0 when it is the host's.
    uint8_t byteOrder;

    uint64_t totalSize() const { return uint64_t{kHeaderSize} + recordTreeSize + dataSize; }
};

// Reads a header: tag "MMS", header length 88, tag "BIG" or "LIT", at least 88 bytes.
// 0x80000002 otherwise. The sizes are not checked against the length here.
int32_t parseImageHeader(const uint8_t* image, uint32_t length, ImageHeader* out);
// Writes the 88 header bytes in the given order (0 = host); the tag names that order.
void encodeImageHeader(uint8_t* out, const ImageHeader& header, uint8_t byteOrder);

} // namespace Image
} // namespace MMS
