/*
 * Keeps a local folder in step with the folder of a peer by handing single files to a set of
 * transferers. Start, Request and Stop frames move the state between idle, starting, running and
 * stopping: consume takes the peer's frames, and produce sends the one frame waiting in the
 * pending slot. While running, tick works through the initial listing, then the queue of changed
 * names, then the files to ask for again. The transferers report back through the monitor, which
 * feeds that queue and the reception counts. Both bind methods must succeed before a
 * synchronisation can start.
 */
#include "comctrl/Core/comctrl_DirectorySynchronizer.h"

#include "FileCache/fcache_DirectoryListing.h"
#include "FileCache/fcache_VDirTreeItem.h"
#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_IDirSyncStrategy.h"
#include "comctrl/Core/comctrl_ReceivedItemStrategy.h"
#include "comctrl/Core/comctrl_Result.h"
#include "klib/Report.h"
#include "os/os.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ComControl {

namespace {

    constexpr int32_t kFileFailed = static_cast<int32_t>(0x80002000u);
    constexpr int32_t kFileLocked = static_cast<int32_t>(0x80002001u);
    constexpr int32_t kFolderFull = static_cast<int32_t>(0x80002009u); // as a full disk answers
    constexpr uint32_t kRequestKind = 0x01;
    // A reception that failed on the way is asked for once more; a peer busy with another file
    // is asked again on later ticks, this many times in all.
    constexpr uint32_t kAskTries = 20;
    constexpr uint32_t kReplyKind = 0x10;

    // Keeps component and command and swaps the kind byte, so 0x040101 (Start) gives 0x040110 (its
    // reply).
    uint32_t replyCodeOf(uint32_t request)
    {
        return (request & ~0xFFu) | kReplyKind;
    }

    // Tells which unreadable frames still get an answer: handleFrame reports a parse error for
    // these three and drops a broken reply silently.
    bool isDirectoryRequest(uint32_t code)
    {
        return code == kCnpStartDirSync || code == kCnpRequestDirSync || code == kCnpStopDirSync;
    }

} // namespace

void DirectorySynchronizer::FileMonitor::onTransferStarted(const char* fileName, int32_t kind, uint32_t)
{
    if (fileName != nullptr)
        m_observer.onFileStarted(fileName, kind);
}

void DirectorySynchronizer::FileMonitor::onTransferProgress(const char* fileName, int32_t kind, uint32_t, bool finished)
{
    // Intermediate progress is dropped; only the report that finishes the file counts as done.
    if (fileName != nullptr && finished)
        m_observer.onFileDone(fileName, kind);
}

void DirectorySynchronizer::FileMonitor::onTransferFailed(const char* fileName, int32_t kind, int32_t error)
{
    if (fileName != nullptr)
        m_observer.onFileFailed(fileName, kind, error);
}

DirectorySynchronizer::DirectorySynchronizer()
    : m_monitor(*this)
{
}

DirectorySynchronizer::~DirectorySynchronizer()
{
    // The directory holds this object as its observer from startWatching on, so watching has to
    // end before the object goes away.
    if (m_directory.isWatching())
        m_directory.stopWatching();
}

int32_t DirectorySynchronizer::bindUnit(
    bool serverSide, IUnitComponentObserver* unit, int32_t unitId, uint32_t transfererCount)
{
    if (transfererCount == 0)
        return kResultBadArgument;
    // The transferers are created once; a second bind is refused rather than replacing an array
    // that may have transfers under way.
    if (m_transferers)
        return kResultOtherCommand;
    m_transferers.reset(new (std::nothrow) FileTransferer[transfererCount]);
    if (!m_transferers)
        return kResultRange;
    // Set only after the allocation succeeded, because the loops up to this count index the array
    // without a null check.
    m_transfererCount = transfererCount;
    m_serverSide = serverSide;
    m_unit = unit;
    for (uint32_t i = 0; i < transfererCount; ++i) {
        m_transferers[i].bindUnit(serverSide, unit, unitId);
        // All transferers share one monitor and one gate, so the callbacks tell transfers apart by
        // file name and not by transferer.
        m_transferers[i].setFileTransferObserver(&m_monitor);
        m_transferers[i].setReceptionGate(this);
    }
    return kResultOk;
}

