/*
 * Builds and reads the fixed header in front of a field image, going through byte offsets so that
 * neither alignment nor host byte order matters. Initialising clears the whole header and so has
 * to come before names, version or count are set.
 */
#include "mms/FieldImageHeader.h"

#include <cstring>

#include "mms/ByteOrderCode.h"
#include "mms/ImageBytes.h"
#include "mms/MmsResult.h"

namespace MMS {
namespace Image {

void initFieldImageHeader(uint8_t* header)
{
    std::memset(header, 0, kFieldHeaderSize);
    std::memcpy(header, "MDF", 3);
    header[kFieldHeaderLengthAt] = kFieldHeaderSize;
    std::memcpy(header + kFieldHeaderOrderAt, byteOrderTag(hostByteOrder()), kOrderTagSize);
}

void setFieldImageName(uint8_t* header, const char* name)
{
    storeName(header + kFieldHeaderNameAt, kNameSize, name);
}

void setFieldImageVersion(uint8_t* header, const char* version)
{
    storeName(header + kFieldHeaderVersionAt, kVersionSize, version);
}

int32_t setFieldImageByteOrder(uint8_t* header, uint8_t byteOrder, uint32_t rootCount)
{
    const uint8_t order = concreteByteOrder(byteOrder);
    // Checked before the first write, so a refused code leaves the header untouched.
    if (header == nullptr || order == 0)
        return kResultBadArgument;
    std::memcpy(header + kFieldHeaderOrderAt, byteOrderTag(order), kOrderTagSize);
    // On a little-endian host, code 2 stores a count of 3 swapped, as 00 00 00 03.
    storeUInt32(header + kFieldHeaderCountAt, rootCount, order != hostByteOrder());
    return kResultOk;
}

int32_t parseFieldImageHeader(const uint8_t* data, uint32_t length, FieldImageHeader* out)
{
    if (data == nullptr || out == nullptr || length < kFieldHeaderSize)
        return kResultBadArgument;
    if (std::memcmp(data, "MDF", 3) != 0 || data[kFieldHeaderLengthAt] != kFieldHeaderSize)
        return kResultBadArgument;
    uint8_t order = 0;
    if (isFailure(byteOrderFromTag(data + kFieldHeaderOrderAt, &order)))
        return kResultBadArgument;
    loadName(out->fieldName, data + kFieldHeaderNameAt, kNameSize);
    loadName(out->version, data + kFieldHeaderVersionAt, kVersionSize);
    // The parsed order is 0 for the host's own, so it is compared with kHostOrder and not with the
    // concrete code used when writing.
    out->rootCount = loadUInt32(data + kFieldHeaderCountAt, order != kHostOrder);
    out->byteOrder = order;
    return kResultOk;
}

} // namespace Image
} // namespace MMS
