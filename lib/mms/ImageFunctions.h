#pragma once

#include <cstdint>

class KVariant;
class KVariantArray;

// Reading and writing parameter values inside a stored field image or root image, without a
// live field. rootName selects the root of a field image (null: the first); a single root
// image is taken for any name. Write modes: 0 by type, 1 every byte the value's low byte,
// 2 every byte 0xFF for a non-zero value and 0x00 for zero (a bit: set or cleared); a
// collection element takes modes 1 and 2 only. Values are read and written in host byte order.

int32_t mmsImageGetValue(const void* image, uint32_t size, const char* rootName, const uint32_t* ids,
    const uint32_t* indexes, uint32_t depth, KVariant* value);
int32_t mmsImageSetValue(void* image, uint32_t size, const char* rootName, const uint32_t* ids, const uint32_t* indexes,
    uint32_t depth, const KVariant* value, uint8_t mode);
int32_t mmsImageSetValueByPath(void* image, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount, const KVariant* value, uint8_t mode);

// Every element of the index ranges in odometer order (last level fastest). An element that
// cannot be located, read or written is skipped and the first such error is answered at the
// end; an array that cannot give or take a value stops the walk with 0x80000008.
int32_t mmsImageGetArray(const void* image, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t levels, KVariantArray* values);
// With sameValue every element takes the array's first value.
int32_t mmsImageSetArray(void* image, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t levels, const KVariantArray* values,
    bool sameValue, uint8_t mode);
int32_t mmsImageSetArrayByIds(void* image, uint32_t size, const char* rootName, const uint32_t* ids,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t levels, const KVariantArray* values,
    bool sameValue, uint8_t mode);

// Copies the header of a root image (as many bytes as its length byte says, at most 88, and no
// more than the image has) into the 88-byte output in host order, and reports the image's
// order: 0 the host's, 1 little-endian on a big-endian host, 2 big-endian on a little-endian
// host. 0x80000002 for a missing argument, a length of 3 or less, no "MMS" tag or another
// order tag.
int32_t mmsImageGetDefinitionId(uint8_t* header, uint8_t* byteOrder, const void* image, uint32_t length);