int32_t DirectorySynchronizer::bindDirectorySynchronizer(
    const char* name, const char* path, uint32_t maxFiles, uint32_t originId, const DirectorySyncOptions* options)
{
    if (name == nullptr || name[0] == '\0' || path == nullptr || path[0] == '\0' || maxFiles == 0 || originId == 0)
        return kResultBadArgument;
    if (!m_directory.name().empty() || !m_directory.path().empty())
        return kResultOtherCommand;
    m_directory.setName(name);
    if (m_directory.open(path, maxFiles) < 0) {
        // The name is taken back because isBound and the check above both read a non-empty name as
        // a sign of a bound directory.
        m_directory.setName(nullptr);
        return kResultRange;
    }
    m_maxFiles = maxFiles;
    // The tag goes into each Start, Request or Stop that this side originates; answers to the
    // peer's other requests echo the peer's tag instead.
    m_requestTag = originId;
    const DirectorySyncOptions none;
    const DirectorySyncOptions& chosen = options != nullptr ? *options : none;
    m_dirStrategy = chosen.dirStrategy;
    if (chosen.useMap)
        m_receivedItems.reset(new (std::nothrow) ReceivedMapStrategy(m_directory.path()));
    else
        m_receivedItems.reset(new (std::nothrow) ReceivedListStrategy());
    return m_receivedItems ? kResultOk : kResultRange;
}

FileTransferer* DirectorySynchronizer::transferer(uint32_t index) const
{
    return index < m_transfererCount ? &m_transferers[index] : nullptr;
}

bool DirectorySynchronizer::isBound() const
{
    return m_transferers && m_receivedItems && !m_directory.name().empty() && !m_directory.path().empty();
}

int32_t DirectorySynchronizer::startDirectorySync(bool sink)
{
    if (!isBound() || !isAttached())
        return kResultOtherCommand;
    // There is a single pending slot, so a start is refused while another frame still waits in it.
    if (m_state != kIdle || m_pendingCode != 0)
        return kResultBusy;
    startWatching();
    m_state = kStarting;
    // A source announces itself with Start. A sink sends Request, the peer answers with a Start of
    // its own, and this side's reply to that Start sets off the peer's initial pass. Until then
    // the state stays kStarting, and onDirTreeChanged ignores changes.
    setPending(sink ? kCnpRequestDirSync : kCnpStartDirSync, 0, m_requestTag);
    requestSend();
    return kResultOk;
}

int32_t DirectorySynchronizer::stopDirectorySync()
{
    if (!isBound() || !isAttached())
        return kResultOtherCommand;
    if (m_state == kIdle || m_state == kStopping)
        return kResultOk;
    beginStopping();
    // Overwrites whatever still waits in the pending slot, so a Start that was never sent does not
    // go out ahead of the Stop.
    setPending(kCnpStopDirSync, 0, m_requestTag);
    requestSend();
    return kResultOk;
}

int32_t DirectorySynchronizer::deleteAtPeer(const std::string& name)
{
    if (!isBound())
        return kResultOtherCommand;
    // A name still listed is refused, since handOver would send that file instead of deleting it.
    // A name queued while starting waits until tick runs the queue in kRunning.
    if ((m_state != kStarting && m_state != kRunning) || name.empty() || entryOf(name) != nullptr)
        return kNotQueued;
    // The hand-over of a name the directory does not list asks the peer to delete it.
    return queueFile(name, false);
}

// Gives 0 for idle, 1 while starting or during the initial pass, 2 once the pass is through and 3
// while stopping. A 2 means the last listed file was handed over or passed over, not that its
// transfer has ended. A sink has no cursor and so goes straight to 2 when it runs.
int32_t DirectorySynchronizer::getDirectorySyncState() const
{
    switch (m_state) {
    case kStarting:
        return 1;
    case kRunning:
        return m_listingCursor.empty() ? 2 : 1;
    case kStopping:
        return 3;
    default:
        return 0;
    }
}

