// The model synchroniser: its binding, the requests that start, compare, accept, close and
// resend, its states, and the root list with the digests both ends compare.
#include "comctrl/Core/comctrl_MmsSynchronizer.h"
#include "comctrl/Core/comctrl_MmsSynchronizer_p.h"

#include "comctrl/Core/comctrl_Result.h"
#include "devctrl/IFacade.h"

#include <cstring>
#include <new>

namespace ComControl {

using namespace MmsSynchronizerShared;

MmsSynchronizer::MmsSynchronizer() = default;
MmsSynchronizer::~MmsSynchronizer() = default;

// The unit is not owned and may be null, in which case setReceiveState skips its notification.
void MmsSynchronizer::bindUnit(bool serverSide, IUnitComponentObserver* unit)
{
    m_serverSide = serverSide;
    m_unit = unit;
}

// Refused unless the receive phase is idle, so the facade cannot change under a running exchange.
// The facade and filterData are kept as bare pointers, not copied, so the caller must keep both
// alive while they are bound. A null facade is accepted here, but startModelSync, resendModel and
// sendModelChanges then fail.
int32_t MmsSynchronizer::bindModelSynchronizer(const char* name, DeviceControl::IFacade* facade,
    const uint8_t* filterData, uint32_t filterSize, uint32_t originId)
{
    if (m_receive != Receive::Idle || name == nullptr || std::strlen(name) > kCnpNameSize)
        return kResultFailed;
    uint32_t largest = 0;
    // Looks for the largest root image, since a whole root travels in one Set block. A root whose
    // name or size cannot be read is passed over and does not fail the binding.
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
    // The sum is done in 64 bits because doubling can pass 32: a largest root of 1000 bytes gives
    // 2255, while 0x80000000 gives 0x1000000FF, which the next line caps at 0xFFFFFFFF. Without a
    // readable root the size is 0.
    const uint64_t message = largest > 0 ? 2 * uint64_t { largest } + 255 : 0;
    const int32_t result = setLargestMessage(message > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(message));
    // Nothing of the binding has been stored yet, so a refused message size leaves the earlier
    // name, filter and facade in force.
    if (result < 0)
        return result;
    std::memset(m_channelName, 0, sizeof m_channelName);
    std::strncpy(m_channelName, name, kCnpNameSize - 1);
    m_filter = filterData;
    m_filterSize = filterData != nullptr ? filterSize : 0;
    m_originId = originId;
    m_facade = facade;
    // Cached images were read through the previous facade and must not be compared or sent for the
    // new one.
    m_images.clear();
    return kResultOk;
}

// Returns to idle by setting the fields directly, not through setReceiveState, so the unit gets no
// onComponentChanged. The binding, the root table and the cached images stay.
void MmsSynchronizer::reset()
{
    m_cursor = 0;
    m_receive = Receive::Idle;
    m_send = Send::None;
    m_equal = false;
    m_pending = PendingChange {};
}

// Restarts the cursor even when the state stays the same, because each phase counts from zero. The
// unit hears only of entering or leaving Synchronized and of entering Compared; going from
// Compared to Idle is silent. The callback comes last, so an observer that queries the state sees
// the new one.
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

// Can start from idle or straight from a finished comparison, whose result is dropped by going
// back to Idle first. If a step is already queued, kResultOk comes back without looking at sink,
// so the earlier request keeps its direction.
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

// kResultOk does not prove that a new comparison begins: outside idle, for instance when
// Synchronized or already Compared, the call changes nothing.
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
    // Idle together with the queued AcceptDone reads as kBusy in getModelSyncState, so the caller
    // does not see idle before that step is gone.
    setReceiveState(Receive::Idle);
    m_send = Send::AcceptDone;
    requestSend();
    return kResultOk;
}

// Closing an idle synchroniser succeeds even when detached, hence the idle test before the
// attachment test. Otherwise Close replaces any queued step, while m_receive keeps its phase here.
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

// Restarts the scan at the first root, also when Changes is already queued, so a change in a root
// the cursor has passed is not left behind. When detached the step stays queued and the result is
// still kResultOk.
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
        // A queued request has not moved m_receive yet, so idle alone is not enough to report
        // kIdle.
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

// The stored flag counts only in the two settled phases; while an exchange runs the answer is
// false whatever m_equal holds.
bool MmsSynchronizer::isModelEqual() const
{
    return (m_receive == Receive::Compared || m_receive == Receive::Synchronized) && m_equal;
}

// A missing facade or a failed count reads as no roots, so callers need no error path of their
// own.
uint32_t MmsSynchronizer::localRootCount() const
{
    uint32_t count = 0;
    if (m_facade == nullptr || m_facade->getRootCount(&count) < 0)
        return 0;
    return count;
}

// Only ever enlarges the table. Growing may move the records, so pointers from findLocalRoot do
// not survive it. Running out of memory becomes kResultRange instead of an exception.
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

// Rebuilds the table from the model and clears every record, including those left from a larger
// model. With 3 roots there are at least 5 records; the ones past the third, and any whose name
// cannot be read, keep flags 0 and are skipped by findLocalRoot.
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

// Both outputs are zeroed first, so they are defined on every return. Only kResultBadArgument from
// the cache is passed on as an error; after a good read the result is that of the definition,
// which may be negative although both digests were copied.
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

// The two flags are written only on success, so callers must check the result before reading them.
// A frame that parses but names no root counts as malformed.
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

// Marks a local root as known to the peer too; a name without a local record is ignored. A record
// with flags 0x40 becomes 0x60 when the definitions match and 0x61 when they differ, and a later
// match clears the low bit again.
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

// A missing or empty out buffer is reported as no room, not as a failure.
int32_t MmsSynchronizer::buildEmpty(const Output& out, uint32_t code)
{
    if (out.buffer == nullptr || out.capacity == 0)
        return kResultNoRoom;
    return cnpBuildEmpty(out.buffer, out.capacity, out.length, code);
}

// Refreshes the cached image before building, so the block carries the root as the cache now reads
// it. The fields only point into the cache entry and the bound filter, so the frame must be built
// before either changes.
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

} // namespace ComControl
