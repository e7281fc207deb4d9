/*
 * Keeps, for a root, two images of the same model state: one in host order to compare with, and
 * one in big-endian order with its digest and definition id. A refresh writes the model's current
 * image into m_scratch, finds the root's entry and then takes one of two ways. When header and
 * records are unchanged, the value runs of the record tree lead straight to the bytes to convert;
 * otherwise a differing image is converted whole. An empty hostImage marks an entry that must be
 * rebuilt, so the rebuild fills it last.
 */
#include "comctrl/Core/comctrl_RootImageCache.h"

#include "comctrl/Core/comctrl_Result.h"
#include "devctrl/IFacade.h"
#include "klib/IntegerParse.h"
#include "klib/Md5.h"
#include "mms/ByteOrderCode.h"
#include "mms/ByteOrderConverter.h"
#include "mms/ImageHeader.h"
#include "mms/ImageFunctions.h"
#include "mms/ImageLayout.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ComControl {

namespace {

    constexpr uint8_t kAllElements = 1;
    constexpr uint8_t kKeepChanges = 0;
    constexpr uint8_t kKeepImports = 0;
    constexpr uint8_t kHostOrder = 0;
    constexpr uint8_t kBigEndian = 2; // images go big-endian on both sides so digests compare

    // The 16 bytes of the definition id text in an image header (two hex digits per byte).
    int32_t definitionIdOf(const uint8_t* image, uint32_t size, uint8_t id[kCnpDigestSize])
    {
        uint8_t header[MMS::Image::kHeaderSize] = {};
        uint8_t order = 0;
        if (mmsImageGetDefinitionId(header, &order, image, size) < 0)
            return kResultFailed;
        const char* text = reinterpret_cast<const char*>(header + MMS::Image::kHeaderIdAt);
        for (uint32_t i = 0; i < kCnpDigestSize; ++i) {
            const char* pair = text + 2 * i;
            const char* end = nullptr;
            uint32_t value = 0;
            // The end check refuses a pair with fewer than two digits: "3F" gives 0x3F and moves
            // end by two, while "3 " would stop after one character and yield a wrong byte.
            if (parseUnsignedInteger(&value, pair, &end, 16, 2) != 0 || end != pair + 2)
                return kResultFailed;
            id[i] = static_cast<uint8_t>(value);
        }
        return kResultOk;
    }

    // Asks for the size first, fills a buffer of that size, then cuts it to what was really
    // written. A failure leaves the kept entries as they were, because the target is the scratch
    // buffer.
    int32_t writeHostImage(DeviceControl::IFacade* facade, const char* root, std::vector<uint8_t>* image)
    {
        uint32_t size = 0;
        if (facade == nullptr || facade->getNodeImageSize(&size, root, nullptr, 0, kAllElements) < 0 || size == 0)
            return kResultFailed;
        try {
            image->resize(size);
        } catch (const std::bad_alloc&) {
            return kResultBadArgument;
        }
        uint32_t written = 0;
        if (facade->writeNodeImage(image->data(), &written, size, root, nullptr, nullptr, 0, kAllElements,
                kKeepChanges, kHostOrder, kKeepImports, nullptr)
                < 0
            || written == 0 || written > size)
            return kResultFailed;
        image->resize(written);
        return kResultOk;
    }

    // Carries the converter's callback into a vector. Running out of memory ends here as fits =
    // false instead of an exception passing through the converter, and the calls that follow are
    // then ignored.
    struct RunCollector {
        std::vector<RootImageCache::ValueRun>* runs;
        bool fits = true;

        static void add(void* context, uint64_t offset, uint32_t width, uint32_t count)
        {
            auto* collector = static_cast<RunCollector*>(context);
            if (count == 0 || !collector->fits)
                return;
            // ValueRun holds 32-bit offsets; a larger one would wrap in the cast and point at
            // other data.
            if (offset > 0xFFFFFFFFu) {
                collector->fits = false;
                return;
            }
            try {
                collector->runs->push_back({ static_cast<uint32_t>(offset), width, count });
            } catch (const std::bad_alloc&) {
                collector->fits = false;
            }
        }
    };

} // namespace