int32_t DirectorySynchronizer::getDirectorySyncCounts(uint32_t* initial, uint32_t* pending) const
{
    if (initial == nullptr || pending == nullptr)
        return kResultBadArgument;
    *initial = 0;
    if (!m_listingCursor.empty()) {
        // The entry under the cursor is still to be handled and is counted: with five entries and
        // the cursor on the third, the result is 3. Entries that the pass will skip are included.
        const auto position = positionOf(m_listingCursor);
        // A cursor no longer listed starts over from the first entry.
        *initial = static_cast<uint32_t>(
            position != m_directory.end() ? m_directory.end() - position : m_directory.end() - m_directory.begin());
    }
    *pending = static_cast<uint32_t>(m_pendingFiles.size());
    return kResultOk;
}

int32_t DirectorySynchronizer::getDirectorySyncProgress(
    std::string* fileName, bool* receiving, uint32_t* bytesDone, uint32_t* fileSize) const
{
    if (fileName == nullptr || receiving == nullptr || bytesDone == nullptr || fileSize == nullptr)
        return kResultBadArgument;
    if (!isBound())
        return kResultOtherCommand;
    fileName->clear();
    *receiving = false;
    *bytesDone = 0;
    *fileSize = 0;
    // Only the first transferer with a current file is reported, even if several are busy. With
    // none busy the result is kResultOk and an empty name.
    for (uint32_t i = 0; i < m_transfererCount; ++i) {
        if (!m_transferers[i].currentFile().empty()) {
            *fileName = m_transferers[i].currentFile();
            return m_transferers[i].getFileTransferProgress(receiving, bytesDone, fileSize);
        }
    }
    return kResultOk;
}

FILECACHE::VDir::Iterator DirectorySynchronizer::positionOf(const std::string& name) const
{
    return std::find_if(
        m_directory.begin(), m_directory.end(), [&](const auto& item) { return item->name() == name; });
}

const FILECACHE::VDirTreeItem* DirectorySynchronizer::entryOf(const std::string& name) const
{
    const auto found = positionOf(name);
    return found != m_directory.end() ? found->get() : nullptr;
}

// Names that must not travel to the peer. The last test stops an echo: onFileDone records what the
// peer has just sent or deleted, and without it the resulting folder change would be sent straight
// back. It needs m_receivedItems, so the directory must be bound.
bool DirectorySynchronizer::skips(const std::string& name)
{
    return isTemporaryTransferName(name.c_str())
        || (m_dirStrategy != nullptr && m_dirStrategy->isExcluded(name.c_str()))
        || m_receivedItems->containsItem(name.c_str());
}

// Keeps a name in the queue at most once. A normal request leaves a queued name in its place and
// answers kNotQueued; an urgent one moves it to the front, so urgent "b" turns a, b into b, a.
int32_t DirectorySynchronizer::queueFile(const std::string& name, bool urgent)
{
    if (skips(name))
        return kNotQueued;
    const auto present = std::find(m_pendingFiles.begin(), m_pendingFiles.end(), name);
    if (!urgent) {
        if (present != m_pendingFiles.end())
            return kNotQueued;
        m_pendingFiles.push_back(name);
        return kResultOk;
    }
    if (present != m_pendingFiles.end())
        m_pendingFiles.erase(present);
    m_pendingFiles.push_front(name);
    return kResultOk;
}

FileTransferer* DirectorySynchronizer::freeTransferer() const
{
    for (uint32_t i = 0; i < m_transfererCount; ++i) {
        // Having no current file is not enough: the transferer's state must be 0 as well before it
        // may take new work.
        if (m_transferers[i].currentFile().empty() && m_transferers[i].getFileTransferState() == 0)
            return &m_transferers[i];
    }
    return nullptr;
}

bool DirectorySynchronizer::anyTransferBusy() const
{
    for (uint32_t i = 0; i < m_transfererCount; ++i) {
        if (!m_transferers[i].currentFile().empty())
            return true;
    }
    return false;
}

// Decides by the listing at this moment, not at the time of queueing. A file changed and then
// removed while it waited becomes a delete at the peer, and one removed and then created again is
// sent.
int32_t DirectorySynchronizer::handOver(const std::string& name)
{
    if (name.empty())
        return kResultBadArgument;
    FileTransferer* const transferer = freeTransferer();
    if (transferer == nullptr)
        return kResultBusy;
    const FILECACHE::VDirTreeItem* const entry = entryOf(name);
    if (entry == nullptr)
        return transferer->deleteRemoteFile(name.c_str());
    if (entry->kind() != FILECACHE::VDirTreeItem::kFile)
        return kResultBadArgument; // a sub-folder is not an item
    return transferer->startFileTransfer(false, name.c_str());
}

