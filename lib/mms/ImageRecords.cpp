/*
 * Builds, reads and compares the fixed-size records of a record tree held in a flat byte area. The
 * two lookup functions check bounds, tag and length byte, and the readers pass through them before
 * loading a field. The subtree functions build on those readers, so a copy or comparison starts
 * only once the subtree is known to fit its area. Only the top record's sizes are checked this
 * way; nested records are handled as plain bytes.
 */
#include "mms/ImageRecords.h"

#include <cstring>

#include "mms/ImageBytes.h"
#include "mms/MmsResult.h"
#include "mms/ParameterType.h"

namespace MMS {
namespace Image {

namespace {

// Subtracting after the first test avoids the 32-bit wrap that offset + size could suffer. With an
// area of 100, offset 90 and size 20 fail because only 10 bytes remain.
bool fits(uint32_t areaSize, uint32_t offset, uint32_t size)
{
    return offset <= areaSize && size <= areaSize - offset;
}

} // namespace

void buildCollectionRecord(uint8_t* out, const char* name, uint32_t parameterAreaSize, uint32_t childAreaSize,
                           uint32_t dataOffset, uint32_t elementSize, uint32_t arraySize)
{
    // Clearing comes first so that bytes no later store sets are zero; subtreeBodiesEqual compares
    // nested records byte for byte.
    std::memset(out, 0, kCollectionRecordSize);
    std::memcpy(out, "COL", 3);
    out[kCollectionLengthAt] = kCollectionRecordSize;
    storeName(out + kCollectionNameAt, kNameSize, name);
    storeUInt32(out + kCollectionParameterAreaAt, parameterAreaSize, false);
    storeUInt32(out + kCollectionChildAreaAt, childAreaSize, false);
    storeUInt32(out + kCollectionDataOffsetAt, dataOffset, false);
    storeUInt32(out + kCollectionElementSizeAt, elementSize, false);
    storeUInt32(out + kCollectionArraySizeAt, arraySize, false);
}

void buildParameterRecord(uint8_t* out, const char* name, uint16_t elementSize, uint16_t arraySize, uint32_t type)
{
    std::memset(out, 0, kParameterRecordSize);
    std::memcpy(out, "PR", 2);
    out[kParameterLengthAt] = kParameterRecordSize;
    out[kParameterClassAt] = valueClassOf(type);
    storeUInt16(out + kParameterElementSizeAt, elementSize, false);
    storeUInt16(out + kParameterArraySizeAt, arraySize, false);
    storeName(out + kParameterNameAt, kNameSize, name);
}

bool valueClassMatches(const ParameterRecord& record, uint32_t type)
{
    // An unknown code has class 0, so without the first test it would match a record whose class
    // byte is 0.
    return isKnownType(type) && record.valueClass == valueClassOf(type);
}

const uint8_t* collectionRecordAt(const uint8_t* area, uint32_t areaSize, uint32_t offset)
{
    if (area == nullptr || !fits(areaSize, offset, kCollectionRecordSize))
        return nullptr;
    const uint8_t* record = area + offset;
    if (std::memcmp(record, "COL", 3) != 0 || record[kCollectionLengthAt] != kCollectionRecordSize)
        return nullptr;
    return record;
}

const uint8_t* parameterRecordAt(const uint8_t* area, uint32_t areaSize, uint32_t offset)
{
    if (area == nullptr || !fits(areaSize, offset, kParameterRecordSize))
        return nullptr;
    const uint8_t* record = area + offset;
    if (std::memcmp(record, "PR", 2) != 0 || record[kParameterLengthAt] != kParameterRecordSize)
        return nullptr;
    return record;
}

int32_t readCollectionRecord(const uint8_t* record, uint32_t available, bool swapped, CollectionRecord* out)
{
    // The record is treated as an area of its own at offset 0, so one check covers a null pointer,
    // too few bytes and a wrong tag.
    if (out == nullptr || collectionRecordAt(record, available, 0) == nullptr)
        return kResultBadArgument;
    loadName(out->name, record + kCollectionNameAt, kNameSize);
    out->parameterAreaSize = loadUInt32(record + kCollectionParameterAreaAt, swapped);
    out->childAreaSize = loadUInt32(record + kCollectionChildAreaAt, swapped);
    out->dataOffset = loadUInt32(record + kCollectionDataOffsetAt, swapped);
    out->elementSize = loadUInt32(record + kCollectionElementSizeAt, swapped);
    out->arraySize = loadUInt32(record + kCollectionArraySizeAt, swapped);
    return kResultOk;
}

int32_t readParameterRecord(const uint8_t* record, uint32_t available, bool swapped, ParameterRecord* out)
{
    if (out == nullptr || parameterRecordAt(record, available, 0) == nullptr)
        return kResultBadArgument;
    loadName(out->name, record + kParameterNameAt, kNameSize);
    out->valueClass = record[kParameterClassAt];
    out->elementSize = loadUInt16(record + kParameterElementSizeAt, swapped);
    out->arraySize = loadUInt16(record + kParameterArraySizeAt, swapped);
    return kResultOk;
}

int32_t collectionSubtreeSize(const uint8_t* area, uint32_t areaSize, uint32_t offset, bool swapped, uint32_t* size)
{
    if (size == nullptr)
        return kResultBadArgument;
    *size = 0;
    const uint8_t* at = collectionRecordAt(area, areaSize, offset);
    CollectionRecord record;
    // The null test must run first: a record found proves offset <= areaSize, so the subtraction
    // cannot wrap.
    if (at == nullptr || isFailure(readCollectionRecord(at, areaSize - offset, swapped, &record)))
        return kResultBadArgument;
    // The sum is 64-bit, so two huge area sizes cannot wrap to a small total; once it passes, the
    // cast below loses nothing.
    if (record.subtreeSize() > areaSize - offset)
        return kResultBadArgument;
    *size = static_cast<uint32_t>(record.subtreeSize());
    return kResultOk;
}

bool collectionNameEquals(const uint8_t* area, uint32_t areaSize, uint32_t offset, const char* name)
{
    const uint8_t* at = collectionRecordAt(area, areaSize, offset);
    if (at == nullptr || name == nullptr)
        return false;
    uint8_t wanted[kNameSize];
    // buildCollectionRecord fills the field through the same storeName call, so the whole field
    // can be compared at once.
    storeName(wanted, kNameSize, name);
    return std::memcmp(at + kCollectionNameAt, wanted, kNameSize) == 0;
}

bool subtreeBodiesEqual(const uint8_t* first, uint32_t firstSize, const uint8_t* second, uint32_t secondSize)
{
    uint32_t firstTree = 0;
    uint32_t secondTree = 0;
    // Equal totals make one length valid for both areas, and a total includes the top record, so
    // the length below cannot go negative. A different name or data offset in the top records does
    // not count.
    if (isFailure(collectionSubtreeSize(first, firstSize, 0, false, &firstTree)) ||
        isFailure(collectionSubtreeSize(second, secondSize, 0, false, &secondTree)) || firstTree != secondTree)
        return false;
    return std::memcmp(first + kCollectionRecordSize, second + kCollectionRecordSize,
                       firstTree - kCollectionRecordSize) == 0;
}

int32_t copySubtreeForExport(uint8_t* out, uint32_t outSize, const uint8_t* area, uint32_t areaSize, uint32_t offset,
                             bool singleElement, uint32_t* written)
{
    if (out == nullptr || written == nullptr)
        return kResultBadArgument;
    *written = 0;
    uint32_t size = 0;
    if (isFailure(collectionSubtreeSize(area, areaSize, offset, false, &size)) || size > outSize)
        return kResultBadArgument;
    // memmove allows out to overlap the source. The patches must follow it, and they touch only
    // the top record; nested data offsets stay as they were.
    std::memmove(out, area + offset, size);
    storeUInt32(out + kCollectionDataOffsetAt, 0, false);
    if (singleElement)
        storeUInt32(out + kCollectionArraySizeAt, 1, false);
    *written = size;
    return kResultOk;
}

} // namespace Image
} // namespace MMS
