/*
 * Entry points that read and write values inside a stored image held in the caller's buffer. The
 * value calls open the buffer as a SerializedRoot, have an ImageLocator turn a path or ids into a
 * byte position, and let an ImageElementCodec move the value. The array calls drive the same
 * locator and codec from walkTuples, which goes on past single failing elements.
 * mmsImageGetDefinitionId stands apart: it checks and copies the header straight from the bytes
 * without opening a root.
 */
#include "mms/ImageFunctions.h"

#include <cstring>

#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/ByteOrderCode.h"
#include "mms/ImageBytes.h"
#include "mms/ImageElementCodec.h"
#include "mms/ImageLayout.h"
#include "mms/ImageLocator.h"
#include "mms/IndexTuple.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/SerializedRoot.h"

using namespace MMS;

namespace {

// Stored images are only read by the getters; the walk itself never writes.
uint8_t* bytesOf(const void* image)
{
    return static_cast<uint8_t*>(const_cast<void*>(image));
}

// Visits every tuple of the ranges: locate(tuple, location) finds the element, visit(location,
// position) reads or writes it and answers 0x80000008 when the array gave up.
template <typename Locate, typename Visit>
int32_t walkTuples(const uint32_t* first, const uint32_t* last, uint32_t levels, Locate locate, Visit visit)
{
    // Has to come before the copy loop, because tuple has room for kMaxAddressDepth indexes only.
    if (levels > kMaxAddressDepth)
        return kResultNoPath;
    if (levels > 0 && (first == nullptr || last == nullptr))
        return kResultBadArgument;
    uint32_t tuple[kMaxAddressDepth] = {};
    for (uint32_t level = 0; level < levels; ++level) {
        if (last[level] < first[level])
            return kResultBadArgument;
        tuple[level] = first[level];
    }
    int32_t firstError = kResultOk;
    uint32_t position = 0;
    // The body runs before the first advance, so one visit takes place even when levels is 0 and
    // the address has no indexes. From {0,1} to {1,2} the tuples are (0,1), (0,2), (1,1), (1,2) at
    // positions 0 to 3.
    do {
        ImageLocation location;
        int32_t result = locate(tuple, &location);
        if (!isFailure(result))
            result = visit(location, position);
        // A refusal concerns the array and not one element, so the walk stops at once and this
        // code takes precedence over an earlier element error.
        if (result == kResultRefused)
            return kResultRefused;
        if (isFailure(result) && firstError == kResultOk)
            firstError = result;
        // Failed elements are counted too, which keeps each array slot tied to its tuple.
        ++position;
    } while (mmsNextIndexTuple(tuple, first, last, levels) == kResultOk);
    return firstError;
}

// Shared write walk of the two array setters, which differ only in how locate finds an element.
// The root must be open and values not null. Elements written before a stop or an error keep their
// new values; nothing is rolled back.
template <typename Locate>
int32_t setArray(const SerializedRoot& root, const KVariantArray* values, bool sameValue, uint8_t mode,
    const uint32_t* first, const uint32_t* last, uint32_t levels, Locate locate)
{
    const ImageLocator locator(root);
    const ImageElementCodec codec(root);
    return walkTuples(
        first, last, levels, [&](const uint32_t* tuple, ImageLocation* out) { return locate(locator, tuple, out); },
        [&](const ImageLocation& at, uint32_t position) {
            KVariant value;
            // Runs only for a tuple that was located, so an element without a place takes no value
            // from the array, though its slot is still passed over.
            if (isFailure(values->getAt(&value, sameValue ? 0 : position)))
                return kResultRefused;
            return codec.write(at, value, mode);
        });
}

} // namespace

int32_t mmsImageGetValue(const void* image, uint32_t size, const char* rootName, const uint32_t* ids,
    const uint32_t* indexes, uint32_t depth, KVariant* value)
{
    if (value == nullptr)
        return kResultBadArgument;
    SerializedRoot root;
    int32_t result = root.open(bytesOf(image), size, rootName);
    if (isFailure(result))
        return result;
    ImageLocation location;
    result = ImageLocator(root).byIds(ids, indexes, depth, &location);
    if (isFailure(result))
        return result;
    // Depth 0 locates the root collection, which has no single value; the codec then answers
    // kResultBadArgument.
    return ImageElementCodec(root).read(location, value);
}

int32_t mmsImageSetValue(void* image, uint32_t size, const char* rootName, const uint32_t* ids, const uint32_t* indexes,
    uint32_t depth, const KVariant* value, uint8_t mode)
{
    if (value == nullptr)
        return kResultBadArgument;
    SerializedRoot root;
    int32_t result = root.open(static_cast<uint8_t*>(image), size, rootName);
    if (isFailure(result))
        return result;
    ImageLocation location;
    result = ImageLocator(root).byIds(ids, indexes, depth, &location);
    if (isFailure(result))
        return result;
    // With depth 0 a fill mode covers the root collection's whole data, all its array elements
    // included.
    return ImageElementCodec(root).write(location, *value, mode);
}

