// A root's images: merging root images into it and writing node images out of it.
#include "mms/Root.h"

#include <cstring>

#include "mms/MergeArguments.h"
#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeImageExport.h"
#include "mms/RootMerger.h"
#include "mms/Root_p.h"

namespace MMS {

// Merges from a private copy, because the in-place merge may rewrite the buffer while converting
// it to host order and this image is const. The copy lives for the one call and is freed whether
// the merge succeeds or fails. Address and running state are checked by the in-place form, so
// those errors are reported after the copy was made.
int32_t Root::mergeRootImage(const uint8_t* image, uint32_t length, const uint8_t* selection, uint32_t selectionLength,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t mergeMode, uint8_t notifyOrigin,
    uint8_t flags, uint32_t originKey, uint32_t extra, uint32_t changeKinds)
{
    if (image == nullptr || length == 0)
        return kResultBadArgument;
    auto* copy = static_cast<uint8_t*>(mmsAllocate(length, 0));
    if (copy == nullptr)
        return kResultNoMemory;
    std::memcpy(copy, image, length);
    const int32_t result = mergeRootImageInPlace(copy, length, selection, selectionLength, ids, indexes, depth,
        mergeMode, notifyOrigin, flags, originKey, extra, changeKinds);
    mmsFree(copy);
    return result;
}

// Takes the ids and depth from the path and goes on as mergeRootImage, so the caller's image stays
// unchanged here too. The indexes are handed on as given.
int32_t Root::mergeRootImageByPath(const uint8_t* image, uint32_t length, const uint8_t* selection,
    uint32_t selectionLength, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
    uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra, uint32_t changeKinds)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return mergeRootImage(image, length, selection, selectionLength, ids, indexes, depth, mergeMode, notifyOrigin,
            flags, originKey, extra, changeKinds);
    });
}

// The image must be writable, and its records and data may be in host order afterwards, even when
// the merge fails later on. A caller that still needs the original bytes must use mergeRootImage.
// The root must be running, since the merge writes straight into its parts.
int32_t Root::mergeRootImageInPlace(uint8_t* image, uint32_t length, const uint8_t* selection, uint32_t selectionLength,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t mergeMode, uint8_t notifyOrigin,
    uint8_t flags, uint32_t originKey, uint32_t /*extra*/, uint32_t changeKinds)
{
    if (image == nullptr || length == 0 || !validAddress(ids, indexes, depth))
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    // The null is the write filter: merges that come through here run without one.
    const MergeArguments arguments { mergeMode, notifyOrigin, flags, originKey, nullptr, changeKinds };
    return RootMerger(m_parts).mergeInPlace(
        image, length, selection, selectionLength, NodeAddress { ids, indexes, depth }, arguments);
}

int32_t Root::mergeRootImageInPlaceByPath(uint8_t* image, uint32_t length, const uint8_t* selection,
    uint32_t selectionLength, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
    uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra, uint32_t changeKinds)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return mergeRootImageInPlace(image, length, selection, selectionLength, ids, indexes, depth, mergeMode,
            notifyOrigin, flags, originKey, extra, changeKinds);
    });
}

// Tells how large a buffer writeNodeImage needs for the same node and the same allElements: the
// body as the export measures it, plus the header. The size is stored on success and left alone on
// failure.
int32_t Root::getNodeImageSize(uint32_t* size, const uint32_t* ids, uint32_t depth, uint8_t allElements)
{
    if (size == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    // Every element of an array has the same size, so the first one stands for any.
    static const uint32_t kFirstElements[kMaxAddressDepth] = {};
    uint32_t body = 0;
    const int32_t result = NodeImageExport::size(
        *m_parts.rootCollection, NodeAddress { ids, kFirstElements, depth }, allElements != 0, &body);
    if (isFailure(result))
        return result;
    // Guards the 32-bit sum below. With a header of H bytes the largest body that passes is
    // 0xFFFFFFFF - H, which gives exactly 0xFFFFFFFF; one byte more would wrap to 0 and report a
    // tiny image.
    if (body > 0xFFFFFFFFu - Image::kHeaderSize)
        return kResultBadArgument;
    *size = body + Image::kHeaderSize;
    return kResultOk;
}

int32_t Root::getNodeImageSizeByPath(uint32_t* size, const char* path, uint32_t pathLength, uint8_t allElements)
{
    return withPath(path, pathLength,
        [&](const uint32_t* ids, uint32_t depth) { return getNodeImageSize(size, ids, depth, allElements); });
}

// Writes the body first, behind room left for the header, and the header last, because the header
// needs the record and value sizes that the export finds out. The size and the optional status are
// stored after both steps succeeded; after a failure the buffer may hold part of an image and must
// not be used.
int32_t Root::writeNodeImage(uint8_t* buffer, uint32_t* size, uint8_t* statusOut, uint32_t bufferSize,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t allElements, uint8_t clearChanges,
    uint8_t clearImports, uint8_t byteOrder, uint32_t key)
{
    if (buffer == nullptr || size == nullptr || !validAddress(ids, indexes, depth))
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    // Must come before the export: the room for the body is bufferSize minus the header size, and
    // with a smaller buffer that unsigned difference would wrap to a huge number.
    if (bufferSize < Image::kHeaderSize)
        return kResultBadArgument;
    if (m_parts.tags.getBlock() == nullptr)
        return kResultInternal;
    const ChangeMap changes = m_parts.readMap(key);
    const ChangeMap flags = m_parts.importFlagMap(key);
    const ChangeMap searches = m_parts.importSearchMap(key);
    // A map is handed to the export when the caller asks for clearing and the map has bits;
    // otherwise its pointer is null. clearImports governs both import maps together. The pointers
    // refer to the locals above, so those must live until the export returns.
    const NodeImageExport::Clearing clearing { clearChanges != 0 && changes.bits != nullptr ? &changes : nullptr,
        clearImports != 0 && flags.bits != nullptr ? &flags : nullptr,
        clearImports != 0 && searches.bits != nullptr ? &searches : nullptr };
    NodeImageExport::Written written {};
    const int32_t result = NodeImageExport::write(*m_parts.rootCollection, NodeAddress { ids, indexes, depth },
        allElements != 0, NodeImageExport::Definition { m_parts.tags.getBlock(), m_parts.tags.getBlockSize() },
        m_parts.images(), clearing, buffer + Image::kHeaderSize, bufferSize - Image::kHeaderSize, &written);
    if (isFailure(result))
        return result;
    const int32_t header
        = m_parts.tags.writeHeader(buffer, bufferSize, written.recordSize, written.valueSize, byteOrder);
    if (isFailure(header))
        return header;
    *size = Image::kHeaderSize + written.recordSize + written.valueSize;
    if (statusOut != nullptr)
        *statusOut = written.status;
    // Returns the export's result rather than the header's, so status bits of a successful export
    // reach the caller.
    return result;
}

int32_t Root::writeNodeImageByPath(uint8_t* buffer, uint32_t* size, uint8_t* statusOut, uint32_t bufferSize,
    const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t allElements,
    uint8_t clearChanges, uint8_t clearImports, uint8_t byteOrder, uint32_t key)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return writeNodeImage(buffer, size, statusOut, bufferSize, ids, indexes, depth, allElements, clearChanges,
            clearImports, byteOrder, key);
    });
}

} // namespace MMS
