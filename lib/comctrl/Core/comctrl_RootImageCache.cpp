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
            if (parseUnsignedInteger(&value, pair, &end, 16, 2) != 0 || end != pair + 2)
                return kResultFailed;
            id[i] = static_cast<uint8_t>(value);
        }
        return kResultOk;
    }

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

} // namespace

int32_t RootImageCache::refresh(DeviceControl::IFacade* facade, const char* root, const Entry** entry)
{
    *entry = nullptr;
    const int32_t written = writeHostImage(facade, root, &m_scratch);
    if (written < 0)
        return written;
    Entry* kept = entryFor(root);
    if (kept == nullptr)
        return kResultBadArgument;
    if (kept->hostImage != m_scratch) {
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
        if (std::strncmp(entry.root, root, kCnpNameSize) == 0)
            return &entry;
    }
    try {
        m_entries.emplace_back();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::strncpy(m_entries.back().root, root, kCnpNameSize);
    return &m_entries.back();
}

// The wire image is converted from the host image itself, so both stand for one state of the
// model even while another thread writes it.
int32_t RootImageCache::rebuild(Entry* entry, std::vector<uint8_t>* hostImage)
{
    uint8_t wireHeader[MMS::Image::kHeaderSize] = {};
    const bool valuesOnly = onlyValuesDiffer(*entry, *hostImage);
    if (valuesOnly)
        std::memcpy(wireHeader, entry->wireImage.data(), sizeof wireHeader);
    entry->hostImage.clear();
    try {
        entry->wireImage.assign(hostImage->begin(), hostImage->end());
    } catch (const std::bad_alloc&) {
        return kResultBadArgument;
    }
    const uint32_t size = static_cast<uint32_t>(entry->wireImage.size());
    if ((valuesOnly ? convertValues(&entry->wireImage, wireHeader)
                    : MMS::Image::ByteOrderConverter::imageFromHost(entry->wireImage.data(), size, kBigEndian))
        < 0)
        return kResultFailed;
    std::memset(entry->definitionId, 0, sizeof entry->definitionId);
    entry->definitionResult = definitionIdOf(entry->wireImage.data(), size, entry->definitionId);
    Md5Context context;
    md5Init(&context);
    md5Update(&context, entry->wireImage.data(), size);
    md5Final(entry->digest, &context);
    entry->hostImage.swap(*hostImage);
    return kResultOk;
}

// Header and records as they were when the wire image was made, on a host that converts: the
// wire header made then holds again, and the digest over the records need not be taken anew.
bool RootImageCache::onlyValuesDiffer(const Entry& entry, const std::vector<uint8_t>& hostImage)
{
    MMS::Image::ImageHeader header {};
    if (MMS::Image::hostByteOrder() == kBigEndian || entry.hostImage.empty()
        || MMS::Image::parseImageHeader(hostImage.data(), static_cast<uint32_t>(hostImage.size()), &header) < 0
        || header.totalSize() > hostImage.size())
        return false;
    const uint64_t headAndRecords = uint64_t { MMS::Image::kHeaderSize } + header.recordTreeSize;
    return entry.hostImage.size() >= headAndRecords && entry.wireImage.size() >= headAndRecords
        && std::memcmp(entry.hostImage.data(), hostImage.data(), headAndRecords) == 0;
}

int32_t RootImageCache::convertValues(std::vector<uint8_t>* image, const uint8_t* wireHeader)
{
    MMS::Image::ImageHeader header {};
    if (MMS::Image::parseImageHeader(image->data(), static_cast<uint32_t>(image->size()), &header) < 0)
        return kResultFailed;
    uint8_t* records = image->data() + MMS::Image::kHeaderSize;
    if (MMS::Image::ByteOrderConverter::bodyFromHost(
            records, header.recordTreeSize, records + header.recordTreeSize, header.dataSize)
        < 0)
        return kResultFailed;
    std::memcpy(image->data(), wireHeader, MMS::Image::kHeaderSize);
    return kResultOk;
}

} // namespace ComControl