// On success *entry points into m_entries, so it holds until a later refresh adds another root,
// which can move the vector's elements, or until clear. On failure it stays null.
int32_t RootImageCache::refresh(DeviceControl::IFacade* facade, const char* root, const Entry** entry)
{
    *entry = nullptr;
    const int32_t written = writeHostImage(facade, root, &m_scratch);
    if (written < 0)
        return written;
    Entry* kept = entryFor(root);
    if (kept == nullptr)
        return kResultBadArgument;
    // A dataAt of 0 means that the short way is closed. The whole images are then compared, and
    // equal ones cost nothing more. A new entry has an empty hostImage, so it goes to rebuild.
    const uint32_t dataAt = sameRecordsDataAt(*kept, m_scratch);
    if (dataAt > 0 && findValueRuns(kept, dataAt)) {
        updateValues(kept, m_scratch, dataAt);
    } else if (kept->hostImage != m_scratch) {
        const int32_t rebuilt = rebuild(kept, &m_scratch);
        if (rebuilt < 0)
            return rebuilt;
    }
    *entry = kept;
    return kResultOk;
}

void RootImageCache::clear()
{
    m_entries.clear();
}

RootImageCache::Entry* RootImageCache::entryFor(const char* root)
{
    for (Entry& entry : m_entries) {
        // Names are told apart by their first kCnpNameSize characters, the same length that is
        // stored below.
        if (std::strncmp(entry.root, root, kCnpNameSize) == 0)
            return &entry;
    }
    try {
        m_entries.emplace_back();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The array is one longer than kCnpNameSize and starts zeroed, so the name stays terminated
    // even when it fills the whole length.
    std::strncpy(m_entries.back().root, root, kCnpNameSize);
    return &m_entries.back();
}

// The wire image is converted from the host image itself, so both stand for one state of the
// model even while another thread writes it.
int32_t RootImageCache::rebuild(Entry* entry, std::vector<uint8_t>* hostImage)
{
    // Emptied before the first step that can fail: after an early return the entry counts as
    // invalid and the next refresh builds it again. The runs go too, since they describe the old
    // record tree.
    entry->hostImage.clear();
    entry->valueRuns.clear();
    entry->valueRunsFound = false;
    try {
        entry->wireImage.assign(hostImage->begin(), hostImage->end());
    } catch (const std::bad_alloc&) {
        return kResultBadArgument;
    }
    const uint32_t size = static_cast<uint32_t>(entry->wireImage.size());
    if (MMS::Image::ByteOrderConverter::imageFromHost(entry->wireImage.data(), size, kBigEndian) < 0)
        return kResultFailed;
    std::memset(entry->definitionId, 0, sizeof entry->definitionId);
    // An unreadable id does not fail the rebuild. The image and its digest stay usable, and
    // definitionResult tells the reader whether the id is.
    entry->definitionResult = definitionIdOf(entry->wireImage.data(), size, entry->definitionId);
    takeDigest(entry);
    // The swap hands the old, emptied buffer to the caller as its next scratch space.
    entry->hostImage.swap(*hostImage);
    return kResultOk;
}

// Where the data starts when header and records are as they were when the wire image was made,
// on a host that converts: then the wire header made then holds again and only values can
// differ. 0 otherwise.
uint32_t RootImageCache::sameRecordsDataAt(const Entry& entry, const std::vector<uint8_t>& hostImage)
{
    MMS::Image::ImageHeader header {};
    if (MMS::Image::hostByteOrder() == kBigEndian || entry.hostImage.empty()
        || entry.hostImage.size() != hostImage.size() || entry.wireImage.size() != hostImage.size()
        || MMS::Image::parseImageHeader(hostImage.data(), static_cast<uint32_t>(hostImage.size()), &header) < 0
        || header.totalSize() > hostImage.size())
        return 0;
    // A record tree of 100 bytes, for instance, puts the data at kHeaderSize + 100. Since the
    // three images have equal sizes, one offset then means the same place in all of them.
    const uint32_t dataAt = MMS::Image::kHeaderSize + header.recordTreeSize;
    return std::memcmp(entry.hostImage.data(), hostImage.data(), dataAt) == 0 ? dataAt : 0;
}

// Sorted and joined where they touch; false (nothing kept) when the values overlap or leave the
// data, or without memory: then each change is converted whole.
bool RootImageCache::findValueRuns(Entry* entry, uint32_t dataAt)
{
    // The runs depend on the records alone, so they stay right while those are unchanged; rebuild
    // resets the flag.
    if (entry->valueRunsFound)
        return true;
    MMS::Image::ImageHeader header {};
    if (MMS::Image::parseImageHeader(entry->hostImage.data(), dataAt, &header) < 0)
        return false;
    std::vector<ValueRun> runs;
    RunCollector collector { &runs };
    if (MMS::Image::ByteOrderConverter::forEachOrderedValueRun(entry->hostImage.data() + MMS::Image::kHeaderSize,
            header.recordTreeSize, header.dataSize, &RunCollector::add, &collector)
            < 0
        || !collector.fits)
        return false;
    std::sort(runs.begin(), runs.end(), [](const ValueRun& a, const ValueRun& b) { return a.offset < b.offset; });
    std::vector<ValueRun> joined;
    for (const ValueRun& run : runs) {
        // Sorted runs without overlap also have rising ends, which the binary search in
        // convertValuesWithin relies on.
        if (run.end() > header.dataSize || (!joined.empty() && run.offset < joined.back().end()))
            return false;
        // Runs of width 4 at offset 0 with 2 values and at offset 8 with 1 value join into one of
        // 3 values. A run of width 2 at offset 8 would stay separate.
        if (!joined.empty() && joined.back().width == run.width && joined.back().end() == run.offset)
            joined.back().count += run.count;
        else
            joined.push_back(run);
    }
    entry->valueRuns.swap(joined);
    entry->valueRunsFound = true;
    return true;
}

// Both kept images take the parts of the data that differ; the digest is taken again when any did.
void RootImageCache::updateValues(Entry* entry, const std::vector<uint8_t>& hostImage, uint32_t dataAt)
{
    constexpr uint32_t kStep = 256;
    const uint32_t size = static_cast<uint32_t>(hostImage.size());
    const uint8_t* now = hostImage.data();
    bool changed = false;
    for (uint32_t at = dataAt; at < size; at += kStep) {
        // The last step may be shorter: with dataAt 120 and size 500 the steps cover 256 bytes at
        // 120 and 124 bytes at 376.
        const uint32_t length = std::min(kStep, size - at);
        if (std::memcmp(entry->hostImage.data() + at, now + at, length) == 0)
            continue;
        changed = true;
        std::memcpy(entry->hostImage.data() + at, now + at, length);
        // The plain copy brings over bytes that need no reversal, and the conversion then corrects
        // the values on top of it. In the other order the copy would undo the conversion.
        std::memcpy(entry->wireImage.data() + at, now + at, length);
        convertValuesWithin(entry, now + dataAt, at - dataAt, at - dataAt + length, dataAt);
    }
    if (changed)
        takeDigest(entry);
}

// Every value that has a byte in [from, to) of the data, whole, from the host image.
void RootImageCache::convertValuesWithin(
    Entry* entry, const uint8_t* hostData, uint32_t from, uint32_t to, uint32_t dataAt)
{
    uint8_t* wireData = entry->wireImage.data() + dataAt;
    const std::vector<ValueRun>& runs = entry->valueRuns;
    // Finds the first run that ends after from; the runs before it cannot touch the range.
    auto run = std::partition_point(
        runs.begin(), runs.end(), [from](const ValueRun& candidate) { return candidate.end() <= from; });
    for (; run != runs.end() && run->offset < to; ++run) {
        // For a run at offset 10 with width 4, from 16 and to 25, first is 6 / 4 = 1 and last is
        // (15 + 3) / 4 = 4. Values 1 to 3 are converted, covering bytes 14 to 25, so values cut by
        // either edge are done whole. The 64-bit sum cannot wrap.
        const uint32_t first = from > run->offset ? (from - run->offset) / run->width : 0;
        const uint32_t last = static_cast<uint32_t>(
            std::min<uint64_t>(run->count, (uint64_t { to } - run->offset + run->width - 1) / run->width));
        for (uint32_t value = first; value < last; ++value) {
            const uint32_t at = run->offset + value * run->width;
            // Reads from the host image and not from the wire image, so a value that straddles two
            // steps can be converted twice with the same outcome.
            for (uint32_t byte = 0; byte < run->width; ++byte)
                wireData[at + byte] = hostData[at + run->width - 1 - byte];
        }
    }
}

// Covers the whole wire image, header and records included, so it must run after the last
// conversion.
void RootImageCache::takeDigest(Entry* entry)
{
    Md5Context context;
    md5Init(&context);
    md5Update(&context, entry->wireImage.data(), static_cast<uint32_t>(entry->wireImage.size()));
    md5Final(entry->digest, &context);
}

} // namespace ComControl