int32_t mmsImageSetValueByPath(void* image, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount, const KVariant* value, uint8_t mode)
{
    if (value == nullptr)
        return kResultBadArgument;
    SerializedRoot root;
    int32_t result = root.open(static_cast<uint8_t*>(image), size, rootName);
    if (isFailure(result))
        return result;
    ImageLocation location;
    result = ImageLocator(root).byPath(path, pathLength, indexes, indexCount, &location);
    if (isFailure(result))
        return result;
    return ImageElementCodec(root).write(location, *value, mode);
}

int32_t mmsImageGetArray(const void* image, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t levels, KVariantArray* values)
{
    if (values == nullptr)
        return kResultBadArgument;
    SerializedRoot root;
    const int32_t result = root.open(bytesOf(image), size, rootName);
    if (isFailure(result))
        return result;
    const ImageLocator locator(root);
    const ImageElementCodec codec(root);
    return walkTuples(
        firstIndexes, lastIndexes, levels,
        [&](const uint32_t* tuple, ImageLocation* out) { return locator.byPath(path, pathLength, tuple, levels, out); },
        [&](const ImageLocation& at, uint32_t position) {
            KVariant value;
            const int32_t read = codec.read(at, &value);
            // The slot of an unreadable element is not set, so it keeps what the caller had there.
            if (isFailure(read))
                return read;
            return isFailure(values->setAt(position, value)) ? kResultRefused : kResultOk;
        });
}

int32_t mmsImageSetArray(void* image, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t levels, const KVariantArray* values,
    bool sameValue, uint8_t mode)
{
    if (values == nullptr)
        return kResultBadArgument;
    SerializedRoot root;
    const int32_t result = root.open(static_cast<uint8_t*>(image), size, rootName);
    if (isFailure(result))
        return result;
    return setArray(root, values, sameValue, mode, firstIndexes, lastIndexes, levels,
        [&](const ImageLocator& locator, const uint32_t* tuple, ImageLocation* out) {
            return locator.byPath(path, pathLength, tuple, levels, out);
        });
}

// Here levels is also the depth of the address: ids needs that many entries, and the same ids
// serve every tuple while the indexes move.
int32_t mmsImageSetArrayByIds(void* image, uint32_t size, const char* rootName, const uint32_t* ids,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t levels, const KVariantArray* values,
    bool sameValue, uint8_t mode)
{
    if (values == nullptr)
        return kResultBadArgument;
    SerializedRoot root;
    const int32_t result = root.open(static_cast<uint8_t*>(image), size, rootName);
    if (isFailure(result))
        return result;
    return setArray(root, values, sameValue, mode, firstIndexes, lastIndexes, levels,
        [&](const ImageLocator& locator, const uint32_t* tuple, ImageLocation* out) {
            return locator.byIds(ids, tuple, levels, out);
        });
}

// All checks come before the first store, so both outputs are untouched on failure.
int32_t mmsImageGetDefinitionId(uint8_t* header, uint8_t* byteOrder, const void* image, uint32_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(image);
    if (header == nullptr || byteOrder == nullptr || bytes == nullptr || length <= 3
        || std::memcmp(bytes, "MMS", 3) != 0)
        return kResultBadArgument;
    if (length < Image::kHeaderOrderAt + Image::kOrderTagSize)
        return kResultBadArgument;
    uint8_t order = 0;
    if (isFailure(Image::byteOrderFromTag(bytes + Image::kHeaderOrderAt, &order)))
        return kResultBadArgument;
    // The length byte is limited to the output size and then to the image: a stated 88 in an image
    // of 60 bytes gives 60 copied bytes and 28 zero bytes.
    uint32_t count = bytes[Image::kHeaderLengthAt];
    if (count > Image::kHeaderSize)
        count = Image::kHeaderSize;
    if (count > length)
        count = length;
    std::memset(header, 0, Image::kHeaderSize);
    std::memcpy(header, bytes, count);
    // A number is swapped only when the copy holds all four of its bytes: the record size needs a
    // count of 84, the data size 88. The tag is rewritten to agree with the swapped numbers, while
    // byteOrder still reports the image's own order.
    if (order != Image::kHostOrder) {
        if (count >= Image::kHeaderRecordSizeAt + 4)
            Image::swapUInt32At(header + Image::kHeaderRecordSizeAt);
        if (count >= Image::kHeaderDataSizeAt + 4)
            Image::swapUInt32At(header + Image::kHeaderDataSizeAt);
        std::memcpy(header + Image::kHeaderOrderAt, Image::byteOrderTag(Image::hostByteOrder()), Image::kOrderTagSize);
    }
    *byteOrder = order;
    return kResultOk;
}
