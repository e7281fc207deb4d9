// The model synchroniser's sending side: the frame each send state produces, and the full
// synchronisation's digests and whole roots.
#include "comctrl/Core/comctrl_MmsSynchronizer.h"

#include "comctrl/Core/comctrl_Result.h"
#include "devctrl/IFacade.h"

namespace ComControl {

// Builds at most one frame for the present send state. State changes follow a successful build, so
// after kResultNoRoom the next call makes the same frame again. With nothing to send the answer is
// kResultFailed, not an empty success.
int32_t MmsSynchronizer::produce(uint8_t* buffer, uint32_t capacity, uint32_t* length, bool* more)
{
    if (buffer == nullptr || capacity == 0)
        return kResultNoRoom;
    const Output out { buffer, capacity, length };
    *more = false;
    switch (m_send) {
    case Send::None:
        return kResultFailed;
    case Send::OpenAsSource:
    case Send::OpenAsSink: {
        const bool sink = m_send == Send::OpenAsSink;
        *more = true;
        if (cnpBuildOpen(buffer, capacity, length, m_channelName, sink) < 0) {
            *length = 0;
            return kResultNoRoom;
        }
        const int32_t prepared = prepareRoots();
        if (prepared < 0)
            return prepared;
        // The Open frame carries the same role, and the peer's onIdle takes the opposite one.
        setReceiveState(sink ? Receive::Sink : Receive::Source);
        m_send = Send::Digests;
        return kResultOk;
    }
    case Send::Digests:
        return sendDigests(out, more);
    case Send::FirstCompareDigest:
        return sendFirstCompareDigest(out);
    case Send::Close:
        if (buildEmpty(out, kCnpClose) < 0)
            return kResultNoRoom;
        // No further frame is sent from here; the move to Idle waits for the peer's CloseAck.
        setReceiveState(Receive::Closing);
        m_send = Send::None;
        return kResultOk;
    case Send::AcceptDone:
        if (buildEmpty(out, kCnpTransferDone) < 0)
            return kResultNoRoom;
        // The peer takes this TransferDone in its Idle state, shares its roots and acknowledges;
        // consume then moves from Accepting to Synchronized.
        setReceiveState(Receive::Accepting);
        m_send = Send::None;
        return kResultOk;
    case Send::Changes:
        return sendChanges(out, more);
    case Send::AllRoots:
        return sendAllRoots(out);
    }
    return kResultFailed;
}

// Sends one digest per call, with the root index in the masked bits of m_cursor. With two local
// roots, index 0 and 1 send digests and index 2 sends TransferDone. The first root without
// kRootLocal ends the list, so local roots have to stand in front.
int32_t MmsSynchronizer::sendDigests(const Output& out, bool* more)
{
    if ((m_cursor & kOwnDoneAcknowledged) != 0)
        return kResultOk;
    const uint32_t index = m_cursor & kCursorIndexMask;
    if (index >= m_roots.size() || (m_roots[index].flags & kRootLocal) == 0) {
        if (buildEmpty(out, kCnpTransferDone) < 0) {
            *out.length = 0;
            return kResultNoRoom;
        }
        m_send = Send::None;
        return kResultOk;
    }
    uint8_t id[kCnpDigestSize];
    uint8_t digest[kCnpDigestSize];
    const int32_t computed = computeRootDigest(m_roots[index].name, id, digest);
    // To the caller kResultNoRoom means the output is too small and the call is worth repeating; a
    // digest that cannot be computed must not look like that.
    if (computed < 0)
        return computed == kResultNoRoom ? kResultFailed : computed;
    if (cnpBuildRootDigest(out.buffer, out.capacity, out.length, m_roots[index].name, id, digest) < 0) {
        *out.length = 0;
        return kResultNoRoom;
    }
    // Only the index bits advance. The others are kept because onSourceOrSink may already have
    // left a done mark in the same variable.
    m_cursor = (m_cursor & ~kCursorIndexMask) | ((index + 1) & kCursorIndexMask);
    *more = true;
    return kResultOk;
}

int32_t MmsSynchronizer::sendFirstCompareDigest(const Output& out)
{
    m_compareIndex = 0;
    if (m_facade == nullptr) {
        m_equal = false;
        m_send = Send::None;
        setReceiveState(Receive::Idle);
        return kResultOk;
    }
    // Without local roots there is nothing to ask the peer, so the comparison is equal at once.
    if (localRootCount() == 0) {
        m_equal = true;
        m_send = Send::None;
        setReceiveState(Receive::Compared);
        return kResultOk;
    }
    char root[kCnpNameSize + 1] = {};
    // The name comes from the facade because the root list is prepared only after the frame is
    // built.
    if (m_facade->getRootName(root, 0) < 0)
        return kResultFailed;
    uint8_t id[kCnpDigestSize];
    uint8_t digest[kCnpDigestSize];
    const int32_t computed = computeRootDigest(root, id, digest);
    if (computed < 0)
        return computed == kResultNoRoom ? kResultFailed : computed;
    if (cnpBuildRootDigest(out.buffer, out.capacity, out.length, root, id, digest) < 0) {
        *out.length = 0;
        return kResultNoRoom;
    }
    // onCompareAnswer looks up names in m_roots, so the list must be ready before the state
    // becomes Comparing.
    const int32_t prepared = prepareRoots();
    if (prepared < 0)
        return prepared;
    m_send = Send::None;
    setReceiveState(Receive::Comparing);
    return kResultOk;
}

int32_t MmsSynchronizer::sendAllRoots(const Output& out)
{
    // Every field of this system has one root; with more, the last root's frame is handed out.
    const uint32_t count = localRootCount();
    int32_t result = kResultOk;
    for (uint32_t i = 0; i < count; ++i) {
        char root[kCnpNameSize + 1] = {};
        // A root whose name cannot be read is skipped and leaves the previous result standing.
        if (m_facade->getRootName(root, i) < 0)
            continue;
        result = buildWholeRootBlock(out, root);
    }
    if (result < 0)
        *out.length = 0;
    // Any failure of the last build is reported as no room, with the output emptied.
    return result < 0 ? kResultNoRoom : kResultOk;
}

} // namespace ComControl
