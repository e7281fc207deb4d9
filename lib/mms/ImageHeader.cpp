/*
 * Translates the fixed 88-byte root image header between its stored bytes and the ImageHeader
 * struct. Both directions settle the byte order first, since it decides whether the two size
 * numbers are swapped; the texts are stored alike in either order.
 */
#include "mms/ImageHeader.h"

#include <cstring>

#include "mms/ByteOrderCode.h"
#include "mms/ImageBytes.h"
#include "mms/MmsResult.h"

namespace MMS {
namespace Image {

int32_t parseImageHeader(const uint8_t* image, uint32_t length, ImageHeader* out)
{
    // The length is tested before any byte is read, as all later reads lie within these 88 bytes.
    // Nothing is stored in out until every check has passed.
    if (image == nullptr || out == nullptr || length < kHeaderSize)
        return kResultBadArgument;
    if (std::memcmp(image, "MMS", 3) != 0 || image[kHeaderLengthAt] != kHeaderSize)
        return kResultBadArgument;
    uint8_t order = 0;
    if (isFailure(byteOrderFromTag(image + kHeaderOrderAt, &order)))
        return kResultBadArgument;
    const bool swapped = order != kHostOrder;
    loadName(out->rootName, image + kHeaderNameAt, kNameSize);
    loadName(out->version, image + kHeaderVersionAt, kVersionSize);
    loadName(out->definitionId, image + kHeaderIdAt, kDefinitionIdSize);
    out->recordTreeSize = loadUInt32(image + kHeaderRecordSizeAt, swapped);
    out->dataSize = loadUInt32(image + kHeaderDataSizeAt, swapped);
    out->byteOrder = order;
    return kResultOk;
}

void encodeImageHeader(uint8_t* out, const ImageHeader& header, uint8_t byteOrder)
{
    const uint8_t concrete = concreteByteOrder(byteOrder);
    const bool swapped = concrete != hostByteOrder();
    std::memset(out, 0, kHeaderSize);
    std::memcpy(out, "MMS", 3);
    out[kHeaderLengthAt] = kHeaderSize;
    std::memcpy(out + kHeaderOrderAt, byteOrderTag(concrete), kOrderTagSize);
    storeName(out + kHeaderNameAt, kNameSize, header.rootName);
    storeName(out + kHeaderVersionAt, kVersionSize, header.version);
    // Only the 32 digest characters are copied; the last 4 of the 36 bytes stay zero from the
    // memset, which ends the text.
    std::memcpy(out + kHeaderIdAt, header.definitionId, kDigestLength);
    storeUInt32(out + kHeaderRecordSizeAt, header.recordTreeSize, swapped);
    storeUInt32(out + kHeaderDataSizeAt, header.dataSize, swapped);
}

} // namespace Image
} // namespace MMS
