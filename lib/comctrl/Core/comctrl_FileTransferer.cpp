/*
 * Moves one file at a time between this side and a peer, in either direction, and handles
 * deletions. startFileTransfer and the other requests only note what is wanted; produce turns it
 * into a frame, consume answers incoming frames, and tick ends a transfer whose peer is silent.
 * They share m_state, the current name and one open file. A received file grows under a temporary
 * name and takes its own after the last chunk; when that is locked, it is parked in m_incomplete
 * and retried by tick. finishTransfer ends a transfer, settles its files and reports.
 */
#include "comctrl/Core/comctrl_FileTransferer.h"

#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_FileAccessor.h"
#include "comctrl/Core/comctrl_Result.h"
#include "klib/Report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ComControl {

namespace {

constexpr int32_t kFileFailed = static_cast<int32_t>(0x80002000u);
// The one failure that is expected to pass: a finished file that meets it is parked, not thrown
// away.
constexpr int32_t kFileLocked = static_cast<int32_t>(0x80002001u);
constexpr int32_t kFileTooLarge = static_cast<int32_t>(0x80002006u);
constexpr int32_t kFileShortWrite = static_cast<int32_t>(0x80002009u);
constexpr int32_t kFileNoSuchName = static_cast<int32_t>(0x8000200Au);
constexpr uint32_t kFileNameSize = 256;
constexpr uint32_t kTransferNameKept = 23;
constexpr uint32_t kOpenForWrite = 0x62;
constexpr uint32_t kOpenForRead = 0x211;
// One slot serves everything, so at most one file is open at a time.
constexpr uint32_t kHandle = 0;
// Room for any reply but a chunk: head, five numbers and the two names.
constexpr uint32_t kReplyRoom = kCnpHeaderSize + 5 * 9 + (kCnpParameterHeadSize + kCnpNameSize)
    + (kCnpParameterHeadSize + kFileNameSize);
constexpr size_t kTempNameLength = 10; // "TMP" + three digits + the channel tag

bool isFileFamily(int32_t status)
{
    return status < 0 && (lowBits(status) & 0xF000u) == 0x2000u;
}

int32_t mapPrepareFailure(int32_t result)
{
    if (isFileFamily(result))
        return result;
    switch (lowBits(result)) {
    case 2: return kFileNoSuchName;
    case 3:
    case 5: return kFileTooLarge;
    default: return kFileFailed;
    }
}

const char* textOf(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

// Turns a name into printable ASCII for the log: a line feed becomes \x0A. The backslash is
// escaped as well, so that an escape cannot be confused with the name's own text. Null gives an
// empty text. The length is tested before each character, so the result can reach 515.
std::string printableName(const char* name)
{
    std::string text;
    for (const char* c = textOf(name); *c != '\0' && text.size() < 512; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += *c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

// Shifts the accessor codes 4 to 13 onto 0x80002001 to 0x8000200A: 0x80000009 gives 0x80002001 + 5
// = 0x80002006, which is kFileTooLarge. Other codes become kFileFailed.
int32_t mapFileError(int32_t accessorResult)
{
    const uint32_t low = lowBits(accessorResult);
    if (low >= 4 && low <= 13)
        return static_cast<int32_t>(0x80002001u + (low - 4));
    return kFileFailed;
}

// Recognizes the names that prepareFile and finishTransfer make up. TMP007ABCD ends at index 10
// and TMP007ABCD_a.bin has its underscore there, so both count; TMP123.txt meets a dot first and
// TMP123ABCDE finds no end in time, so neither does. name must not be null.
bool isTemporaryTransferName(const char* name)
{
    if (std::strncmp(name, "TMP", 3) != 0)
        return false;
    // A terminator is not a digit, so a short name leaves here before anything behind its end is
    // read.
    for (int i = 3; i < 6; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    for (int i = 6; i <= 10; ++i) {
        if (name[i] == '\0' || name[i] == '_')
            return true;
        if (name[i] == '.')
            return false;
    }
    return false;
}

// Accepts a bare file name of 1 to 255 bytes. The test for a leading dot also covers "..",
// separators and the colon could point elsewhere, and temporary names are kept back because this
// side creates, renames and deletes files under them. Bytes from 0x80 up pass.
bool isPlainTransferName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || name[0] == '.' || std::strlen(name) >= kFileNameSize)
        return false;
    for (const char* c = name; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7F || *c == '/' || *c == '\\' || *c == ':')
            return false;
    }
    return !isTemporaryTransferName(name);
}

// The accessor is borrowed: its slot is closed but the object is not deleted, so it must outlive
// this one.
FileTransferer::~FileTransferer()
{
    if (m_accessor != nullptr && m_accessor->isOpen(kHandle) == 1)
        m_accessor->close(kHandle);
}

int32_t FileTransferer::bindUnit(bool serverSide, IUnitComponentObserver* unit, int32_t unitId)
{
    m_serverSide = serverSide;
    m_unit = unit;
    m_unitId = unitId;
    return kResultOk;
}

int32_t FileTransferer::bindFileTransferer(const char* transferName, IFileAccessor* fileAccessor, uint32_t requestTag)
{
    if (transferName != nullptr && std::strlen(transferName) > kCnpNameSize)
        return kResultBadArgument;
    const int32_t result = setLargestMessage(kCnpLargestFileFrame);
    if (result < 0)
        return result;
    m_transferName.assign(textOf(transferName), std::strlen(textOf(transferName)) < kTransferNameKept
            ? std::strlen(textOf(transferName))
            : kTransferNameKept);
    m_accessor = fileAccessor;
    m_requestTag = requestTag;
    return kResultOk;
}

int32_t FileTransferer::setFileTransferObserver(IProgressMonitor* monitor)
{
    m_monitor = monitor;
    return kResultOk;
}

int32_t FileTransferer::startFileTransfer(bool sink, const char* fileName)
{
    if (!isAttached() || m_accessor == nullptr)
        return kResultOtherCommand;
    if (m_state != kIdle || m_pendingCode != 0)
        return kResultBusy;
    // A send opens and measures its file now, since the request carries the size. A reception only
    // takes the name; its temporary file is opened when the peer's Put file arrives.
    const int32_t result = prepareFile(sink, !sink, true, fileName);
    if (result < 0)
        return result;
    m_state = sink ? kReceiveRequested : kSendRequested;
    m_pendingCode = sink ? kCnpGetFile : kCnpPutFile;
    requestSend();
    return kResultOk;
}

int32_t FileTransferer::deleteRemoteFile(const char* fileName)
{
    if (!isAttached())
        return kResultOtherCommand;
    if (m_state != kIdle || m_pendingCode != 0)
        return kResultBusy;
    if (fileName == nullptr || fileName[0] == '\0' || std::strlen(fileName) >= kFileNameSize)
        return kResultBadArgument;
    m_fileName = fileName;
    m_state = kDeleting;
    m_pendingCode = kCnpDeleteFile;
    requestSend();
    return kResultOk;
}

int32_t FileTransferer::abortFileTransfer()
{
    if (!isAttached())
        return kResultOtherCommand;
    if (m_state == kIdle)
        return kResultOk;
    if (m_state == kDeleting)
        return kResultBusy;
    // Replaces a request that is not yet sent. The transfer itself ends in produce, once the abort
    // frame has been built.
    m_pendingCode = kCnpAbortTransfer;
    requestSend();
    return kResultOk;
}

int32_t FileTransferer::getFileTransferState() const
{
    switch (m_state) {
    case kIdle: return 0;
    case kSendRequested:
    case kSending: return 1;
    case kReceiveRequested:
    case kReceiving: return 2;
    case kDeleting: return 3;
    default: return 4;
    }
}

int32_t FileTransferer::getFileTransferProgress(bool* receiving, uint32_t* bytesDone, uint32_t* fileSize) const
{
    if (receiving == nullptr || bytesDone == nullptr || fileSize == nullptr)
        return kResultBadArgument;
    const bool active = m_state >= kSendRequested && m_state <= kReceiving;
    *receiving = active && (m_state == kReceiveRequested || m_state == kReceiving);
    *bytesDone = active ? m_bytesDone : 0;
    *fileSize = active ? m_fileSize : 0;
    return kResultOk;
}

// Sets up the file for one direction: with temporary the made-up name is opened for writing,
// otherwise m_fileName is opened for reading and measured. open is false when only the names are
// wanted; takeName is false when m_fileName already holds the name this side asked for. On failure
// a name taken here is dropped again.
int32_t FileTransferer::prepareFile(bool temporary, bool open, bool takeName, const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return kResultBadArgument;
    if (takeName) {
        if (std::strlen(name) >= kFileNameSize)
            return kResultBadArgument;
        m_fileName = name;
    }
    int32_t result = kResultOk;
    if (temporary) {
        // The buffer has room for three digits: unit 7 named ABCD gives TMP007ABCD, 10 characters
        // and a terminator. finishTransfer and retryIncomplete look for the real name at index 11
        // of a parked name, which needs a unit name of at least four characters.
        if (m_unitId < 0 || m_unitId > 999) {
            result = kResultOtherCommand;
        } else {
            char tempName[kTempNameLength + 1];
            std::snprintf(tempName, sizeof tempName, "TMP%03d%.4s", static_cast<int>(m_unitId), UnitComponent::name());
            m_tempName = tempName;
        }
    }
    m_receivingIntoTemp = temporary;
    const std::string& path = temporary ? m_tempName : m_fileName;
    if (result == kResultOk && open) {
        result = m_accessor->open(kHandle, path.c_str(), temporary ? kOpenForWrite : kOpenForRead);
        if (result < 0) {
            result = mapFileError(result);
        } else if (!temporary) {
            result = m_accessor->getFileSize(kHandle, m_fileName.c_str(), &m_fileSize);
            if (result < 0) {
                // Frees the slot, or the next open would be refused.
                m_accessor->close(kHandle);
                result = mapFileError(result);
            } else if (m_monitor != nullptr) {
                m_monitor->onTransferStarted(m_fileName.c_str(), kTransferSend, m_fileSize);
            }
        }
    }
    if (result < 0) {
        m_receivingIntoTemp = false;
        if (takeName)
            m_fileName.clear();
        return result;
    }
    m_hasCurrentPath = true;
    return kResultOk;
}

int32_t FileTransferer::reportKind() const
{
    switch (m_state) {
    case kReceiveRequested:
    case kReceiving: return kTransferReceive;
    case kDeleting: return kTransferDelete;
    case kSendRequested:
    case kSending: return kTransferSend;
    default: return 0;
    }
}

void FileTransferer::clearTransfer()
{
    m_state = kIdle;
    m_pendingCode = 0;
    m_idleTime = 0;
    m_fileSize = 0;
    m_bytesDone = 0;
}

// Ends whatever is running: mode says what becomes of the files, notify what the monitor hears.
// The order matters. The file is closed before it is renamed or deleted, the kind is read before
// the state it comes from is cleared, and the members are cleared before the monitor is called, so
// a callback finds an idle object.
void FileTransferer::finishTransfer(int32_t mode, int32_t notify, uint32_t bytes, bool finished, int32_t error)
{
    if (m_accessor != nullptr && m_accessor->isOpen(kHandle) == 1)
        m_accessor->close(kHandle);
    const bool receiving = m_state == kReceiveRequested || m_state == kReceiving;
    if (mode == kComplete && m_hasCurrentPath && m_receivingIntoTemp) {
        const int32_t renamed = m_accessor->rename(kHandle, m_tempName.c_str(), m_fileName.c_str());
        if (renamed < 0) {
            error = mapFileError(renamed);
            bool parked = false;
            if (error == kFileLocked) {
                // The file waits as TMP007ABCD_a.bin until its target is free. Left under
                // TMP007ABCD it would be in the way of the next reception, which uses that name
                // again.
                const std::string parkedName = m_tempName + "_" + m_fileName;
                parked = m_accessor->rename(kHandle, m_tempName.c_str(), parkedName.c_str()) >= 0;
                if (parked)
                    m_incomplete.push_back(parkedName);
            }
            // After a successful parking the temporary name no longer exists, so this removes only
            // a file that could not be parked.
            m_accessor->deleteFile(kHandle, m_tempName.c_str());
            // A parked file is reported when a later tick renames it; a lost one is a failure now.
            notify = parked ? kSilent : kReportFailure;
        }
    } else if ((mode == kAbort || mode == kAbortAll) && receiving && m_hasCurrentPath && m_receivingIntoTemp) {
        m_accessor->deleteFile(kHandle, m_tempName.c_str());
    }
    if (mode == kAbortAll && m_accessor != nullptr) {
        for (const std::string& parked : m_incomplete)
            m_accessor->deleteFile(kHandle, parked.c_str());
    }
    const int32_t kind = reportKind();
    clearTransfer();
    const std::string fileName = m_fileName;
    m_fileName.clear();
    m_hasCurrentPath = false;
    m_receivingIntoTemp = false;
    if (m_monitor != nullptr && !fileName.empty() && kind != 0) {
        if (notify == kReportProgress)
            m_monitor->onTransferProgress(fileName.c_str(), kind, bytes, finished);
        else if (notify == kReportFailure || notify == kReportAllFailures)
            m_monitor->onTransferFailed(fileName.c_str(), kind, error);
    }
    if (notify == kReportAllFailures) {
        std::vector<std::string> parked;
        // The list is moved out first, so a callback cannot change it during the walk.
        parked.swap(m_incomplete);
        for (const std::string& name : parked) {
            if (m_monitor != nullptr)
                m_monitor->onTransferFailed(name.c_str() + kTempNameLength + 1, kTransferReceive, error);
        }
    }
}

int32_t FileTransferer::positionAt(uint32_t offset)
{
    uint32_t position = 0;
    int32_t result = m_accessor->tell(kHandle, &position);
    if (result >= 0 && position != offset)
        result = m_accessor->seek(kHandle, static_cast<int32_t>(offset), 0);
    return result < 0 ? mapFileError(result) : kResultOk;
}

// The last chunk is the one that reaches the measured size or comes from a short read, so only
// an empty file sends an empty chunk.
int32_t FileTransferer::sendChunk(uint8_t* out, uint32_t capacity, uint32_t* length, uint32_t offset)
{
    int32_t result = positionAt(offset);
    if (result < 0)
        return result;
    uint8_t chunk[kChunkSize];
    uint32_t count = 0;
    if (offset < m_fileSize) {
        result = m_accessor->read(kHandle, chunk, &count, kChunkSize);
        if (result < 0)
            return mapFileError(result);
    }
    // Reaching the size counts as last: a file of exactly kChunkSize bytes is done after its first
    // chunk. The 64-bit sum cannot wrap.
    const bool last = result == 1 || count < kChunkSize || uint64_t{offset} + count >= m_fileSize;
    CnpTaggedFrame data;
    data.tag = m_requestTag;
    data.first = m_transferName.c_str();
    data.second = m_fileName.c_str();
    data.offset = offset;
    data.chunk = chunk;
    data.chunkSize = count;
    data.last = last ? 1 : 0;
    result = cnpBuildTagged(out, capacity, length, kCnpFileData, data);
    if (result < 0)
        return result;
    m_bytesDone += count;
    // The peer's reply must carry this offset, or onSendReply does not take it as the answer.
    m_offsetInFlight = offset;
    if (last) {
        // Saved before finishTransfer clears m_fileName. The transfer ends without waiting for the
        // reply to its last chunk, so reportLateReply needs these two to tie a late failure to the
        // file.
        m_lastSentFile = m_fileName;
        m_lastSentOffset = offset;
        finishTransfer(0, kReportProgress, count, true);
    } else if (m_monitor != nullptr) {
        m_monitor->onTransferProgress(m_fileName.c_str(), kTransferSend, count, false);
    }
    return kResultOk;
}

// The largest frame minus the name room this transfer leaves unused.
uint32_t FileTransferer::chunkFrameRoom() const
{
    // Both names are counted with their terminators: a file name of 9 characters uses 10 of its
    // 256 bytes and leaves 246 that the frame will not need.
    const auto unused = static_cast<uint32_t>(
        (kFileNameSize - std::min<size_t>(kFileNameSize, m_fileName.size() + 1))
        + (kCnpNameSize - std::min<size_t>(kCnpNameSize, m_transferName.size() + 1)));
    return kCnpLargestFileFrame - unused;
}

// Only the first 23 characters are kept here, so anything the peer sends beyond them is ignored.
bool FileTransferer::namesMatch(const char* name) const
{
    return std::strncmp(textOf(name), m_transferName.c_str(), kTransferNameKept) == 0;
}

bool FileTransferer::sameFile(const char* name) const
{
    return !m_fileName.empty() && m_fileName == textOf(name);
}

void FileTransferer::reportRefusedName(const char* name) const
{
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[E] FileTransferer (file name \"%s\" refused)\n",
        printableName(name).c_str());
}

// Handles a file offered by the peer. The offer may also answer our own Get file; then the state
// is kReceiveRequested and the file names agree. Any other offer needs an idle object.
int32_t FileTransferer::onPutFile(const CnpTaggedFrame& frame, Reply* reply)
{
    const bool answersOurGet = m_state == kReceiveRequested && sameFile(frame.second);
    if (!namesMatch(frame.first))
        return kResultNoRoom;
    if ((m_state == kSendRequested || m_state == kSending) && sameFile(frame.second))
        return kResultOtherCommand;
    if (m_state != kIdle && !answersOurGet)
        return kResultRange;
    const int32_t result = takeReception(frame);
    // A file the peer offered and this side turned away never arrives: the owner is told, as of
    // a reception that failed on the way.
    if (result < 0 && m_state == kIdle && m_monitor != nullptr)
        m_monitor->onTransferFailed(textOf(frame.second), kTransferReceive, result);
    (void)reply;
    return result;
}

int32_t FileTransferer::takeReception(const CnpTaggedFrame& frame)
{
    // Outside the idle state, onPutFile has already matched the name with the one this side asked
    // for.
    if (m_state == kIdle && !isPlainTransferName(frame.second)) {
        reportRefusedName(frame.second);
        return kFileFailed;
    }
    if (frame.fileSize > kMaxFileSize)
        return kFileTooLarge;
    int32_t result = m_gate != nullptr ? m_gate->admitReception(frame.second) : kResultOk;
    if (result < 0)
        return result;
    // The state still tells whether the name is new, so it changes only after this call succeeds;
    // a refusal up to here leaves it as it was.
    result = prepareFile(true, true, m_state == kIdle, frame.second);
    if (result < 0)
        return mapPrepareFailure(result);
    m_fileSize = frame.fileSize;
    m_bytesDone = 0;
    m_state = kReceiving;
    m_idleTime = 0;
    if (m_monitor != nullptr)
        m_monitor->onTransferStarted(m_fileName.c_str(), kTransferReceive, m_fileSize);
    return kResultOk;
}

// The peer wants a file from here. When accepted, the answer is a Put file with the size, and the
// first chunk goes out when the peer's reply to that reaches onSendReply. When refused, the code
// stays Get file reply and carries the status. A request for the file this side has already
// offered is accepted too.
int32_t FileTransferer::onGetFile(const CnpTaggedFrame& frame, Reply* reply)
{
    if (!namesMatch(frame.first))
        return kResultNoRoom;
    if (m_state == kIdle) {
        if (!isPlainTransferName(frame.second)) {
            reportRefusedName(frame.second);
            return kFileFailed;
        }
        const int32_t result = prepareFile(false, true, true, frame.second);
        if (result < 0)
            return mapPrepareFailure(result);
    } else if (!(m_state == kSendRequested && sameFile(frame.second))) {
        return kResultRange;
    }
    m_bytesDone = 0;
    m_state = kSendRequested;
    m_idleTime = 0;
    // The transfer runs as a send: the answer is this side's Put file.
    reply->code = kCnpPutFile;
    reply->fileSize = m_fileSize;
    return kResultOk;
}

// Writes one chunk at the offset the peer names. Counters, progress and the end of the transfer
// are left to afterReply, once the reply is built.
int32_t FileTransferer::onFileData(const CnpTaggedFrame& frame, Reply* reply)
{
    if (!namesMatch(frame.first) || !sameFile(frame.second))
        return kResultNoRoom;
    if (m_state != kReceiving)
        return kResultRange;
    // With a size of 1000 and offset 900, 100 bytes stay inside the file and 101 do not. The sum
    // is 64 bits wide because in 32 bits 0xFFFFFFFF + 2 would come out as 1.
    if (frame.chunkSize > kChunkSize || uint64_t{frame.offset} + frame.chunkSize > m_fileSize)
        return kFileTooLarge;
    uint32_t written = 0;
    if (frame.chunkSize > 0) {
        int32_t result = positionAt(frame.offset);
        if (result >= 0) {
            result = m_accessor->write(kHandle, frame.chunk, frame.chunkSize, &written);
            result = result < 0 ? mapFileError(result) : kResultOk;
        }
        if (result < 0)
            return result;
        if (written < frame.chunkSize)
            return kFileShortWrite;
    }
    reply->written = written;
    return kResultOk;
}

// Deletes a local file for the peer. The state is kDeleting while the monitor is told, and
// afterReply brings it back to idle through a silent finishTransfer.
void FileTransferer::onDelete(const CnpTaggedFrame& frame, Reply* reply)
{
    if (!namesMatch(frame.first)) {
        reply->status = static_cast<uint32_t>(kResultNoRoom);
        return;
    }
    if (m_state != kIdle) {
        reply->status = static_cast<uint32_t>(kResultRange);
        return;
    }
    if (!isPlainTransferName(frame.second)) {
        reportRefusedName(frame.second);
        reply->status = static_cast<uint32_t>(kFileFailed);
        return;
    }
    m_state = kDeleting;
    m_fileName = frame.second;
    if (m_monitor != nullptr)
        m_monitor->onTransferStarted(m_fileName.c_str(), kTransferDelete, 0);
    int32_t status = m_accessor->deleteFile(kHandle, m_fileName.c_str());
    status = status < 0 ? mapFileError(status) : kResultOk;
    if (m_monitor != nullptr) {
        if (status < 0)
            m_monitor->onTransferFailed(m_fileName.c_str(), kTransferDelete, status);
        else
            m_monitor->onTransferProgress(m_fileName.c_str(), kTransferDelete, 0, true);
    }
    reply->status = static_cast<uint32_t>(status);
}

// Replies that belong to no transfer in flight (a late one, or for another file) are not allowed
// to end the current transfer; a failure of the last chunk sent is that file's failure.
void FileTransferer::reportLateReply(uint32_t code, const CnpTaggedFrame& frame)
{
    const auto status = static_cast<int32_t>(frame.word);
    if (code == kCnpFileDataReply && !m_lastSentFile.empty() && m_lastSentFile == textOf(frame.second)
        && frame.offset == m_lastSentOffset) {
        if (status < 0 && m_monitor != nullptr)
            m_monitor->onTransferFailed(m_lastSentFile.c_str(), kTransferSend, status);
        m_lastSentFile.clear();
        return;
    }
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
        "[W] FileTransferer (reply 0x%06X for \"%s\" matches no transfer, ignored)\n", code,
        printableName(frame.second).c_str());
}

// Drives the sending side: an accepted reply produces the next chunk in the same call, so chunks
// go out one by one. A failure ends the transfer but not the processing of frames, so the result
// is kResultOk in every case.
int32_t FileTransferer::onSendReply(
    uint32_t code, const CnpTaggedFrame& frame, uint8_t* out, uint32_t capacity, uint32_t* length)
{
    const auto status = static_cast<int32_t>(frame.word);
    // Code, state and, for data, the offset must all fit, so a repeated reply to an earlier chunk
    // does not push the file on twice.
    const bool matches = namesMatch(frame.first) && sameFile(frame.second)
        && ((code == kCnpPutFileReply && m_state == kSendRequested)
            || (code == kCnpGetFileReply && m_state == kReceiveRequested)
            || (code == kCnpFileDataReply && m_state == kSending && frame.offset == m_offsetInFlight));
    if (!matches) {
        reportLateReply(code, frame);
        return kResultOk;
    }
    m_idleTime = 0;
    if (status < 0) {
        finishTransfer(kAbort, kReportFailure, 0, false, status);
        return kResultOk;
    }
    if (code == kCnpGetFileReply) {
        m_state = kReceiving;
        return kResultOk;
    }
    // The peer's written count decides where to go on: offset 1000 with 500 written gives 1500.
    const uint32_t next = code == kCnpPutFileReply ? 0 : frame.offset + frame.written;
    // Set before sendChunk, which may finish the transfer and needs the state for the kind it
    // reports.
    m_state = kSending;
    const int32_t result = sendChunk(out, capacity, length, next);
    if (result < 0) {
        *length = 0;
        finishTransfer(kAbort, kReportFailure, 0, false, result);
    }
    return kResultOk;
}

int32_t FileTransferer::buildReply(const Reply& reply, uint8_t* out, uint32_t capacity, uint32_t* length) const
{
    CnpTaggedFrame frame;
    frame.word = reply.status;
    frame.tag = reply.tag;
    frame.first = m_transferName.c_str();
    frame.second = reply.fileName.c_str();
    frame.fileSize = reply.fileSize;
    frame.offset = reply.offset;
    frame.written = reply.written;
    const int32_t result = cnpBuildTagged(out, capacity, length, reply.code, frame);
    if (result < 0)
        *length = 0;
    return result;
}

// Takes one incoming frame to its handler and builds the answer in out. The room is tested first,
// then the handler runs, then the reply is built, and only then does afterReply advance or end the
// transfer. Frames of another group or that cannot be parsed are dropped with kResultOk.
int32_t FileTransferer::consume(
    uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    uint32_t code = 0;
    CnpTaggedFrame request;
    if (cnpGetCommand(frame, size, kCnpVersion, &code, nullptr) < 0 || (code >> 16) != 2) {
        m_idleTime = 0;
        return kResultOk;
    }
    // Held before anything changes, so the frame is handled once, when its answer fits.
    const bool sendsChunk = code == kCnpPutFileReply || code == kCnpFileDataReply;
    if (capacity < (sendsChunk ? chunkFrameRoom() : kReplyRoom)) {
        *flags |= kProcessHold;
        return kResultOk;
    }
    if (cnpParseTagged(frame, size, code, &request) < 0) {
        m_idleTime = 0;
        return kResultOk;
    }
    if (code == kCnpPutFileReply || code == kCnpGetFileReply || code == kCnpFileDataReply)
        return onSendReply(code, request, out, capacity, length);
    // Nothing waits for these two: produce finished those requests when it built their frames.
    if (code == kCnpAbortTransferReply || code == kCnpDeleteFileReply)
        return kResultOk;

    Reply reply;
    reply.tag = request.tag;
    reply.fileName = textOf(request.second);
    reply.offset = request.offset;
    int32_t status = kResultOk;
    switch (code) {
    case kCnpPutFile:
        reply.code = kCnpPutFileReply;
        status = onPutFile(request, &reply);
        break;
    case kCnpGetFile:
        reply.code = kCnpGetFileReply;
        status = onGetFile(request, &reply);
        break;
    case kCnpFileData:
        reply.code = kCnpFileDataReply;
        status = onFileData(request, &reply);
        break;
    case kCnpAbortTransfer:
        reply.code = kCnpAbortTransferReply;
        // An abort is accepted when idle too. With a transfer under way it must name that file,
        // and a deletion cannot be aborted. The work itself is done in afterReply.
        status = !namesMatch(request.first) ? kResultNoRoom
            : m_state == kDeleting          ? kResultRange
            : m_state != kIdle && !sameFile(request.second) ? kResultNoRoom
                                                            : kResultOk;
        break;
    case kCnpDeleteFile:
        reply.code = kCnpDeleteFileReply;
        onDelete(request, &reply);
        status = static_cast<int32_t>(reply.status);
        break;
    default:
        return kResultOk;
    }
    // An accepted Get file is answered by a Put file, which is a request and gets no status.
    if (reply.code != kCnpPutFile)
        reply.status = static_cast<uint32_t>(status);
    buildReply(reply, out, capacity, length);
    // Refused frames do not keep a transfer alive.
    if (status >= 0)
        m_idleTime = 0;
    afterReply(code, status, request);
    return kResultOk;
}

// Applies the outcome of a request to the transfer. For data, a failure of the file family ends
// it, while other refusals, such as a frame for another file, leave the running transfer alone.
void FileTransferer::afterReply(uint32_t code, int32_t status, const CnpTaggedFrame& request)
{
    if (code == kCnpAbortTransfer) {
        // The partial file goes and the failure is reported with the transfer's kind.
        if (status >= 0)
            finishTransfer(kAbort, kReportFailure, 0, false, 0);
        return;
    }
    if (code == kCnpDeleteFile) {
        if (status >= 0 || isFileFamily(status))
            finishTransfer(kAbort, kSilent);
        return;
    }
    if (code == kCnpFileData && status >= 0) {
        m_bytesDone += request.chunkSize;
        // The last chunk triggers the rename to the real name, which can still turn this progress
        // report into a failure or a parked file.
        if (request.last != 0)
            finishTransfer(kComplete, kReportProgress, request.chunkSize, true);
        else if (m_monitor != nullptr)
            m_monitor->onTransferProgress(m_fileName.c_str(), kTransferReceive, request.chunkSize, false);
        return;
    }
    if (code == kCnpFileData && isFileFamily(status)) {
        finishTransfer(kAbort, kReportFailure, 0, false, status);
        return;
    }
    if (isFileFamily(status))
        finishTransfer(kAbort, kSilent);
}

int32_t FileTransferer::produce(uint8_t* out, uint32_t capacity, uint32_t* length, bool* more)
{
    *more = false;
    *length = 0;
    if (m_pendingCode == 0)
        return kResultOk;
    CnpTaggedFrame request;
    request.tag = m_requestTag;
    request.first = m_transferName.c_str();
    request.second = m_fileName.c_str();
    request.fileSize = m_fileSize;
    const int32_t result = cnpBuildTagged(out, capacity, length, m_pendingCode, request);
    if (result < 0) {
        *length = 0;
        // m_pendingCode is still set here, so the request is tried again on the next call.
        return lowBits(result) == 3 ? kResultNoRoom : kResultOk;
    }
    const uint32_t built = m_pendingCode;
    m_pendingCode = 0;
    m_idleTime = 0;
    // An abort drops everything on this side, parked files included. A deletion is over as soon as
    // its frame is built.
    if (built == kCnpAbortTransfer)
        reset();
    else if (built == kCnpDeleteFile)
        finishTransfer(kAbort, kSilent);
    return kResultOk;
}

// Tries again to give parked files their names. Success and final failure are reported and drop
// the entry; a target that is still locked keeps it for the next tick.
void FileTransferer::retryIncomplete()
{
    std::vector<std::string> kept;
    for (const std::string& parked : m_incomplete) {
        uint32_t isDirectory = 0;
        // 12 characters are the least: 10 of the temporary name, the underscore and one of the
        // real name. An entry that has vanished or is a directory is dropped without a report.
        if (parked.size() < kTempNameLength + 2 || m_accessor->getAttributes(kHandle, parked.c_str(), &isDirectory) < 0
            || isDirectory != 0)
            continue;
        const char* target = parked.c_str() + kTempNameLength + 1;
        const int32_t result = m_accessor->rename(kHandle, parked.c_str(), target);
        if (result >= 0) {
            if (m_monitor != nullptr)
                m_monitor->onTransferProgress(target, kTransferReceive, 0, true);
        } else if (mapFileError(result) == kFileLocked) {
            kept.push_back(parked);
        } else {
            // It will not take its name: the file did not arrive, and nothing is left of it.
            m_accessor->deleteFile(kHandle, parked.c_str());
            if (m_monitor != nullptr)
                m_monitor->onTransferFailed(target, kTransferReceive, mapFileError(result));
        }
    }
    m_incomplete.swap(kept);
}

int32_t FileTransferer::tick(uint32_t elapsedMs)
{
    if (m_accessor != nullptr)
        retryIncomplete();
    if (m_state != kIdle) {
        const uint32_t before = m_idleTime;
        m_idleTime += elapsedMs;
        // The time before this tick is tested, so one long pause between ticks does not end a
        // transfer: the limit must be passed at one tick, and the next one ends it unless a frame
        // came in between.
        if (before > kIdleLimitMs) {
            finishTransfer(kAbort, kReportFailure);
            m_idleTime = 0;
        }
    }
    return kResultOk;
}

// Drops the current transfer and all parked files, and has the monitor told of each as failed.
void FileTransferer::reset()
{
    finishTransfer(kAbortAll, kReportAllFailures);
}

} // namespace ComControl
