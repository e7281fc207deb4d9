// The model synchroniser's live changes: taken from the model's change flags root by root,
// filtered, and built one per frame as Set value or Set block.
#include "comctrl/Core/comctrl_MmsSynchronizer.h"
#include "comctrl/Core/comctrl_MmsSynchronizer_p.h"

#include "comctrl/Core/comctrl_Result.h"
#include "devctrl/IFacade.h"
#include "klib/KVariant.h"
#include "mms/ImageFunctions.h"

#include <cstring>
#include <new>

namespace ComControl {

namespace {

    constexpr uint32_t kBigEndian = 2; // images go big-endian on both sides so digests compare
    // Passed to the facade's change queries so that handing out a change also takes its flag;
    // forgetChanges relies on this to reach the end of its loops.
    constexpr uint8_t kClearChange = 1;
    // Room for a path text of the greatest depth, kCnpPathLevelSize characters for each level,
    // plus the terminating zero.
    constexpr uint32_t kNamesSize = kCnpPathLevelSize * kCnpMaxDepth + 1;

} // namespace

using namespace MmsSynchronizerShared;

// Takes one flagged change of the root, from the block imports or from the single values depending
// on block. Only the address is stored, not the value, and valid is set last, so a failed call
// never leaves a change that sendChanges would treat as pending.
int32_t MmsSynchronizer::takeNextChange(uint32_t root, bool block, PendingChange* change)
{
    *change = PendingChange {};
    change->root = root;
    change->block = block;
    const char* name = m_roots[root].name;
    const int32_t result = block
        ? m_facade->nextImportChange(change->ids, change->indexes, &change->depth, kCnpMaxDepth, name, nullptr,
            nullptr, 0, kClearChange)
        : m_facade->nextChange(change->ids, change->indexes, &change->depth, kCnpMaxDepth, name, nullptr, nullptr, 0,
            kClearChange);
    if (result < 0)
        return result;
    if (change->depth > kCnpMaxDepth)
        return kResultFailed;
    change->valid = true;
    return kResultOk;
}

// The root holds the peer's contents as a sink: what was flagged here before it arrived is the
// peer's own value now and goes back no more.
void MmsSynchronizer::forgetChanges(const char* root)
{
    uint32_t ids[kCnpMaxDepth] = {};
    uint32_t indexes[kCnpMaxDepth] = {};
    uint32_t depth = 0;
    // Each call takes one flag, and a negative result means none is left. Block changes and value
    // changes are flagged separately, so both have to be drained.
    while (m_facade->nextImportChange(ids, indexes, &depth, kCnpMaxDepth, root, nullptr, nullptr, 0, kClearChange)
        >= 0) { }
    while (m_facade->nextChange(ids, indexes, &depth, kCnpMaxDepth, root, nullptr, nullptr, 0, kClearChange) >= 0) { }
}

// Looks up the change's own address in the filter image: a non-zero number, a non-empty string or
// a non-empty binary there holds the value back. With Int32 1 at the address the change is
// dropped, with 0 it is sent. Without a filter, or when the filter has no value at that address,
// nothing is held back.
bool MmsSynchronizer::isFiltered(const char* root, const PendingChange& change) const
{
    if (m_filter == nullptr || change.depth == 0)
        return false;
    KVariant value;
    if (mmsImageGetValue(m_filter, m_filterSize, root, change.ids, change.indexes, change.depth, &value) < 0)
        return false;
    switch (value.getType()) {
    case KVariant::TypeInt32:
    case KVariant::TypeUInt32:
        return value.getInteger() != 0;
    case KVariant::TypeString:
        return value.getString() != nullptr && value.getString()[0] != 0;
    case KVariant::TypeBinary:
        return value.getBinarySize() > 0;
    case KVariant::TypeFloat:
        return value.toFloat() != 0.0f;
    default:
        return false;
    }
}

// Fills the address part of a frame. Root and names are stored as pointers, so the caller's
// buffers must live until the frame is built. The numeric ids go in even when names are used; the
// receiver's resolveTarget prefers the names when they are present.
int32_t MmsSynchronizer::fillPath(
    const char* root, const PendingChange& change, bool byNames, CnpSetFrame* fields, char* names, uint32_t namesSize)
{
    fields->channelName = m_channelName;
    fields->rootName = root;
    fields->depth = change.depth;
    std::memcpy(fields->ids, change.ids, sizeof change.ids);
    std::memcpy(fields->indexes, change.indexes, sizeof change.indexes);
    if (!byNames || change.depth == 0)
        return kResultOk;
    if (m_facade->getPathText(names, namesSize, root, change.ids, change.depth) < 0)
        return kResultFailed;
    fields->pathNames = names;
    return kResultOk;
}

// built stays false when the change is not to be sent (filtered, or a value type the frame
// cannot carry); a frame that does not fit answers no room.
int32_t MmsSynchronizer::buildChange(const Output& out, const PendingChange& change, bool* built)
{
    *built = false;
    const RootRecord& record = m_roots[change.root];
    const char* root = record.name;
    const bool byNames = (record.flags & kRootByNames) != 0;
    char names[kNamesSize] = {};
    CnpSetFrame fields;
    if (fillPath(root, change, byNames, &fields, names, sizeof names) < 0)
        return kResultOk;
    if (change.block) {
        uint32_t size = 0;
        // Depth 0 means the whole root: no address is passed and all elements are asked for. The
        // size query and the write below must use the same choice, or the buffer would not match
        // the image.
        if (m_facade->getNodeImageSize(&size, root, change.depth > 0 ? change.ids : nullptr, change.depth,
                change.depth > 0 ? 0 : kAllElements)
            < 0)
            return kResultOk;
        try {
            m_image.resize(size);
        } catch (const std::bad_alloc&) {
            return kResultOk;
        }
        uint32_t written = 0;
        if (size == 0
            || m_facade->writeNodeImage(m_image.data(), &written, size, root, change.depth > 0 ? change.ids : nullptr,
                   change.depth > 0 ? change.indexes : nullptr, change.depth, change.depth > 0 ? 0 : kAllElements,
                   kKeepChanges, kBigEndian, kKeepImports, nullptr)
                < 0)
            return kResultOk;
        fields.origin = kOriginBlock;
        fields.block = m_image.data();
        fields.blockSize = written;
        // A block is not tested by isFiltered; the filter travels with it, and the receiver hands
        // both to the merge.
        fields.filter = m_filter;
        fields.filterSize = m_filterSize;
        // Any failure here is answered as no room, which makes sendChanges keep the change and try
        // it again.
        if (cnpBuildSetBlock(out.buffer, out.capacity, out.length, fields) < 0) {
            *out.length = 0;
            return kResultNoRoom;
        }
        *built = true;
        return kResultOk;
    }
    if (isFiltered(root, change))
        return kResultOk;
    KVariant value;
    uint8_t lastWriter = 0;
    if (m_facade->getValue(&value, &lastWriter, root, change.ids, change.indexes, change.depth, 0) < 0)
        return kResultOk;
    // A server writes received values under its own m_originId, so a last writer equal to it marks
    // a value that came from the peer. With m_originId 5, a value last written by 5 goes out as
    // kOriginEditor and the client's decideWrite drops it as an echo; one last written by 3 goes
    // out as kOriginOther and is written. A client marks all its values as kOriginEditor.
    fields.origin = !m_serverSide || lastWriter == static_cast<uint8_t>(m_originId) ? kOriginEditor : kOriginOther;
    const int32_t result = cnpBuildSetValue(out.buffer, out.capacity, out.length, fields, value);
    if (result == kResultNoRoom) {
        *out.length = 0;
        return kResultNoRoom;
    }
    // Other failures are final, for instance a type the frame cannot carry: built stays false and
    // the change is not kept.
    if (result < 0) {
        *out.length = 0;
        return kResultOk;
    }
    *built = true;
    return kResultOk;
}

// Handles at most one change per call and sets more so that it is called again. The scan starts at
// root 0 each time: with three changes in root 0 and one in root 1, root 1's goes out in the
// fourth call, and the fifth finds nothing and ends the sending.
int32_t MmsSynchronizer::sendChanges(const Output& out, bool* more)
{
    // A change that found no room goes before newly flagged ones. buildChange reads the model
    // again, so the frame carries the value as it is now, not as it was at the first try.
    if (m_pending.valid) {
        bool built = false;
        const int32_t result = buildChange(out, m_pending, &built);
        if (result < 0)
            return result;
        m_pending = PendingChange {};
        *more = true;
        return kResultOk;
    }
    const uint32_t count = localRootCount();
    for (uint32_t i = 0; i < count && i < m_roots.size(); ++i) {
        if ((m_roots[i].flags & kRootShared) == 0)
            continue;
        uint8_t blockPending = 0;
        PendingChange change;
        bool found = false;
        // Blocks go before single values of the same root; if no block change can be taken, the
        // values are still tried.
        if (m_facade->getImportSummary(&blockPending, m_roots[i].name) >= 0 && blockPending != 0)
            found = takeNextChange(i, true, &change) >= 0;
        if (!found)
            found = takeNextChange(i, false, &change) >= 0;
        if (!found)
            continue;
        bool built = false;
        const int32_t result = buildChange(out, change, &built);
        if (result < 0) {
            // Its change flag is already taken: kept to go first next time.
            m_pending = change;
            return result;
        }
        *more = true;
        return kResultOk;
    }
    // Nothing is left in any shared root. The cursor also holds the done marks and digest index of
    // a full synchronisation, so it is cleared here.
    m_cursor = 0;
    m_send = Send::None;
    return kResultOk;
}

} // namespace ComControl
