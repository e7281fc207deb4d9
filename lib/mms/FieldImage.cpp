/*
 * Measures, writes and merges one image that packs the roots of a field behind a common header.
 * Measuring and writing walk the root list by index, while merging walks the entries of the image
 * and looks each root up by name, so image and field may hold different roots in a different
 * order. Writing and merging step on by the entry size plus the root image size. No lock is taken
 * here, so the caller must hold one.
 */
#include "mms/FieldImage.h"

#include "mms/FieldImageHeader.h"
#include "mms/FieldImageReader.h"
#include "mms/FieldWakeup.h"
#include "mms/MmsResult.h"
#include "mms/Root.h"
#include "mms/RootEntryRecord.h"
#include "mms/RootList.h"
#include "mms/WriteFlags.h"

namespace MMS {

namespace {

constexpr uint8_t kAllElements = 1;
constexpr uint8_t kClearImports = 1;

// The filter field image's entry for the same root; without one the root is merged unfiltered.
void selectFilter(const uint8_t* filter, uint32_t filterSize, const char* rootName, const uint8_t** rootFilter,
                  uint32_t* rootFilterSize)
{
    *rootFilter = nullptr;
    *rootFilterSize = 0;
    if (filter == nullptr)
        return;
    bool found = false;
    uint32_t position = 0;
    Image::RootEntry entry{};
    // The search restarts at the front of the filter for each root, so the filter's entries may
    // come in another order than the image's. kOrderFromHeader makes it read in the filter's own
    // byte order, which may differ from the image's.
    if (Image::findRootEntry(filter, filterSize, 0, rootName, Image::kOrderFromHeader, &found, &position, &entry) < 0 ||
        !found)
        return;
    *rootFilter = filter + position + Image::kRootEntrySize;
    *rootFilterSize = entry.imageSize;
}

} // namespace

int32_t FieldImage::size(uint32_t* size) const
{
    if (size == nullptr)
        return kResultBadArgument;
    // Summed in 64 bits so that many large roots cannot wrap before the range check below.
    uint64_t sum = 0;
    const uint32_t count = m_roots.getRootCount();
    for (uint32_t i = 0; i < count; ++i) {
        Root* root = m_roots.getRoot(i);
        uint32_t imageSize = 0;
        if (root == nullptr || root->getNodeImageSize(&imageSize, nullptr, 0, kAllElements) < 0)
            continue;  // a root that cannot tell its size is left out
        sum += static_cast<uint64_t>(imageSize) + Image::kRootEntrySize;
    }
    // Two roots of 100 and 200 bytes give 132 + 232 = 364, and with the header 412.
    if (sum + Image::kFieldHeaderSize > 0xFFFFFFFFu)
        return kResultBadArgument;
    *size = sum == 0 ? 0 : static_cast<uint32_t>(sum + Image::kFieldHeaderSize);
    return kResultOk;
}

int32_t FieldImage::write(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, uint8_t selection,
                          uint8_t byteOrder, uint32_t key) const
{
    // The header must fit before anything else, otherwise bufferSize - used would wrap in the loop
    // condition.
    if (buffer == nullptr || size == nullptr || bufferSize == 0 || byteOrder > Image::kBigEndian ||
        bufferSize < Image::kFieldHeaderSize)
        return kResultBadArgument;
    uint32_t used = Image::kFieldHeaderSize;
    uint32_t written = 0;
    const uint32_t count = m_roots.getRootCount();
    // With 180 bytes, a first root of 100 bytes uses 48 + 32 + 100 = 180, and the loop ends before
    // a second root.
    for (uint32_t i = 0; i < count && bufferSize - used >= Image::kRootEntrySize; ++i) {
        Root* root = m_roots.getRoot(i);
        char name[Image::kNameSize];
        int32_t result = root != nullptr ? m_roots.getRootName(name, i) : kResultInternal;
        if (result < 0)
            return result;
        uint8_t* entry = buffer + used;
        uint32_t imageSize = 0;
        // The image is written behind the space kept for its entry, because the entry needs the
        // size that only this call yields. A root that fails ends the whole write, whereas size()
        // merely skips it.
        result = root->writeNodeImage(entry + Image::kRootEntrySize, &imageSize, nullptr,
                                      bufferSize - used - Image::kRootEntrySize, nullptr, nullptr, 0, kAllElements,
                                      selection, kClearImports, byteOrder, key);
        if (result < 0)
            return result;
        Image::initRootEntry(entry);
        Image::setRootEntryName(entry, name);
        result = Image::setRootEntryImageSize(entry, imageSize, byteOrder);
        if (result < 0)
            return result;
        used += Image::kRootEntrySize + imageSize;
        ++written;
    }
    // The header comes last, since only now is the number of roots written known.
    Image::initFieldImageHeader(buffer);
    const int32_t result = Image::setFieldImageByteOrder(buffer, byteOrder, written);
    if (result < 0)
        return result;
    *size = used;
    return kResultOk;
}

int32_t FieldImage::merge(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                          const FieldMergeArguments& arguments) const
{
    // Filter and filter size must be given together or not at all.
    if (image == nullptr || imageSize == 0 || (filter != nullptr) != (filterSize != 0))
        return kResultBadArgument;
    Image::FieldImageHeader header{};
    int32_t result = Image::parseFieldImageHeader(image, imageSize, &header);
    if (result < 0)
        return result;
    const uint32_t changeKinds = changeKindsOf(arguments.flags);
    uint32_t position = Image::kFieldHeaderSize;
    for (uint32_t i = 0; i < header.rootCount; ++i) {
        // Cannot wrap: the header check guarantees 48 bytes, and position moves only past entries
        // that were found to fit.
        const uint32_t remaining = imageSize - position;
        if (remaining < Image::kRootEntrySize)
            return kResultOk;  // the image ends early: the entries before were merged
        // An entry whose length byte is not 32 is refused: a shorter step could read the same
        // bytes over and over.
        Image::RootEntry entry{};
        result = Image::parseRootEntry(image + position, remaining, header.byteOrder, &entry);
        if (result < 0)
            return result;
        // Compared with the bytes left instead of adding to position, as the sum could overflow
        // for a huge size.
        if (entry.imageSize > remaining - Image::kRootEntrySize)
            return kResultOk;
        uint8_t* rootImage = image + position + Image::kRootEntrySize;
        Root* root = m_roots.findRoot(entry.rootName);
        if (root != nullptr) {
            const uint8_t* rootFilter = nullptr;
            uint32_t rootFilterSize = 0;
            selectFilter(filter, filterSize, entry.rootName, &rootFilter, &rootFilterSize);
            result = root->mergeRootImageInPlace(rootImage, entry.imageSize, rootFilter, rootFilterSize, nullptr,
                                                 nullptr, 0, arguments.mergeMode, arguments.notifyOrigin,
                                                 arguments.flags, arguments.originKey, arguments.extra, changeKinds);
            // A failed merge leaves the loop running, and its code is replaced by the next
            // entry's.
            if (result >= 0 && (result & kStatusChanged) != 0)
                wakeRootSubscribers(m_trigger, root, arguments.notifyOrigin, arguments.originKey);
        }
        // Also done for a root the field lacks, which is how its image is skipped.
        position += Image::kRootEntrySize + entry.imageSize;
    }
    return kResultOk;
}

} // namespace MMS