// The cursor is a name looked up anew each time, so it stays usable when the listing changes
// between ticks. If the name has gone, the pass restarts at the first entry and may hand over
// files a second time. After the last entry the cursor becomes empty, which ends the pass.
void DirectorySynchronizer::advanceCursor()
{
    const auto current = positionOf(m_listingCursor);
    const auto next = current != m_directory.end() ? std::next(current) : m_directory.begin();
    m_listingCursor = next != m_directory.end() ? (*next)->name() : std::string();
}

// One file per free transferer; a file that cannot be sent is passed over rather than retried
// for ever.
void DirectorySynchronizer::runInitialPass()
{
    while (!m_listingCursor.empty() && freeTransferer() != nullptr) {
        // A skipped name occupies no transferer, so one tick can move past many of them.
        if (!skips(m_listingCursor))
            handOver(m_listingCursor);
        advanceCursor();
    }
}

void DirectorySynchronizer::runChanges()
{
    while (!m_pendingFiles.empty() && freeTransferer() != nullptr) {
        // Copied and removed before the hand-over: the name is needed after the pop, and popping
        // later could remove an entry that a failure report had just put at the front.
        const std::string name = m_pendingFiles.front();
        m_pendingFiles.pop_front();
        handOver(name);
        if (!m_listingCursor.empty())
            return;
    }
}

// A file lost on its way in (a failed write, a rename that could not be made durable, a
// partial file someone else removed) is asked for with Get file; the peer sends it as a Put.
void DirectorySynchronizer::askAgain()
{
    while (!m_toAsk.empty()) {
        FileTransferer* const transferer = freeTransferer();
        if (transferer == nullptr)
            return;
        const std::string name = m_toAsk.front();
        m_toAsk.pop_front();
        // The flag true asks the peer for the file, where handOver passes false to send one. If
        // the request cannot even be started, the file is given up at once.
        const int32_t asked = transferer->startFileTransfer(true, name.c_str());
        if (asked < 0)
            giveUp(name, asked);
    }
}

// Also serves receptions that were never asked for again, for which the erase does nothing. The
// failure count accumulates, while only the latest name and error are kept.
void DirectorySynchronizer::giveUp(const std::string& name, int32_t error)
{
    m_asked.erase(name);
    ++m_receptions.failed;
    m_receptions.lastFailedFile = name;
    m_receptions.lastFailure = error;
}

// Clears the work in hand only; the totals in m_receptions survive a stop and a new start.
void DirectorySynchronizer::forgetReceptions()
{
    m_receiving.clear();
    m_toAsk.clear();
    m_asked.clear();
}

DirectorySyncReceptions DirectorySynchronizer::receptions() const
{
    DirectorySyncReceptions receptions = m_receptions;
    // A name stays in m_asked from the first repeated ask until it arrives or is given up, so
    // files still waiting for a free transferer are counted too.
    receptions.asking = static_cast<uint32_t>(m_asked.size());
    return receptions;
}

int32_t DirectorySynchronizer::tick(uint32_t elapsedMs, bool folderMayHaveChanged)
{
    if (!isBound())
        return kResultOtherCommand;
    // Runs in every state, because transfers still have to wind down while the synchronisation is
    // stopping.
    for (uint32_t i = 0; i < m_transfererCount; ++i)
        m_transferers[i].tick(elapsedMs);
    if (m_directory.isWatching() && folderMayHaveChanged)
        m_directory.checkModification();
    if (m_state == kRunning) {
        // The order sets the priority. The initial pass stops only when its cursor is empty or no
        // transferer is free, so queued changes wait until the pass is through, and repeated asks
        // get only the transferers that the changes leave over.
        runInitialPass();
        runChanges();
        askAgain();
    }
    if (m_state == kStopping) {
        // beginStopping only sets the flag; the abort is issued here once, and the state stays
        // kStopping until no transferer has a current file. If the aborts take effect at once, the
        // same tick reaches kIdle.
        if (m_abortPending) {
            for (uint32_t i = 0; i < m_transfererCount; ++i)
                m_transferers[i].abortFileTransfer();
            m_abortPending = false;
        }
        if (!anyTransferBusy())
            m_state = kIdle;
    }
    // A frame that found no room when it was asked for goes out now.
    if (m_pendingCode != 0 && isAttached())
        requestSend();
    // Must come after the passes above: skips needs these names to hold back files that have just
    // come from the peer.
    if (m_receivedItems->clearsEveryTick())
        m_receivedItems->clear();
    return kResultOk;
}

