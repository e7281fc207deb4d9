// The model synchroniser's receiving side: the frames taken in each receive state, and the
// peer's Set value and Set block frames written into the local model.
#include "comctrl/Core/comctrl_MmsSynchronizer.h"
#include "comctrl/Core/comctrl_MmsSynchronizer_p.h"

#include "comctrl/Core/comctrl_Result.h"
#include "devctrl/IFacade.h"
#include "klib/KVariant.h"
#include "mms/IField.h"

#include <cstring>
#include <new>
#include <vector>

namespace ComControl {

namespace {

    constexpr uint8_t kNotifyOthersOnly = 0;
    constexpr uint8_t kClampRange = 0;
    // The writer id a client records for values received from the server.
    constexpr uint8_t kEditorWriter = 0xF0;
    constexpr uint8_t kEditorWriteFlags = 0;
    // Used by a server for live changes; applySetBlock replaces it with 0 during a full
    // synchronisation.
    constexpr uint8_t kServerWriteFlags = 1;

    bool isNoRoom(int32_t result)
    {
        return result == kResultNoRoom;
    }

} // namespace

using namespace MmsSynchronizerShared;

// A reply that does not fit holds the received frame: it is handled again once there is room.
bool MmsSynchronizer::replyOrHold(const Output& out, int32_t built, uint8_t* flags)
{
    // On false the caller has to return without changing its state, since the same frame comes in
    // again. That is why the handlers build their reply first and switch state afterwards.
    if (built >= 0)
        return true;
    *out.length = 0;
    *flags |= kProcessHold;
    return false;
}

// The state changes only once the acknowledgement is built. If it does not fit, the received frame
// is held and the connection stays in its present state until the next try.
int32_t MmsSynchronizer::replyCloseAndIdle(const Output& out, uint8_t* flags)
{
    if (!replyOrHold(out, buildEmpty(out, kCnpCloseAck), flags))
        return kResultOk;
    m_equal = false;
    setReceiveState(Receive::Idle);
    return kResultOk;
}

// Routes a received frame by receive state. A code that the state does not expect is dropped with
// kResultOk; cases that break, rather than return, still reach the common handling of Close at the
// end.
int32_t MmsSynchronizer::consume(
    uint8_t* buffer, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    const Output out { buffer, capacity, length };
    uint32_t code = 0;
    const int32_t header = cnpGetCommand(frame, size, kCnpVersion, &code, nullptr);
    // During a full synchronisation a frame with an unreadable header is skipped; in the other
    // states the error goes back to the caller.
    if (header < 0)
        return m_receive == Receive::Source || m_receive == Receive::Sink ? kResultOk : header;
    switch (m_receive) {
    case Receive::Idle:
        return onIdle(out, code, frame, size, flags);
    case Receive::Source:
    case Receive::Sink:
        return onSourceOrSink(out, code, frame, size, flags);
    case Receive::Synchronized:
        if (code == kCnpSetValue)
            return applySetValue(frame, size);
        if (code == kCnpSetBlock)
            return applySetBlock(frame, size, true);
        break;
    case Receive::Comparing:
        if (code == kCnpRootDigestAnswer)
            return onCompareAnswer(out, frame, size, flags);
        break;
    case Receive::Closing:
        // The peer's CloseAck is answered with one of our own. A peer that is already idle ignores
        // it in onIdle's default case, so the exchange ends there.
        if (code == kCnpCloseAck)
            return replyCloseAndIdle(out, flags);
        return kResultOk;
    case Receive::Accepting:
        // Answers the TransferDone that produce sent for Send::AcceptDone; only now may live
        // changes be taken.
        if (code == kCnpTransferDoneAck) {
            setReceiveState(Receive::Synchronized);
            return kResultOk;
        }
        break;
    case Receive::Compared:
        break;
    }
    if (code == kCnpClose)
        return replyCloseAndIdle(out, flags);
    return kResultOk;
}

// Idle is where the passive side of each exchange starts: a full synchronisation by Open, an
// accepted comparison by TransferDone, or a single digest question that is answered without
// leaving Idle.
int32_t MmsSynchronizer::onIdle(const Output& out, uint32_t code, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    switch (code) {
    case kCnpOpen: {
        const char* name = nullptr;
        bool peerIsSink = false;
        const int32_t result = cnpParseOpen(frame, size, &name, &peerIsSink);
        if (result < 0)
            return result;
        // An Open for another channel is ignored without a reply. Names are compared over at most
        // kCnpNameSize characters.
        if (name == nullptr || std::strncmp(name, m_channelName, kCnpNameSize) != 0)
            return kResultOk;
        const int32_t prepared = prepareRoots();
        if (prepared < 0)
            return prepared;
        // The two sides take opposite roles: a peer that opens as sink makes this side the source.
        // Both then send their digests, hence Send::Digests and the request for more processing.
        setReceiveState(peerIsSink ? Receive::Source : Receive::Sink);
        m_send = Send::Digests;
        *flags |= kProcessMore;
        return kResultOk;
    }
    case kCnpTransferDone: {
        // The acknowledgement comes first so that a held frame has not yet touched the root list
        // or its flags.
        if (!replyOrHold(out, buildEmpty(out, kCnpTransferDoneAck), flags))
            return kResultOk;
        // The peer accepted a comparison: the root list is prepared before its roots are shared.
        const int32_t prepared = prepareRoots();
        if (prepared < 0)
            return prepared;
        // All local roots may be shared at once, because the peer accepts only after the
        // comparison; sendChanges skips roots without this flag.
        const uint32_t count = localRootCount();
        for (uint32_t i = 0; i < count && i < m_roots.size(); ++i)
            m_roots[i].flags |= kRootShared;
        setReceiveState(Receive::Synchronized);
        return kResultOk;
    }
    case kCnpTransferDoneAck:
        setReceiveState(Receive::Synchronized);
        return kResultOk;
    case kCnpClose:
        if (replyOrHold(out, buildEmpty(out, kCnpCloseAck), flags))
            m_equal = false;
        return kResultOk;
    case kCnpRootDigest: {
        const char* root = nullptr;
        bool definitionEqual = false;
        bool contentEqual = false;
        const int32_t result = compareRootDigest(frame, size, &root, &definitionEqual, &contentEqual);
        if (result < 0)
            return result;
        // The answer carries differences, so both results are negated. Without an output buffer
        // the frame is held like any reply that does not fit.
        replyOrHold(out,
            out.buffer == nullptr ? kResultNoRoom
                                  : cnpBuildRootDigestAnswer(out.buffer, out.capacity, out.length, 0, root,
                                      !definitionEqual, !contentEqual),
            flags);
        return kResultOk;
    }
    default:
        return kResultOk;
    }
}

// Runs the full synchronisation until both directions are done: our TransferDone acknowledged and
// the peer's received. The two can come in either order; the first leaves a mark in m_cursor and
// the second finds it and switches to Synchronized.
int32_t MmsSynchronizer::onSourceOrSink(
    const Output& out, uint32_t code, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    switch (code) {
    case kCnpTransferDone:
        if (!replyOrHold(out, buildEmpty(out, kCnpTransferDoneAck), flags))
            return kResultOk;
        // If our own TransferDone was acknowledged earlier, this was the last missing half.
        // Otherwise the mark is left for the kCnpTransferDoneAck case.
        if ((m_cursor & kOwnDoneAcknowledged) != 0)
            setReceiveState(Receive::Synchronized);
        else
            m_cursor |= kPeerDoneReceived;
        return kResultOk;
    case kCnpTransferDoneAck:
        if ((m_cursor & kPeerDoneReceived) != 0)
            setReceiveState(Receive::Synchronized);
        else
            m_cursor |= kOwnDoneAcknowledged;
        return kResultOk;
    case kCnpClose:
        return replyCloseAndIdle(out, flags);
    case kCnpRootDigest: {
        const char* root = nullptr;
        bool definitionEqual = false;
        bool contentEqual = false;
        const int32_t result = compareRootDigest(frame, size, &root, &definitionEqual, &contentEqual);
        if (result < 0)
            return result;
        recordPeerRoot(root, definitionEqual);
        // With equal contents the source sends no block, so the local change flags have to be
        // dropped here; otherwise applySetBlock does it when the whole root arrives.
        if (m_receive == Receive::Sink && contentEqual && findLocalRoot(root) != nullptr)
            forgetChanges(root);
        // The source answers a differing digest directly with the whole root instead of a digest
        // answer. Roots that do not exist locally are passed over.
        if (m_receive == Receive::Source && !contentEqual && findLocalRoot(root) != nullptr) {
            const int32_t built = buildWholeRootBlock(out, root);
            // Lack of room holds the digest frame, so the comparison and the block are done again
            // later. Other errors empty the output and are returned.
            if (isNoRoom(built) || built >= 0) {
                replyOrHold(out, built, flags);
                return kResultOk;
            }
            *out.length = 0;
            return built;
        }
        return kResultOk;
    }
    case kCnpSetBlock:
        // Contents flow only from source to sink, so a source ignores blocks until it is
        // synchronized.
        return m_receive == Receive::Sink ? applySetBlock(frame, size, false) : kResultOk;
    default:
        return kResultOk;
    }
}

// Walks the roots one question at a time. With three roots, sendFirstCompareDigest asks for root
// 0, the answers for 0 and 1 each send the next digest, and the answer for 2 sets m_equal. The
// first mismatch ends the walk as unequal.
int32_t MmsSynchronizer::onCompareAnswer(const Output& out, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    uint32_t status = 0;
    const char* root = nullptr;
    bool definitionEqual = false;
    bool contentEqual = false;
    if (cnpParseRootDigestAnswer(frame, size, &status, &root, &definitionEqual, &contentEqual) < 0)
        return kResultOk;
    // The status is read as signed, so a peer's error code counts as a mismatch, as does an answer
    // about a root other than the one just asked for.
    const bool same = static_cast<int32_t>(status) >= 0 && root != nullptr && m_compareIndex < m_roots.size()
        && std::strncmp(root, m_roots[m_compareIndex].name, kCnpNameSize) == 0 && definitionEqual && contentEqual;
    if (!same) {
        m_equal = false;
        setReceiveState(Receive::Compared);
        return kResultOk;
    }
    const uint32_t next = m_compareIndex + 1;
    if (next < localRootCount() && next < m_roots.size()) {
        uint8_t id[kCnpDigestSize];
        uint8_t digest[kCnpDigestSize];
        const int32_t computed = computeRootDigest(m_roots[next].name, id, digest);
        if (computed < 0)
            return computed;
        if (!replyOrHold(out,
                out.buffer == nullptr
                    ? kResultNoRoom
                    : cnpBuildRootDigest(out.buffer, out.capacity, out.length, m_roots[next].name, id, digest),
                flags))
            return kResultOk; // the digest is built again once the queue has room
        // Index and flag move only after the next digest is built. If they moved earlier, a held
        // answer would be compared with the wrong root when it is handled again.
        m_roots[m_compareIndex].flags |= kRootShared;
        m_compareIndex = next;
        return kResultOk;
    }
    m_roots[m_compareIndex].flags |= kRootShared;
    m_equal = true;
    setReceiveState(Receive::Compared);
    return kResultOk;
}

// Turns a frame's address into local ids. An empty root name becomes null. Path names take
// precedence over the numeric ids, so both sides can number their fields differently; false makes
// the caller skip the frame.
bool MmsSynchronizer::resolveTarget(const CnpSetFrame& fields, const char** root, uint32_t ids[kCnpMaxDepth])
{
    *root = fields.rootName != nullptr && fields.rootName[0] != 0 ? fields.rootName : nullptr;
    if (fields.pathNames == nullptr || fields.depth == 0) {
        std::memcpy(ids, fields.ids, sizeof fields.ids);
        return true;
    }
    uint32_t depth = 0;
    // The length passed on includes the terminating zero.
    const uint32_t pathLength = static_cast<uint32_t>(std::strlen(fields.pathNames) + 1);
    // The indexes are used level by level with the resolved ids, so a path of another depth than
    // the frame states is refused.
    if (m_facade->resolvePath(ids, &depth, kCnpMaxDepth, *root, fields.pathNames, pathLength) < 0
        || depth != fields.depth)
        return false;
    return true;
}

// Decides whether a received change is written and under which writer. A server accepts any origin
// and writes under m_originId, which buildChange later uses to recognise the value as the peer's
// own.
bool MmsSynchronizer::decideWrite(uint32_t origin, uint8_t* writer, uint8_t* flags) const
{
    if (m_serverSide) {
        *writer = static_cast<uint8_t>(m_originId);
        *flags = kServerWriteFlags;
        return true;
    }
    if (origin == kOriginEditor)
        return false; // the echo of the editor's own change
    *writer = kEditorWriter;
    *flags = kEditorWriteFlags;
    return true;
}

// Writes one received value. A malformed frame or a foreign channel is an error; an address that
// cannot be resolved or an echo is skipped with kResultOk.
int32_t MmsSynchronizer::applySetValue(const uint8_t* frame, uint32_t size)
{
    if (m_facade == nullptr)
        return kResultBadArgument;
    CnpSetFrame fields;
    KVariant value;
    if (cnpParseSetValue(frame, size, &fields, &value) < 0 || fields.channelName == nullptr
        || std::strncmp(fields.channelName, m_channelName, kCnpNameSize) != 0)
        return kResultMalformed;
    const char* root = nullptr;
    uint32_t ids[kCnpMaxDepth] = {};
    // A single value needs a path, so depth 0 is skipped here, while applySetBlock takes it as the
    // whole root.
    if (fields.depth == 0 || !resolveTarget(fields, &root, ids))
        return kResultOk;
    uint8_t writer = 0;
    uint8_t flags = 0;
    if (!decideWrite(fields.origin, &writer, &flags))
        return kResultOk;
    m_facade->setValue(value, root, ids, fields.indexes, fields.depth, writer, kNotifyOthersOnly, kClampRange, flags,
        nullptr);
    return kResultOk;
}

// Used both for live blocks and for the whole roots of a full synchronisation; inSynchronized
// tells them apart, because only the latter replace what was flagged locally.
int32_t MmsSynchronizer::applySetBlock(const uint8_t* frame, uint32_t size, bool inSynchronized)
{
    if (m_facade == nullptr)
        return kResultBadArgument;
    CnpSetFrame fields;
    if (cnpParseSetBlock(frame, size, &fields) < 0 || fields.channelName == nullptr
        || std::strncmp(fields.channelName, m_channelName, kCnpNameSize) != 0)
        return kResultMalformed;
    const char* root = nullptr;
    uint32_t ids[kCnpMaxDepth] = {};
    if (fields.block == nullptr || !resolveTarget(fields, &root, ids))
        return kResultOk;
    uint8_t writer = 0;
    uint8_t flags = 0;
    if (!decideWrite(fields.origin, &writer, &flags))
        return kResultOk;
    if (!inSynchronized) {
        flags = 0;
        // Done before the merge, so only flags older than the peer's contents are dropped. A block
        // for part of a root leaves the flags alone.
        if (fields.depth == 0)
            forgetChanges(root);
    }
    // The model checks image and filter whole before it writes anything.
    const int32_t merged = m_facade->mergeRootImage(fields.block, fields.blockSize, fields.filter, fields.filterSize,
        root, fields.depth > 0 ? ids : nullptr, fields.depth > 0 ? fields.indexes : nullptr, fields.depth, writer,
        kNotifyOthersOnly, flags, 0);
    // Without a filter there is nothing to convert, so a failed merge is not repeated. With one,
    // the filter's layout may be what was refused, and a second try is made with a local version
    // of it.
    if (merged >= 0 || fields.filter == nullptr)
        return kResultOk;
    return mergeWithLocalFilter(fields, root, ids, writer, flags);
}

// The peer's filter in the local layout: written into a private copy of the field at the same
// address, then read back from there.
int32_t MmsSynchronizer::mergeWithLocalFilter(
    const CnpSetFrame& fields, const char* root, const uint32_t* ids, uint8_t writer, uint8_t flags)
{
    MMS::IField* copy = nullptr;
    if (m_facade->createIsolatedCopy(&copy) < 0 || copy == nullptr)
        return kResultOk;
    const uint32_t* addressIds = fields.depth > 0 ? ids : nullptr;
    const uint32_t* addressIndexes = fields.depth > 0 ? fields.indexes : nullptr;
    uint32_t size = 0;
    std::vector<uint8_t> filter;
    // The filter is merged as if it were contents. That happens in the copy, so the live model
    // never holds filter values.
    if (copy->mergeRootImage(fields.filter, fields.filterSize, nullptr, 0, root, addressIds, addressIndexes,
            fields.depth, 0, kNotifyOthersOnly, 0, 0, 0)
            >= 0
        && copy->getNodeImageSize(&size, root, addressIds, fields.depth, kAllElements) >= 0 && size > 0) {
        try {
            filter.resize(size);
        } catch (const std::bad_alloc&) {
            // An empty filter skips the merge below but still reaches the release of the copy.
            filter.clear();
        }
        uint32_t written = 0;
        if (!filter.empty()
            && copy->writeNodeImage(filter.data(), &written, size, root, addressIds, addressIndexes, fields.depth,
                   kAllElements, kKeepChanges, 0, 0, kKeepImports, nullptr)
                >= 0
            && written > 0) {
            // Same block and address as the first try, only with the filter as the local field
            // writes it out.
            m_facade->mergeRootImage(fields.block, fields.blockSize, filter.data(), written, root, addressIds,
                addressIndexes, fields.depth, writer, kNotifyOthersOnly, flags, 0);
        }
    }
    // From its creation on, every path has to come through here, since the copy is released only
    // by this call.
    m_facade->deleteIsolatedCopy(copy);
    return kResultOk;
}

} // namespace ComControl
