/*
 * Converts a root image, made of header, record tree and data, between the host's byte order and
 * the other one, in the caller's buffer. The records describe where the data values lie, so the
 * walk over the data needs them in host order: going to the host they are swapped before the data,
 * going away after it. RecordTreeChecker runs ahead of each walk, and the walk leans on that by
 * ignoring the results of its own reads. The image functions add the header and take the
 * definition id anew once the records have their final bytes.
 */
#include "mms/ByteOrderConverter.h"

#include <cstring>

#include "mms/ByteOrderCode.h"
#include "mms/ImageBytes.h"
#include "mms/ImageHeader.h"
#include "mms/ImageRecords.h"
#include "mms/MmsBytes.h"
#include "mms/MmsResult.h"
#include "mms/ParameterRecordCursor.h"
#include "mms/RecordTreeChecker.h"

namespace MMS {
namespace Image {

namespace {

// Text and one-byte elements read the same in both orders, so they are left out.
bool isSwappable(const ParameterRecord& record)
{
    return record.valueClass != kClassText &&
           (record.elementSize == 2 || record.elementSize == 4 || record.elementSize == 8);
}

// Hands each run of values that change with the byte order to visit(offset, width, count), for
// the collection at offset and every element of it, its children included. The tree was checked.
// The parameters lie at the same places in every element, so their records are read once for a
// batch of them and then visited in each element.
template <typename Visit>
void walkOrderedValues(const uint8_t* records, uint32_t recordSize, uint32_t offset, uint64_t base, Visit& visit)
{
    struct OrderedValue
    {
        uint64_t offset;
        uint32_t width;
        uint32_t count;
    };
    constexpr uint32_t kBatch = 64;
    CollectionRecord record;
    readCollectionRecord(records + offset, recordSize - offset, false, &record);
    const uint32_t parameterArea = offset + kCollectionRecordSize;
    const uint32_t childArea = parameterArea + record.parameterAreaSize;
    const uint32_t childEnd = childArea + record.childAreaSize;
    const uint64_t firstElement = base + record.dataOffset;
    ParameterRecordCursor cursor(records + parameterArea, record.parameterAreaSize, false);
    // A batch ends when it is full or the cursor has no further record, and more tells the two
    // apart. With 100 swappable parameters the rounds take 64 and 36; with exactly 64 a second
    // round takes none and skips the element loop.
    for (bool more = true; more;) {
        OrderedValue batch[kBatch];
        uint32_t taken = 0;
        ParameterRecordCursor::Entry entry;
        while (taken < kBatch && (more = cursor.next(&entry) == kResultOk)) {
            if (isSwappable(entry.record))
                batch[taken++] = {entry.valueOffset, entry.record.elementSize, entry.record.arraySize};
        }
        for (uint32_t element = 0; taken > 0 && element < record.arraySize; ++element) {
            // Widened before multiplying, as index times size can exceed 32 bits.
            const uint64_t elementBase = firstElement + uint64_t{element} * record.elementSize;
            for (uint32_t i = 0; i < taken; ++i)
                visit(elementBase + batch[i].offset, batch[i].width, batch[i].count);
        }
    }
    // Children are walked once for each parent element, because their offsets count from that
    // element: with base 0, dataOffset 16 and elementSize 32, the children of element 2 start from
    // 80.
    for (uint32_t element = 0; childArea < childEnd && element < record.arraySize; ++element) {
        const uint64_t elementBase = firstElement + uint64_t{element} * record.elementSize;
        for (uint32_t child = childArea; child < childEnd;) {
            uint32_t childSize = 0;
            // Moves the loop on: a size left at 0 would repeat the same child, which the tree
            // check beforehand has to rule out.
            collectionSubtreeSize(records, childEnd, child, false, &childSize);
            walkOrderedValues(records, recordSize, child, elementBase, visit);
            child += childSize;
        }
    }
}

// Converts the values of a host-order record tree in place.
void swapData(const uint8_t* records, uint32_t recordSize, uint8_t* data)
{
    auto swap = [data](uint64_t offset, uint32_t width, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            mmsSwapBytes(data + offset + uint64_t{i} * width, width);
    };
    walkOrderedValues(records, recordSize, 0, 0, swap);
}

// Header, record tree and data of a whole image, sized by a header that passed parsing.
int32_t locateBody(uint8_t* image, uint32_t length, ImageHeader* header)
{
    // The length test keeps the record and data pointers derived from the header inside the
    // buffer.
    if (isFailure(parseImageHeader(image, length, header)) || header->totalSize() > length)
        return kResultBadArgument;
    return kResultOk;
}

} // namespace

void ByteOrderConverter::swapRecords(uint8_t* records, uint32_t recordSize)
{
    // The tree was checked, so the records follow each other and their tags tell their kinds.
    uint32_t offset = 0;
    while (offset < recordSize) {
        uint8_t* at = records + offset;
        if (at[0] == 'C') {
            // Takes in both ends of this row of 32-bit fields; the tag is a single byte and reads
            // the same before and after.
            for (uint32_t field = kCollectionParameterAreaAt; field <= kCollectionArraySizeAt; field += 4)
                swapUInt32At(at + field);
            offset += kCollectionRecordSize;
        } else {
            swapUInt16At(at + kParameterElementSizeAt);
            swapUInt16At(at + kParameterArraySizeAt);
            offset += kParameterRecordSize;
        }
    }
}

int32_t ByteOrderConverter::bodyToHost(uint8_t* records, uint32_t recordSize, uint8_t* data, uint32_t dataSize)
{
    if (data == nullptr && dataSize != 0)
        return kResultBadArgument;
    // The flag true tells the checker that the records are still in the other order; nothing has
    // been written when it refuses.
    if (isFailure(RecordTreeChecker::check(records, recordSize, true, dataSize)))
        return kResultBadArgument;
    swapRecords(records, recordSize);
    swapData(records, recordSize, data);
    return kResultOk;
}

int32_t ByteOrderConverter::bodyFromHost(uint8_t* records, uint32_t recordSize, uint8_t* data, uint32_t dataSize)
{
    if (data == nullptr && dataSize != 0)
        return kResultBadArgument;
    if (isFailure(RecordTreeChecker::check(records, recordSize, false, dataSize)))
        return kResultBadArgument;
    // Has to precede swapRecords, which would leave sizes and offsets unreadable for the walk.
    swapData(records, recordSize, data);
    swapRecords(records, recordSize);
    return kResultOk;
}

int32_t ByteOrderConverter::imageToHost(uint8_t* image, uint32_t length, uint8_t* formerOrder)
{
    ImageHeader header;
    if (isFailure(locateBody(image, length, &header)))
        return kResultBadArgument;
    uint8_t* records = image + kHeaderSize;
    const int32_t result =
        header.byteOrder == kHostOrder
            ? RecordTreeChecker::check(records, header.recordTreeSize, false, header.dataSize)
            : bodyToHost(records, header.recordTreeSize, records + header.recordTreeSize, header.dataSize);
    if (isFailure(result))
        return result;
    // Set after the check has passed, so a refused image leaves the caller's variable as it was.
    if (formerOrder != nullptr)
        *formerOrder = header.byteOrder;
    if (header.byteOrder == kHostOrder)
        return kResultOk;
    // The id is a digest over the record bytes, which the swap has changed; it goes into header
    // before that is encoded into the image.
    mmsDigestText(header.definitionId, records, header.recordTreeSize);
    encodeImageHeader(image, header, kHostOrder);
    return kResultOk;
}

int32_t ByteOrderConverter::imageFromHost(uint8_t* image, uint32_t length, uint8_t byteOrder)
{
    const uint8_t target = concreteByteOrder(byteOrder);
    ImageHeader header;
    if (target == 0 || isFailure(locateBody(image, length, &header)) || header.byteOrder != kHostOrder)
        return kResultBadArgument;
    uint8_t* records = image + kHeaderSize;
    // On a little-endian host the codes 0 and 1 both end here with a check and no write, while 2
    // goes on to the conversion.
    if (target == hostByteOrder())
        return RecordTreeChecker::check(records, header.recordTreeSize, false, header.dataSize);
    const int32_t result =
        bodyFromHost(records, header.recordTreeSize, records + header.recordTreeSize, header.dataSize);
    if (isFailure(result))
        return result;
    mmsDigestText(header.definitionId, records, header.recordTreeSize);
    encodeImageHeader(image, header, target);
    return kResultOk;
}

int32_t ByteOrderConverter::forEachOrderedValueRun(const uint8_t* records, uint32_t recordSize, uint32_t dataSize,
                                                   ValueRunVisitor visit, void* context)
{
    if (visit == nullptr || isFailure(RecordTreeChecker::check(records, recordSize, false, dataSize)))
        return kResultBadArgument;
    auto forward = [visit, context](uint64_t offset, uint32_t width, uint32_t count) {
        visit(context, offset, width, count);
    };
    walkOrderedValues(records, recordSize, 0, 0, forward);
    return kResultOk;
}

} // namespace Image
} // namespace MMS