void DirectorySynchronizer::startWatching()
{
    m_directory.startWatching(this, true);
}

// Leaves the pending frame and the running transfers alone; callers that want those dropped or
// aborted see to it themselves.
void DirectorySynchronizer::becomeIdle()
{
    m_state = kIdle;
    if (m_directory.isWatching())
        m_directory.stopWatching();
    m_listingCursor.clear();
    m_pendingFiles.clear();
    forgetReceptions();
}

void DirectorySynchronizer::beginStopping()
{
    becomeIdle();
    // Has to follow becomeIdle, which sets kIdle. Without kStopping, tick would never issue the
    // abort.
    m_state = kStopping;
    m_abortPending = true;
}

// The slot holds one frame and a new one replaces the old; code 0 means that nothing waits.
void DirectorySynchronizer::setPending(uint32_t code, uint32_t status, uint32_t tag)
{
    m_pendingCode = code;
    m_pendingStatus = status;
    m_pendingTag = tag;
}

void DirectorySynchronizer::reset()
{
    becomeIdle();
    m_abortPending = false;
    setPending(0, 0, 0);
    // The strategy exists only after bindDirectorySynchronizer, and a reset may come earlier.
    if (m_receivedItems)
        m_receivedItems->clear();
}

int32_t DirectorySynchronizer::produce(uint8_t* out, uint32_t capacity, uint32_t* length, bool* more)
{
    *more = false;
    *length = 0;
    if (m_pendingCode == 0)
        return kResultOk;
    CnpTaggedFrame frame;
    frame.word = m_pendingStatus;
    frame.tag = m_pendingTag;
    frame.first = m_directory.name().c_str();
    // A failed build leaves the slot filled, so tick requests sending again; the slot is emptied
    // only once the frame stands in the buffer.
    const int32_t result = cnpBuildTagged(out, capacity, length, m_pendingCode, frame);
    if (result < 0) {
        *length = 0;
        switch (lowBits(result)) {
        case 2:
            return kResultRange;
        case 3:
            return kResultNoRoom;
        default:
            return kResultOtherCommand;
        }
    }
    setPending(0, 0, 0);
    return kResultOk;
}

// A mismatch is only reported, and the frame is handled all the same.
void DirectorySynchronizer::checkDirectoryName(const char* name) const
{
    if (name != nullptr && m_directory.name() == name)
        return;
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
        "[W] DirectorySynchronizer (frame names directory \"%s\", this one is \"%s\")\n", printableName(name).c_str(),
        printableName(m_directory.name().c_str()).c_str());
}

// The peer's answer to this side's Start (as the source) or Request: a failure ends the start.
void DirectorySynchronizer::onStartAnswered(bool failed, bool source)
{
    // A late or repeated answer, or one that arrives after a stop, must not start the
    // synchronisation again.
    if (m_state != kStarting)
        return;
    if (failed) {
        becomeIdle();
        return;
    }
    m_state = kRunning;
    startWatching();
    // Only the source walks its listing. An empty folder gives an empty cursor, so the pass is
    // over before it begins.
    if (source) // the initial pass begins
        m_listingCursor = m_directory.begin() != m_directory.end() ? (*m_directory.begin())->name() : "";
}

