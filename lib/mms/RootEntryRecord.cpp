/*
 * Fills in and reads back the fixed-size record that stands before a root image. A writer must
 * call initRootEntry first, because it clears the whole record and so would erase a name or size
 * stored earlier. parseRootEntry then accepts a record just when it carries the tag and length
 * byte written there.
 */
#include "mms/RootEntryRecord.h"

#include <cstring>

#include "mms/ByteOrderCode.h"
#include "mms/ImageBytes.h"
#include "mms/MmsResult.h"

namespace MMS {
namespace Image {

void initRootEntry(uint8_t* entry)
{
    std::memset(entry, 0, kRootEntrySize);
    std::memcpy(entry, "MDR", 3);
    entry[kRootEntryLengthAt] = kRootEntrySize;
}

void setRootEntryName(uint8_t* entry, const char* rootName)
{
    storeName(entry + kRootEntryNameAt, kNameSize, rootName);
}

int32_t setRootEntryImageSize(uint8_t* entry, uint32_t imageSize, uint8_t byteOrder)
{
    const uint8_t order = concreteByteOrder(byteOrder);
    if (entry == nullptr || order == 0)
        return kResultBadArgument;
    // The requested order is resolved before the comparison, so code 0 and the code of the host's
    // own order both store the size unswapped.
    storeUInt32(entry + kRootEntryImageSizeAt, imageSize, order != hostByteOrder());
    return kResultOk;
}

int32_t parseRootEntry(const uint8_t* data, uint32_t length, uint8_t byteOrder, RootEntry* out)
{
    // The length is tested before any byte is read, so a record cut off at 31 bytes is refused
    // without reading past its end.
    if (data == nullptr || out == nullptr || length < kRootEntrySize || concreteByteOrder(byteOrder) == 0)
        return kResultBadArgument;
    if (std::memcmp(data, "MDR", 3) != 0 || data[kRootEntryLengthAt] != kRootEntrySize)
        return kResultBadArgument;
    loadName(out->rootName, data + kRootEntryNameAt, kNameSize);
    out->imageSize = loadUInt32(data + kRootEntryImageSizeAt, differsFromHost(byteOrder));
    return kResultOk;
}

} // namespace Image
} // namespace MMS
