#pragma once

#include <cstdint>

#include "mms/ImageLayout.h"

// The 32-byte "MDR" record in front of each root image of a field image.
namespace MMS {
namespace Image {

struct RootEntry
{
    char rootName[kNameSize];
    uint32_t imageSize;
};

// Tag, length 32, name and size zero.
void initRootEntry(uint8_t* entry);
void setRootEntryName(uint8_t* entry, const char* rootName);
// The image size in the order of the code (0 host, 1 little, 2 big); 0x80000002 for another.
int32_t setRootEntryImageSize(uint8_t* entry, uint32_t imageSize, uint8_t byteOrder);
// Tag "MDR", length byte exactly 32 (a shorter step could loop for ever), at least 32 bytes;
// the size is read in the given order. 0x80000002 otherwise.
int32_t parseRootEntry(const uint8_t* data, uint32_t length, uint8_t byteOrder, RootEntry* out);

} // namespace Image
} // namespace MMS