// Handles one frame; the answer to send, if any, goes to reply (code 0 for none).
void DirectorySynchronizer::handleFrame(uint32_t code, const uint8_t* frame, uint32_t size, Answer* reply)
{
    CnpTaggedFrame fields;
    const int32_t parsed = cnpParseTagged(frame, size, code, &fields);
    if (parsed < 0) {
        if (isDirectoryRequest(code)) {
            reply->code = replyCodeOf(code);
            reply->status = static_cast<uint32_t>(cnpResultToStatus(parsed));
        }
        return;
    }
    checkDirectoryName(fields.first);
    // In replies the word is a status with the top bit marking failure, so 0x80000001 reads as
    // negative; requests carry 0.
    const bool failed = static_cast<int32_t>(fields.word) < 0;
    // kStarting does not count as active: a sink that has sent a Request is in that state when the
    // peer's Start arrives and has to accept it.
    const bool active = m_state == kRunning || m_state == kStopping;
    // A Start of this side's own carries its own tag; replies echo the request's.
    reply->tag = code == kCnpRequestDirSync && !active ? m_requestTag : fields.tag;
    switch (code) {
    case kCnpStartDirSync:
        reply->code = kCnpStartDirSyncReply;
        if (active) {
            reply->status = static_cast<uint32_t>(kResultNoRoom);
        } else {
            // This side is now the sink and gets no cursor, so it makes no initial pass, but its
            // later folder changes are queued and sent like the source's.
            m_state = kRunning;
            startWatching();
        }
        break;
    case kCnpStartDirSyncReply:
        onStartAnswered(failed, true);
        break;
    case kCnpRequestDirSync:
        if (active) {
            reply->code = kCnpRequestDirSyncReply;
            reply->status = static_cast<uint32_t>(kResultRange);
        } else {
            // This side becomes the source: its answer is a Start of its own.
            m_state = kStarting;
            reply->code = kCnpStartDirSync;
        }
        break;
    case kCnpRequestDirSyncReply:
        onStartAnswered(failed, false);
        break;
    case kCnpStopDirSync:
        reply->code = kCnpStopDirSyncReply;
        // The reply goes out without waiting for the transfers, which tick aborts afterwards. When
        // nothing is active, a Start or Request still in the slot is dropped so that it cannot
        // follow the Stop.
        if (active) {
            beginStopping();
        } else {
            becomeIdle();
            setPending(0, 0, 0);
        }
        break;
    // Nothing to do, since the way from kStopping to kIdle depends on the transferers and not on
    // the peer's reply.
    default: // Stop directory sync reply
        break;
    }
}

int32_t DirectorySynchronizer::consume(
    uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    uint32_t code = 0;
    // Frames of other components, and ones without a readable command, are passed over with
    // kResultOk. The caller's length stays untouched whenever there is no answer.
    if (cnpGetCommand(frame, size, kCnpVersion, &code, nullptr) < 0 || (code >> 16) != 4)
        return kResultOk;
    // Header, two four-byte parameters (word and tag) and the name with its terminator. For the
    // name "data" that is 9 + 2 * (5 + 4) + 5 + 4 + 1 = 37 bytes.
    const uint32_t answerRoom = kCnpHeaderSize + 2 * (kCnpParameterHeadSize + 4) + kCnpParameterHeadSize
        + static_cast<uint32_t>(m_directory.name().size()) + 1;
    if ((code & 0xFFu) == kRequestKind && capacity < answerRoom) {
        // Held before anything changes, so the request is handled once, when its answer fits.
        *flags |= kProcessHold;
        return kResultOk;
    }
    Answer answer;
    handleFrame(code, frame, size, &answer);
    if (answer.code == 0)
        return kResultOk;
    CnpTaggedFrame reply;
    reply.word = answer.status;
    reply.tag = answer.tag;
    reply.first = m_directory.name().c_str();
    if (cnpBuildTagged(out, capacity, length, answer.code, reply) < 0) {
        *length = 0;
        // The request has already changed the state and must not be handled again, so its answer
        // waits in the slot and goes out through produce.
        setPending(answer.code, answer.status, answer.tag);
    }
    return kResultOk;
}

