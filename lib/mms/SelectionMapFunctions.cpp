/*
 * Marks and unmarks elements of a selection map by writing a 1 or 0 through the ordinary image set
 * functions in fill-flag mode. The public functions differ only in how they name the target (whole
 * root, path text, node ids or index ranges) and in the flag they pass. Addresses are not checked
 * here; the result of the image function goes back to the caller unchanged.
 */
#include "mms/SelectionMapFunctions.h"

#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/ImageElementCodec.h"
#include "mms/ImageFunctions.h"

namespace {

constexpr uint8_t kFlagMode = MMS::ImageElementCodec::kModeFillFlag;

int32_t markPath(void* map, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount, bool selected)
{
    // The value is the number 1 or 0, not the byte pattern of the map; the fill mode passed along
    // makes the image function write the pattern.
    const KVariant flag(static_cast<uint32_t>(selected ? 1 : 0));
    return mmsImageSetValueByPath(map, size, rootName, path, pathLength, indexes, indexCount, &flag, kFlagMode);
}

int32_t markAddress(void* map, uint32_t size, const char* rootName, const uint32_t* ids, const uint32_t* indexes,
    uint32_t depth, bool selected)
{
    const KVariant flag(static_cast<uint32_t>(selected ? 1 : 0));
    return mmsImageSetValue(map, size, rootName, ids, indexes, depth, &flag, kFlagMode);
}

} // namespace

int32_t mmsFilterClearAll(void* map, uint32_t size, const char* rootName)
{
    // A null path of length 0 without indexes names no node below the root, which leaves the whole
    // root as the target.
    return markPath(map, size, rootName, nullptr, 0, nullptr, 0, false);
}

int32_t mmsFilterSetAll(void* map, uint32_t size, const char* rootName)
{
    return markPath(map, size, rootName, nullptr, 0, nullptr, 0, true);
}

int32_t mmsFilterClearPath(void* map, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount)
{
    return markPath(map, size, rootName, path, pathLength, indexes, indexCount, false);
}

int32_t mmsFilterSetPath(void* map, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount)
{
    return markPath(map, size, rootName, path, pathLength, indexes, indexCount, true);
}

int32_t mmsFilterClearAddress(
    void* map, uint32_t size, const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth)
{
    return markAddress(map, size, rootName, ids, indexes, depth, false);
}

int32_t mmsFilterSetAddress(
    void* map, uint32_t size, const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth)
{
    return markAddress(map, size, rootName, ids, indexes, depth, true);
}

int32_t mmsFilterSetRange(void* map, uint32_t size, const char* rootName, const uint32_t* ids,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth)
{
    uint32_t one = 1;
    // The array holds a single 1 however many elements the ranges cover, so no array of the
    // ranges' size has to be built.
    const KVariantArray selected(&one, KVariant::TypeUInt32, sizeof(one), 1);
    return mmsImageSetArrayByIds(
        map, size, rootName, ids, firstIndexes, lastIndexes, depth, &selected, true, kFlagMode);
}
