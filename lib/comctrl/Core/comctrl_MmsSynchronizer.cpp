#include "comctrl/Core/comctrl_MmsSynchronizer.h"

#include "comctrl/Core/comctrl_Result.h"
#include "devctrl/IFacade.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "mms/IField.h"
#include "mms/ImageFunctions.h"

#include <cstring>
#include <new>

namespace ComControl {

namespace {

    constexpr uint8_t kAllElements = 1;
    constexpr uint8_t kKeepChanges = 0;
    constexpr uint8_t kKeepImports = 0;
    constexpr uint32_t kBigEndian = 2; // images go big-endian on both sides so digests compare
    constexpr uint8_t kClearChange = 1;
    constexpr uint8_t kNotifyOthersOnly = 0;
    constexpr uint8_t kClampRange = 0;
    constexpr uint8_t kEditorWriter = 0xF0;
    constexpr uint8_t kEditorWriteFlags = 0;
    constexpr uint8_t kServerWriteFlags = 1;
    constexpr uint32_t kNamesSize = kCnpPathLevelSize * kCnpMaxDepth + 1;

    bool isNoRoom(int32_t result)
    {
        return result == kResultNoRoom;
    }

} // namespace

MmsSynchronizer::MmsSynchronizer() = default;
MmsSynchronizer::~MmsSynchronizer() = default;

void MmsSynchronizer::bindUnit(bool serverSide, IUnitComponentObserver* unit)
{
    m_serverSide = serverSide;
    m_unit = unit;
}

int32_t MmsSynchronizer::bindModelSynchronizer(const char* name, DeviceControl::IFacade* facade,
    const uint8_t* filterData, uint32_t filterSize, uint32_t originId)
{
    if (m_receive != Receive::Idle || name == nullptr || std::strlen(name) > kCnpNameSize)
        return kResultFailed;
    uint32_t largest = 0;
    if (facade != nullptr) {
        uint32_t count = 0;
        if (facade->getRootCount(&count) >= 0) {
            for (uint32_t i = 0; i < count; ++i) {
                char root[kCnpNameSize + 1] = {};
                uint32_t size = 0;
                if (facade->getRootName(root, i) >= 0
                    && facade->getNodeImageSize(&size, root, nullptr, 0, kAllElements) >= 0 && size > largest)
                    largest = size;
            }
        }
    }
    const uint64_t message = largest > 0 ? 2 * uint64_t { largest } + 255 : 0;
    const int32_t result = setLargestMessage(message > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(message));
    if (result < 0)
        return result;
    std::memset(m_channelName, 0, sizeof m_channelName);
    std::strncpy(m_channelName, name, kCnpNameSize - 1);
    m_filter = filterData;
    m_filterSize = filterData != nullptr ? filterSize : 0;
    m_originId = originId;
    m_facade = facade;
    m_images.clear();
    return kResultOk;
}

void MmsSynchronizer::reset()
{
    m_cursor = 0;
    m_receive = Receive::Idle;
    m_send = Send::None;
    m_equal = false;
    m_pending = PendingChange {};
}

void MmsSynchronizer::setReceiveState(Receive state)
{
    const Receive old = m_receive;
    m_receive = state;
    m_cursor = 0;
    if (old != state
        && (old == Receive::Synchronized || state == Receive::Synchronized || state == Receive::Compared)
        && m_unit != nullptr)
        m_unit->onComponentChanged(this);
}

int32_t MmsSynchronizer::requestIfAttached()
{
    return isAttached() ? requestSend() : kResultOk;
}

int32_t MmsSynchronizer::startModelSync(bool sink)
{
    if (!isAttached())
        return kResultNoRoom;
    if (m_facade == nullptr)
        return kResultFailed;
    if (m_send != Send::None)
        return kResultOk;
    if (m_receive != Receive::Idle && m_receive != Receive::Compared)
        return kResultFailed;
    setReceiveState(Receive::Idle);
    m_send = sink ? Send::OpenAsSink : Send::OpenAsSource;
    requestSend();
    return kResultOk;
}

int32_t MmsSynchronizer::compareModel()
{
    if (!isAttached())
        return kResultNoRoom;
    if (m_receive != Receive::Idle || m_send != Send::None)
        return kResultOk;
    m_compareIndex = 0;
    m_send = Send::FirstCompareDigest;
    requestSend();
    return kResultOk;
}

int32_t MmsSynchronizer::acceptModelComparison()
{
    if (!isAttached())
        return kResultNoRoom;
    if (m_send != Send::None)
        return kResultOk;
    if (m_receive != Receive::Compared)
        return kResultFailed;
    setReceiveState(Receive::Idle);
    m_send = Send::AcceptDone;
    requestSend();
    return kResultOk;
}

int32_t MmsSynchronizer::closeModelSync()
{
    if (m_receive == Receive::Idle && m_send == Send::None)
        return kResultOk;
    if (!isAttached())
        return kResultNoRoom;
    m_cursor = 0;
    m_send = Send::Close;
    requestSend();
    return kResultOk;
}

int32_t MmsSynchronizer::resendModel()
{
    if (!isAttached())
        return kResultNoRoom;
    if (m_facade == nullptr)
        return kResultFailed;
    if (m_send != Send::None && m_send != Send::Changes)
        return kResultOk;
    if (m_receive != Receive::Synchronized)
        return kResultFailed;
    const Send previous = m_send;
    m_send = Send::AllRoots;
    requestSend();
    m_send = previous;
    return kResultOk;
}

int32_t MmsSynchronizer::sendModelChanges()
{
    if (m_facade == nullptr || m_receive != Receive::Synchronized)
        return kResultFailed;
    if (m_send != Send::None && m_send != Send::Changes)
        return kResultOk;
    m_cursor = 0;
    m_send = Send::Changes;
    return requestIfAttached();
}

int32_t MmsSynchronizer::getModelSyncState() const
{
    switch (m_receive) {
    case Receive::Idle:
        return m_send == Send::None ? kIdle : kBusy;
    case Receive::Synchronized:
        return kSynchronized;
    case Receive::Comparing:
        return kComparing;
    case Receive::Compared:
        return kCompared;
    default:
        return kBusy;
    }
}

bool MmsSynchronizer::isModelEqual() const
{
    return (m_receive == Receive::Compared || m_receive == Receive::Synchronized) && m_equal;
}

uint32_t MmsSynchronizer::localRootCount() const
{
    uint32_t count = 0;
    if (m_facade == nullptr || m_facade->getRootCount(&count) < 0)
        return 0;
    return count;
}

int32_t MmsSynchronizer::growRoots(uint32_t count)
{
    if (count <= m_roots.size())
        return kResultOk;
    try {
        m_roots.resize(count);
    } catch (const std::bad_alloc&) {
        return kResultRange;
    }
    return kResultOk;
}

int32_t MmsSynchronizer::prepareRoots()
{
    const uint32_t count = localRootCount();
    const int32_t result = growRoots(count + 2);
    if (result < 0)
        return result;
    for (uint32_t i = 0; i < m_roots.size(); ++i) {
        m_roots[i] = RootRecord {};
        if (i < count && m_facade->getRootName(m_roots[i].name, i) >= 0)
            m_roots[i].flags = kRootLocal;
        m_roots[i].name[kCnpNameSize] = 0;
    }
    return kResultOk;
}

const MmsSynchronizer::RootRecord* MmsSynchronizer::findLocalRoot(const char* name) const
{
    for (const RootRecord& record : m_roots) {
        if ((record.flags & kRootLocal) != 0 && std::strncmp(record.name, name, kCnpNameSize) == 0)
            return &record;
    }
    return nullptr;
}

int32_t MmsSynchronizer::computeRootDigest(
    const char* root, uint8_t definitionId[kCnpDigestSize], uint8_t digest[kCnpDigestSize])
{
    std::memset(definitionId, 0, kCnpDigestSize);
    std::memset(digest, 0, kCnpDigestSize);
    const RootImageCache::Entry* image = nullptr;
    const int32_t read = m_images.refresh(m_facade, root, &image);
    if (read == kResultBadArgument)
        return read;
    if (read < 0)
        return kResultOk; // a zero digest differs from any root, so the source sends it whole
    std::memcpy(definitionId, image->definitionId, kCnpDigestSize);
    std::memcpy(digest, image->digest, kCnpDigestSize);
    return image->definitionResult;
}

int32_t MmsSynchronizer::compareRootDigest(
    const uint8_t* frame, uint32_t size, const char** rootName, bool* definitionEqual, bool* contentEqual)
{
    uint8_t peerId[kCnpDigestSize];
    uint8_t peerDigest[kCnpDigestSize];
    int32_t result = cnpParseRootDigest(frame, size, rootName, peerId, peerDigest);
    if (result < 0)
        return result;
    if (*rootName == nullptr)
        return kResultMalformed;
    uint8_t id[kCnpDigestSize];
    uint8_t digest[kCnpDigestSize];
    result = computeRootDigest(*rootName, id, digest);
    if (result < 0)
        return result;
    *definitionEqual = std::memcmp(id, peerId, kCnpDigestSize) == 0;
    *contentEqual = std::memcmp(digest, peerDigest, kCnpDigestSize) == 0;
    return kResultOk;
}

void MmsSynchronizer::recordPeerRoot(const char* name, bool definitionEqual)
{
    for (RootRecord& record : m_roots) {
        if ((record.flags & kRootLocal) != 0 && std::strncmp(record.name, name, kCnpNameSize) == 0) {
            record.flags |= kRootShared;
            if (definitionEqual)
                record.flags &= static_cast<uint8_t>(~kRootByNames);
            else
                record.flags |= kRootByNames;
        }
    }
}

int32_t MmsSynchronizer::buildEmpty(const Output& out, uint32_t code)
{
    if (out.buffer == nullptr || out.capacity == 0)
        return kResultNoRoom;
    return cnpBuildEmpty(out.buffer, out.capacity, out.length, code);
}

int32_t MmsSynchronizer::buildWholeRootBlock(const Output& out, const char* root)
{
    if (out.buffer == nullptr || out.capacity == 0)
        return kResultNoRoom;
    const RootImageCache::Entry* image = nullptr;
    const int32_t read = m_images.refresh(m_facade, root, &image);
    if (read < 0)
        return read;
    CnpSetFrame fields;
    fields.channelName = m_channelName;
    fields.rootName = root;
    fields.origin = kOriginBlock;
    fields.block = image->wireImage.data();
    fields.blockSize = static_cast<uint32_t>(image->wireImage.size());
    fields.filter = m_filter;
    fields.filterSize = m_filterSize;
    return cnpBuildSetBlock(out.buffer, out.capacity, out.length, fields);
}

// A reply that does not fit holds the received frame: it is handled again once there is room.
bool MmsSynchronizer::replyOrHold(const Output& out, int32_t built, uint8_t* flags)
{
    if (built >= 0)
        return true;
    *out.length = 0;
    *flags |= kProcessHold;
    return false;
}

int32_t MmsSynchronizer::replyCloseAndIdle(const Output& out, uint8_t* flags)
{
    if (!replyOrHold(out, buildEmpty(out, kCnpCloseAck), flags))
        return kResultOk;
    m_equal = false;
    setReceiveState(Receive::Idle);
    return kResultOk;
}

int32_t MmsSynchronizer::consume(
    uint8_t* buffer, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    const Output out { buffer, capacity, length };
    uint32_t code = 0;
    const int32_t header = cnpGetCommand(frame, size, kCnpVersion, &code, nullptr);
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
        if (code == kCnpCloseAck)
            return replyCloseAndIdle(out, flags);
        return kResultOk;
    case Receive::Accepting:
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

int32_t MmsSynchronizer::onIdle(const Output& out, uint32_t code, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    switch (code) {
    case kCnpOpen: {
        const char* name = nullptr;
        bool peerIsSink = false;
        const int32_t result = cnpParseOpen(frame, size, &name, &peerIsSink);
        if (result < 0)
            return result;
        if (name == nullptr || std::strncmp(name, m_channelName, kCnpNameSize) != 0)
            return kResultOk;
        const int32_t prepared = prepareRoots();
        if (prepared < 0)
            return prepared;
        setReceiveState(peerIsSink ? Receive::Source : Receive::Sink);
        m_send = Send::Digests;
        *flags |= kProcessMore;
        return kResultOk;
    }
    case kCnpTransferDone: {
        if (!replyOrHold(out, buildEmpty(out, kCnpTransferDoneAck), flags))
            return kResultOk;
        // The peer accepted a comparison: the root list is prepared before its roots are shared.
        const int32_t prepared = prepareRoots();
        if (prepared < 0)
            return prepared;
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

int32_t MmsSynchronizer::onSourceOrSink(
    const Output& out, uint32_t code, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    switch (code) {
    case kCnpTransferDone:
        if (!replyOrHold(out, buildEmpty(out, kCnpTransferDoneAck), flags))
            return kResultOk;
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
        if (m_receive == Receive::Source && !contentEqual && findLocalRoot(root) != nullptr) {
            const int32_t built = buildWholeRootBlock(out, root);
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
        return m_receive == Receive::Sink ? applySetBlock(frame, size, false) : kResultOk;
    default:
        return kResultOk;
    }
}

int32_t MmsSynchronizer::onCompareAnswer(const Output& out, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    uint32_t status = 0;
    const char* root = nullptr;
    bool definitionEqual = false;
    bool contentEqual = false;
    if (cnpParseRootDigestAnswer(frame, size, &status, &root, &definitionEqual, &contentEqual) < 0)
        return kResultOk;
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
        m_roots[m_compareIndex].flags |= kRootShared;
        m_compareIndex = next;
        return kResultOk;
    }
    m_roots[m_compareIndex].flags |= kRootShared;
    m_equal = true;
    setReceiveState(Receive::Compared);
    return kResultOk;
}

bool MmsSynchronizer::resolveTarget(const CnpSetFrame& fields, const char** root, uint32_t ids[kCnpMaxDepth])
{
    *root = fields.rootName != nullptr && fields.rootName[0] != 0 ? fields.rootName : nullptr;
    if (fields.pathNames == nullptr || fields.depth == 0) {
        std::memcpy(ids, fields.ids, sizeof fields.ids);
        return true;
    }
    uint32_t depth = 0;
    const uint32_t pathLength = static_cast<uint32_t>(std::strlen(fields.pathNames) + 1);
    if (m_facade->resolvePath(ids, &depth, kCnpMaxDepth, *root, fields.pathNames, pathLength) < 0
        || depth != fields.depth)
        return false;
    return true;
}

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
    if (!inSynchronized)
        flags = 0;
    // The model checks image and filter whole before it writes anything.
    const int32_t merged = m_facade->mergeRootImage(fields.block, fields.blockSize, fields.filter, fields.filterSize,
        root, fields.depth > 0 ? ids : nullptr, fields.depth > 0 ? fields.indexes : nullptr, fields.depth, writer,
        kNotifyOthersOnly, flags, 0);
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
    if (copy->mergeRootImage(fields.filter, fields.filterSize, nullptr, 0, root, addressIds, addressIndexes,
            fields.depth, 0, kNotifyOthersOnly, 0, 0, 0)
            >= 0
        && copy->getNodeImageSize(&size, root, addressIds, fields.depth, kAllElements) >= 0 && size > 0) {
        try {
            filter.resize(size);
        } catch (const std::bad_alloc&) {
            filter.clear();
        }
        uint32_t written = 0;
        if (!filter.empty()
            && copy->writeNodeImage(filter.data(), &written, size, root, addressIds, addressIndexes, fields.depth,
                   kAllElements, kKeepChanges, 0, 0, kKeepImports, nullptr)
                >= 0
            && written > 0) {
            m_facade->mergeRootImage(fields.block, fields.blockSize, filter.data(), written, root, addressIds,
                addressIndexes, fields.depth, writer, kNotifyOthersOnly, flags, 0);
        }
    }
    m_facade->deleteIsolatedCopy(copy);
    return kResultOk;
}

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
        setReceiveState(Receive::Closing);
        m_send = Send::None;
        return kResultOk;
    case Send::AcceptDone:
        if (buildEmpty(out, kCnpTransferDone) < 0)
            return kResultNoRoom;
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
    if (computed < 0)
        return computed == kResultNoRoom ? kResultFailed : computed;
    if (cnpBuildRootDigest(out.buffer, out.capacity, out.length, m_roots[index].name, id, digest) < 0) {
        *out.length = 0;
        return kResultNoRoom;
    }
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
    if (localRootCount() == 0) {
        m_equal = true;
        m_send = Send::None;
        setReceiveState(Receive::Compared);
        return kResultOk;
    }
    char root[kCnpNameSize + 1] = {};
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
        if (m_facade->getRootName(root, i) < 0)
            continue;
        result = buildWholeRootBlock(out, root);
    }
    if (result < 0)
        *out.length = 0;
    return result < 0 ? kResultNoRoom : kResultOk;
}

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
        fields.filter = m_filter;
        fields.filterSize = m_filterSize;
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
    fields.origin = !m_serverSide || lastWriter == static_cast<uint8_t>(m_originId) ? kOriginEditor : kOriginOther;
    const int32_t result = cnpBuildSetValue(out.buffer, out.capacity, out.length, fields, value);
    if (result == kResultNoRoom) {
        *out.length = 0;
        return kResultNoRoom;
    }
    if (result < 0) {
        *out.length = 0;
        return kResultOk;
    }
    *built = true;
    return kResultOk;
}

int32_t MmsSynchronizer::sendChanges(const Output& out, bool* more)
{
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
    m_cursor = 0;
    m_send = Send::None;
    return kResultOk;
}

} // namespace ComControl
