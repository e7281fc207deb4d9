// Feeds arbitrary bytes to the root-image and field-image readers and the byte-order
// converter. Besides not crashing, whatever the reader accepts must convert to the host's
// order and back to the very same bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "mms/ByteOrderConverter.h"
#include "mms/CollectionTagInfo.h"
#include "mms/FieldImageReader.h"
#include "mms/ImageHeader.h"
#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/RecordTreeChecker.h"
#include "mms/RootImageView.h"

using namespace MMS;
using namespace MMS::Image;
using Bytes = std::vector<uint8_t>;

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Works on a private copy, since the view points into it and the conversion rewrites it in place,
// while data stays as the reference. Called for the whole input and again for each root found in a
// field image.
void readRootImage(const uint8_t* data, uint32_t size)
{
    Bytes image(data, data + size);
    CollectionTagInfo info;
    RootImageView view{};
    const int32_t result = info.readImage(image.data(), size, &view);
    if (isFailure(result)) {
        require(size == 0 || std::memcmp(image.data(), data, size) == 0);  // a refused image stays as it was
        return;
    }
    require(view.recordTree >= image.data() && view.data + view.dataSize <= image.data() + image.size());
    // Taken before any conversion and running in one piece from the first record to the last data
    // byte, so it is the yardstick for the round trip; the header is left out.
    const Bytes foreignBody(view.recordTree, view.data + view.dataSize);
    if (view.byteOrder != kHostOrder)
        require(ByteOrderConverter::bodyToHost(view.recordTree, view.recordTreeSize, view.data, view.dataSize) ==
                kResultOk);
    // The checker is given no byte order, so it has to run between the two conversions, while the
    // records are in host order.
    require(RecordTreeChecker::check(view.recordTree, view.recordTreeSize, false, view.dataSize) == kResultOk);
    if (view.byteOrder != kHostOrder) {
        require(ByteOrderConverter::bodyFromHost(view.recordTree, view.recordTreeSize, view.data, view.dataSize) ==
                kResultOk);
        require(Bytes(view.recordTree, view.data + view.dataSize) == foreignBody);
    }
}

void convertWholeImage(const uint8_t* data, uint32_t size)
{
    Bytes image(data, data + size);
    uint8_t former = 0;
    if (isFailure(ByteOrderConverter::imageToHost(image.data(), size, &former)))
        return;
    // former carries the order imageToHost found in the image; it is needed here because the bytes
    // are in host order by now.
    require(ByteOrderConverter::imageFromHost(image.data(), size, former) == kResultOk);
    // Records and data come back byte for byte; the header with the same fields (its text
    // fields NUL-filled again, the definition id taken anew over the records).
    require(std::memcmp(image.data() + kHeaderSize, data + kHeaderSize, size - kHeaderSize) == 0);
    ImageHeader before{};
    ImageHeader after{};
    require(parseImageHeader(data, size, &before) == kResultOk && parseImageHeader(image.data(), size, &after) == kResultOk);
    require(std::strcmp(before.rootName, after.rootName) == 0 && std::strcmp(before.version, after.version) == 0);
    require(before.recordTreeSize == after.recordTreeSize && before.dataSize == after.dataSize &&
            before.byteOrder == after.byteOrder);
}

void readFieldImage(const uint8_t* data, uint32_t size, uint8_t order)
{
    FieldImageReader reader(data, size, order);
    RootEntry entry{};
    uint32_t position = 0;
    const uint8_t* root = nullptr;
    // position is the offset of the entry, and root points to the image that follows it,
    // kRootEntrySize bytes later. The walk stops at the first result other than kResultOk.
    while (reader.next(&entry, &position, &root) == kResultOk) {
        require(root == data + position + kRootEntrySize && entry.imageSize <= size - position - kRootEntrySize);
        readRootImage(root, entry.imageSize);
    }
    bool found = false;
    findRootEntry(data, size, 0, "ConsoleSetup", order, &found, &position, &entry);
    // The size is widened to 64 bits so that a huge imageSize cannot wrap the sum: with 32 for the
    // first two terms and 0xFFFFFFF0 for the size, a 32-bit sum would be 16 and pass.
    if (found)
        require(position + kRootEntrySize + uint64_t{entry.imageSize} <= size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The limit of 1048576 bytes also makes the cast to 32 bits lossless.
    if (size == 0 || size > 1u << 20)
        return 0;
    const auto length = static_cast<uint32_t>(size);
    readRootImage(data, length);
    convertWholeImage(data, length);
    readFieldImage(data, length, kOrderFromHeader);
    readFieldImage(data, length, kBigEndian);
    ImageHeader header{};
    parseImageHeader(data, length, &header);
    return 0;
}
