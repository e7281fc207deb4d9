/*
 * Brings values from an image, or from another root's memory, into this root. mergeInPlace checks
 * and converts the image, imports it at the given address and then imports the same source again
 * at each linked channel. One DirtyFlagHolder serves all these imports and is also handed to the
 * plug-in pass, which finds its work in the pending map. applyRootInfo needs an identical
 * definition and either imports value by value or copies the data block whole.
 */
#include "mms/RootMerger.h"

#include <algorithm>
#include <cstring>

#include "klib/KVariant.h"
#include "mms/ByteOrderConverter.h"
#include "mms/ChangeScan.h"
#include "mms/DirtyFlagHolder.h"
#include "mms/IChannelLinker.h"
#include "mms/LinkedVisit.h"
#include "mms/MergeArguments.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeImageImport.h"
#include "mms/RootImageView.h"
#include "mms/RootInfo.h"
#include "mms/RootParts.h"
#include "mms/SetValueWalk.h"
#include "mms/ValueReadWalk.h"
#include "mms/WriteSetup.h"

namespace MMS {

namespace {

    constexpr uint32_t kLinkChange = 1;

} // namespace

// Status bits of the successful imports are gathered into one word. A failure at any address ends
// the merge at once with that failure, and what earlier imports wrote stays in place.
int32_t RootMerger::mergeInPlace(uint8_t* image, uint32_t length, const uint8_t* selection, uint32_t selectionLength,
    const NodeAddress& address, const MergeArguments& arguments)
{
    RootImageView view;
    int32_t result = m_parts.tags.readImage(image, length, &view);
    if (isFailure(result))
        return result;
    // The import reads records and values as host numbers, so the conversion must come before it.
    // A byte order of 0 means the image already stands in host order.
    if (view.byteOrder != 0) {
        result = Image::ByteOrderConverter::bodyToHost(view.recordTree, view.recordTreeSize, view.data, view.dataSize);
        if (isFailure(result))
            return result;
    }
    const uint8_t* protection = nullptr;
    uint32_t protectionSize = 0;
    result = m_parts.tags.checkSelectionImage(selection, selectionLength, &protection, &protectionSize);
    if (isFailure(result))
        return result;
    // The protection bytes run parallel to the root's data, so a selection image of another size
    // could not be matched to it.
    if (protection != nullptr && protectionSize != m_parts.dataSize)
        return kResultBadArgument;

    uint32_t changeKinds = arguments.changeKinds;
    DirtyFlagHolder holder(&m_parts.subscriptions, changeKinds, arguments.notifyOrigin, arguments.originKey);
    // Pending recording must be on before the first import: the plug-in pass finds the changed
    // elements in the pending map and nowhere else.
    holder.setPending(true);
    const ValueImages images = m_parts.images();
    const NodeImageImport::Source source { view.recordTree, view.recordTreeSize, view.data, view.dataSize,
        view.sameDefinition };
    const NodeImageImport::Target target { &images, m_parts.tags.getBlock(), m_parts.tags.getBlockSize(), protection,
        &holder, arguments.writeFilter, arguments.mergeMode };
    IChannelLinker* linker = m_parts.linker;
    NodeAddress current = address;
    IChannelLinker::ILinkedChannel* channel = nullptr;
    LinkedVisit visit(linker);
    int32_t word = kResultOk;
    for (bool first = true;; first = false) {
        result = NodeImageImport::import(*m_parts.rootCollection, current, source, target);
        if (!isFailure(result) && (result & kStatusChanged) != 0
            && (arguments.flags & MergeArguments::kRunPlugins) != 0) {
            changeKinds |= kLinkChange;
            holder.setChangeKinds(changeKinds);
            // Switched off before the plug-ins run, so that what they write is not added to the
            // map the pass is emptying.
            holder.setPending(false);
            const int32_t plugins = runPluginsForRecordedChanges(holder, arguments.mergeMode);
            result = isFailure(plugins) ? plugins : (result | plugins);
        }
        if (isFailure(result))
            return result;
        // Bits add up over the rounds: if the first import changed a value and a partner's import
        // changed none, the word still has kStatusChanged.
        word |= result;
        if (linker == nullptr)
            return word;
        if (first) {
            uint8_t refused = 0;
            channel = visit.track(
                linker->firstLinkedChannel(address.ids, address.indexes, address.depth, nullptr, &refused));
            // No channel together with a refusal is not the same as having no links: the linker is
            // told to update this address, and the merge ends with the first import's status.
            if (channel == nullptr && refused != 0) {
                linker->update(address.ids, address.indexes, address.depth);
                return word;
            }
        } else {
            channel = visit.track(linker->nextLinkedChannel(current.ids, current.indexes, current.depth, channel));
        }
        if (channel == nullptr)
            return word;
        // current borrows the channel's id and index arrays without copying them, and the next
        // lookup starts from it. The depth stays that of the original address, so a partner's
        // arrays must hold at least that many entries.
        current = NodeAddress { channel->nodeIds(), channel->indexes(), address.depth };
        // Changes at a partner are reported as link changes, in place of the kinds the caller
        // asked for.
        holder.setChangeKinds(kLinkChange);
    }
}

// Visits the changed elements one by one, reads each current value and runs the plug-ins on it. A
// missing plug-in part is an internal error, while having no plug-in in use is an ordinary success
// with nothing to do.
int32_t RootMerger::runPluginsForRecordedChanges(DirtyFlagHolder& holder, uint8_t writerTag)
{
    if (m_parts.plugins == nullptr)
        return kResultInternal;
    if (m_parts.pluginsInUse == 0)
        return kResultOk;
    const ChangeMap pending = m_parts.pendingMap();
    const ValueImages images = m_parts.images();
    const WriteSetup setup { &images, m_parts.pluginTable(), WriteContext { writerTag, 0, nullptr, &holder, nullptr } };
    uint32_t ids[kMaxAddressDepth];
    uint32_t indexes[kMaxAddressDepth];
    NodeAddress cursor { ids, indexes, 0 };
    int32_t result = kResultOk;
    for (;;) {
        // The hit writes into the same arrays the cursor reads, so each scan goes on from the
        // element found last. Just the depth has to be carried over; the starting depth of 0
        // begins at the root.
        ChangeScan::Hit hit { ids, indexes, kMaxAddressDepth, 0 };
        const int32_t scan = ChangeScan::nextChange(*m_parts.rootCollection, pending, cursor, true, &hit);
        // A failing scan step ends the run with what it did so far.
        if (isFailure(scan) || (scan & kStatusFound) == 0)
            return result;
        cursor.depth = hit.depth;
        KVariant value;
        // An element whose value cannot be read is skipped, and the scan goes on behind it.
        if (isFailure(ValueReadWalk::getValue(*m_parts.rootCollection, cursor, images, &value, nullptr, nullptr)))
            continue;
        const int32_t run = SetValueWalk::runPlugins(*m_parts.rootCollection, cursor, value, &value, setup);
        // A change counts just when a link was reported too: a run with kStatusChanged alone adds
        // nothing, and one with both bits adds kStatusLinkReported and kStatusLinkChanged. A
        // failed run is passed over.
        if (!isFailure(run) && (run & kStatusLinkReported) != 0) {
            result |= kStatusLinkReported;
            if ((run & kStatusChanged) != 0)
                result |= kStatusLinkChanged;
        }
    }
}

int32_t RootMerger::applyRootInfo(const RootInfo& info, uint32_t flags)
{
    const uint8_t* block = m_parts.tags.getBlock();
    const uint32_t blockSize = m_parts.tags.getBlockSize();
    // Equal bytes in both definitions mean equal layouts, which is what lets the data below be
    // copied as one block.
    if (info.definitionBlock == nullptr || block == nullptr || info.definitionSize != blockSize
        || std::memcmp(info.definitionBlock, block, blockSize) != 0)
        return kResultBadArgument;
    if (info.dataImage == nullptr || info.dataSize != m_parts.dataSize)
        return kResultBadArgument;
    int32_t result = kResultOk;
    if ((flags & 0x01) != 0) {
        DirtyFlagHolder holder(&m_parts.subscriptions, 0, 1, 0);
        const ValueImages images = m_parts.images();
        const NodeImageImport::Source source { info.definitionBlock, info.definitionSize, info.dataImage, info.dataSize,
            true };
        const NodeImageImport::Target target { &images, block, blockSize, nullptr, &holder, nullptr, 0 };
        // Depth 0 addresses the root itself, so the whole tree is imported.
        result = NodeImageImport::import(*m_parts.rootCollection, NodeAddress { nullptr, nullptr, 0 }, source, target);
        if (isFailure(result))
            return result;
    } else if (info.dataImage != m_parts.data) {
        // The block copy records no changes, so subscribers learn nothing from it. memmove allows
        // the two images to overlap.
        std::memmove(m_parts.data, info.dataImage, m_parts.dataSize);
    }
    if ((flags & 0x02) != 0 && info.statusBytes != nullptr && m_parts.status != nullptr
        && info.statusBytes != m_parts.status)
        std::memmove(m_parts.status, info.statusBytes, std::min(info.statusSize, m_parts.statusSize));
    return result;
}

} // namespace MMS
