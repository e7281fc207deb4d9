#pragma once

#include <cstdint>

#include "mms/ImageLayout.h"

// Building and reading the records of a record tree. Readers bound every access by the area
// size they are given; swapped = the records stand in the other byte order than the host's.
namespace MMS {
namespace Image {

struct CollectionRecord
{
    char name[kNameSize];
    uint32_t parameterAreaSize;
    uint32_t childAreaSize;
    uint32_t dataOffset;
    uint32_t elementSize;
    uint32_t arraySize;

    uint64_t subtreeSize() const { return uint64_t{kCollectionRecordSize} + parameterAreaSize + childAreaSize; }
};

struct ParameterRecord
{
    char name[kNameSize];
    uint8_t valueClass;
    uint16_t elementSize;
    uint16_t arraySize;

    bool isBit() const { return valueClass == kClassUnsigned && elementSize == 0; }
};

// Host-order records; the value class follows the type code (0 for an unknown code).
void buildCollectionRecord(uint8_t* out, const char* name, uint32_t parameterAreaSize, uint32_t childAreaSize,
                           uint32_t dataOffset, uint32_t elementSize, uint32_t arraySize);
void buildParameterRecord(uint8_t* out, const char* name, uint16_t elementSize, uint16_t arraySize, uint32_t type);

// Whether the record's value class is the one of the type code.
bool valueClassMatches(const ParameterRecord& record, uint32_t type);

// The record starting at offset, or null when its tag, its length byte or its size does not
// fit the area.
const uint8_t* collectionRecordAt(const uint8_t* area, uint32_t areaSize, uint32_t offset);
const uint8_t* parameterRecordAt(const uint8_t* area, uint32_t areaSize, uint32_t offset);

// Host-order copies. 0x80000002 for a missing argument, a wrong tag or length byte, or fewer
// bytes than a record.
int32_t readCollectionRecord(const uint8_t* record, uint32_t available, bool swapped, CollectionRecord* out);
int32_t readParameterRecord(const uint8_t* record, uint32_t available, bool swapped, ParameterRecord* out);

// Size of the collection subtree at offset; 0x80000002 when it does not fit the area.
int32_t collectionSubtreeSize(const uint8_t* area, uint32_t areaSize, uint32_t offset, bool swapped, uint32_t* size);
// Whether the collection record at offset bears the name (24 bytes compared).
bool collectionNameEquals(const uint8_t* area, uint32_t areaSize, uint32_t offset, const char* name);
// Whether two collection subtrees are equal byte for byte behind their "COL" records.
bool subtreeBodiesEqual(const uint8_t* first, uint32_t firstSize, const uint8_t* second, uint32_t secondSize);
// Copies the host-order subtree at offset for an export: data offset 0 and, for one element,
// array size 1; the rest unchanged. 0x80000002 when it does not fit.
int32_t copySubtreeForExport(uint8_t* out, uint32_t outSize, const uint8_t* area, uint32_t areaSize, uint32_t offset,
                             bool singleElement, uint32_t* written);

} // namespace Image
} // namespace MMS