void DirectorySynchronizer::onDirTreeChanged(int32_t event, const char* name)
{
    if (m_state != kRunning || name == nullptr || name[0] == '\0' || isTemporaryTransferName(name))
        return;
    if (event == kAdded || event == kModified) {
        // A name that is no longer listed must not be queued here, because handOver would take it
        // for a removal and delete the peer's file.
        if (entryOf(name) != nullptr)
            queueFile(name, false);
    } else if (event == kRemoved) {
        // Queued without a listing check; handOver finds no entry and asks the peer to delete the
        // file.
        queueFile(name, false);
        uint32_t now = 0;
        osGetTime(&now);
        reportErrorAt(
            KLIB::sourceBaseName(__FILE__), __LINE__, "[i] ------ %s deleted [%d]ms\n", name, static_cast<int>(now));
    }
}

void DirectorySynchronizer::onFileStarted(const char* fileName, int32_t kind)
{
    // Remembers that the reception really began, which onFileFailed needs to tell a broken
    // transfer from a refused offer.
    if (m_state == kRunning && kind == kTransferReceive)
        m_receiving.insert(fileName);
}

void DirectorySynchronizer::onFileDone(const char* fileName, int32_t kind)
{
    if (m_state != kRunning)
        return;
    if (kind == kTransferReceive) {
        ++m_receptions.arrived;
        m_receiving.erase(fileName);
        m_asked.erase(fileName);
    }
    if (kind == kTransferReceive || kind == kTransferDelete) {
        // The peer's version or deletion overrides a local change still waiting under the same
        // name; left in the queue, it would go back to the peer.
        const auto queued = std::find(m_pendingFiles.begin(), m_pendingFiles.end(), fileName);
        if (queued != m_pendingFiles.end())
            m_pendingFiles.erase(queued);
        m_receivedItems->addItem(fileName);
    }
    if (m_unit != nullptr)
        m_unit->onComponentChanged(this);
}

void DirectorySynchronizer::onFileFailed(const char* fileName, int32_t kind, int32_t error)
{
    if (m_state != kRunning)
        return;
    const uint32_t low = lowBits(error);
    if (kind == kTransferReceive) {
        // Turned away when offered, it would be turned away again: only one that began is asked for.
        const bool began = m_receiving.erase(fileName) > 0;
        const auto asked = m_asked.find(fileName);
        const bool peerBusy = asked != m_asked.end() && error < 0 && low == 2;
        // A reception that broke off is asked for with count 1. Each busy answer (low bits 2)
        // raises the count while it is below 20, so a busy answer at 20 gives the file up, after
        // 20 asks. A file that breaks off again after being asked for is given up at once, unless
        // that error too has low bits 2.
        if ((began && asked == m_asked.end()) || (peerBusy && asked->second < kAskTries)) {
            ++m_asked[fileName];
            m_toAsk.push_back(fileName);
        } else {
            giveUp(fileName, error);
        }
    }
    // Only these errors put a sent file back, at the front of the queue, and 5 does so on the
    // server side alone. Sends have no retry limit, and failed deletes are not queued again.
    if (kind == kTransferSend && error < 0
        && (low == 2 || low == 4 || low == lowBits(kFileLocked) || (low == 5 && m_serverSide)))
        queueFile(fileName, true);
    if (m_unit != nullptr)
        m_unit->onComponentChanged(this);
}

// A new name is refused while the folder holds as many items as the bank may have.
int32_t DirectorySynchronizer::admitReception(const char* fileName)
{
    if (!isBound() || fileName == nullptr)
        return kResultOk;
    // Reads the folder itself rather than m_directory, so files that the watched listing has not
    // picked up yet are counted too. A folder that cannot be opened refuses the file.
    FILECACHE::DirectoryListing listing;
    if (listing.open(m_directory.path().c_str()) < 0)
        return kFileFailed;
    uint32_t items = 0;
    std::string name;
    while (listing.next(name) == FILECACHE::DirectoryListing::Step::Name) {
        if (name == "." || name == ".." || isTemporaryTransferName(name.c_str()))
            continue;
        // Replacing an existing file adds no item, so it is admitted even in a full folder. With a
        // limit of 3 and a, b, c present, "b" is accepted and "d" is refused.
        if (name == fileName)
            return kResultOk;
        ++items;
    }
    if (items < m_maxFiles)
        return kResultOk;
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
        "[E] DirectorySynchronizer (\"%s\" refused: the folder holds %u items already)\n",
        printableName(fileName).c_str(), items);
    return kFolderFull;
}

} // namespace ComControl
