#pragma once

#include "comctrl/Core/comctrl_UnitComponent.h"

#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ComControl {

class IFileAccessor;

// Kinds of transfer reported to a progress monitor.
constexpr int32_t kTransferSend = 1;
constexpr int32_t kTransferReceive = 2;
constexpr int32_t kTransferDelete = 3;

class IProgressMonitor {
public:
    virtual void onTransferStarted(const char* fileName, int32_t kind, uint32_t size) = 0;
    virtual void onTransferProgress(const char* fileName, int32_t kind, uint32_t bytes, bool finished) = 0;
    virtual void onTransferFailed(const char* fileName, int32_t kind, int32_t error) = 0;
    virtual ~IProgressMonitor() = default;
};

// Asked before a file is received under a name: 0 admits it, a file-family status refuses it.
class IReceptionGate {
public:
    virtual int32_t admitReception(const char* fileName) = 0;
    virtual ~IReceptionGate() = default;
};

// A transfer's progress: direction 1 or 2 as the unit counts them, 0 when none runs.
struct FileTransferProgress {
    std::string fileName;
    int32_t direction = 0;
    uint32_t bytesDone = 0;
    uint32_t fileSize = 0;
};

// The name as printable ASCII, other bytes as \xNN, so a log line cannot be forged.
std::string printableName(const char* name);
// The file-family code of an accessor failure.
int32_t mapFileError(int32_t accessorResult);
// True for one plain file name a peer may name: no folder, no hidden or partial file.
bool isPlainTransferName(const char* name);
// True for the name pattern of partial files: "TMP", three digits, up to four characters, then
// the end or "_", with no "." in between.
bool isTemporaryTransferName(const char* name);

// Moves one file at a time to or from the peer in 2048-byte chunks, one reply per chunk, and
// deletes files at the peer. Receives into a temporary file renamed into place at the end.
class FileTransferer : public UnitComponent {
public:
    static constexpr uint32_t kChunkSize = 2048;
    static constexpr uint32_t kIdleLimitMs = 5000;
    static constexpr uint32_t kMaxFileSize = 16u * 1024u * 1024u;

    FileTransferer() = default;
    ~FileTransferer() override;

    int32_t bindUnit(bool serverSide, IUnitComponentObserver* unit, int32_t unitId);
    int32_t bindFileTransferer(const char* transferName, IFileAccessor* fileAccessor, uint32_t requestTag);
    int32_t setFileTransferObserver(IProgressMonitor* monitor);
    void setReceptionGate(IReceptionGate* gate) { m_gate = gate; }
    IFileAccessor* fileAccessor() const { return m_accessor; }
    int32_t startFileTransfer(bool sink, const char* fileName);
    int32_t deleteRemoteFile(const char* fileName);
    int32_t abortFileTransfer();
    int32_t getFileTransferState() const;
    int32_t getFileTransferProgress(bool* receiving, uint32_t* bytesDone, uint32_t* fileSize) const;
    // The file being transferred, empty when none.
    const std::string& currentFile() const { return m_fileName; }
    int32_t tick(uint32_t elapsedMs);

    void reset() override;
    int32_t produce(uint8_t* out, uint32_t capacity, uint32_t* length, bool* more) override;
    int32_t consume(uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size,
        uint8_t* flags) override;

private:
    enum State { kIdle = 0, kSendRequested = 1, kReceiveRequested = 2, kSending = 3, kReceiving = 4, kDeleting = 5 };
    enum FinishMode { kComplete = 1, kAbort = 2, kAbortAll = 3 };
    enum Notify { kSilent = 0, kReportProgress = 1, kReportFailure = 2, kReportAllFailures = 3 };

    struct Reply {
        uint32_t code = 0;
        uint32_t status = 0;
        uint32_t tag = 0;
        std::string fileName;
        uint32_t offset = 0;
        uint32_t written = 0;
        uint32_t fileSize = 0;
    };

    int32_t prepareFile(bool temporary, bool open, bool takeName, const char* name);
    void finishTransfer(int32_t mode, int32_t notify, uint32_t bytes = 0, bool finished = false, int32_t error = 0);
    int32_t sendChunk(uint8_t* out, uint32_t capacity, uint32_t* length, uint32_t offset);
    int32_t positionAt(uint32_t offset);
    int32_t reportKind() const;
    void clearTransfer();
    void retryIncomplete();
    uint32_t chunkFrameRoom() const;
    bool namesMatch(const char* name) const;
    bool sameFile(const char* name) const;

    int32_t onPutFile(const CnpTaggedFrame& frame, Reply* reply);
    // Checks an offered file and opens its temporary file: state receiving, or the refusal.
    int32_t takeReception(const CnpTaggedFrame& frame);
    int32_t onGetFile(const CnpTaggedFrame& frame, Reply* reply);
    int32_t onFileData(const CnpTaggedFrame& frame, Reply* reply);
    void onDelete(const CnpTaggedFrame& frame, Reply* reply);
    int32_t onSendReply(uint32_t code, const CnpTaggedFrame& frame, uint8_t* out, uint32_t capacity,
        uint32_t* length);
    void reportLateReply(uint32_t code, const CnpTaggedFrame& frame);
    void reportRefusedName(const char* name) const;
    void afterReply(uint32_t code, int32_t status, const CnpTaggedFrame& request);
    int32_t buildReply(const Reply& reply, uint8_t* out, uint32_t capacity, uint32_t* length) const;

    IUnitComponentObserver* m_unit = nullptr;
    IFileAccessor* m_accessor = nullptr;
    IProgressMonitor* m_monitor = nullptr;
    IReceptionGate* m_gate = nullptr;
    std::string m_transferName;
    std::string m_tempName;
    uint32_t m_requestTag = 0;
    int32_t m_unitId = -1;
    bool m_serverSide = false;
    int32_t m_state = kIdle;
    uint32_t m_pendingCode = 0; // request to build in produce, 0 for none
    bool m_receivingIntoTemp = false;
    bool m_hasCurrentPath = false;
    std::string m_fileName;
    uint32_t m_fileSize = 0;
    uint32_t m_bytesDone = 0;
    uint32_t m_offsetInFlight = 0; // offset of the last chunk sent, whose reply is awaited
    uint32_t m_idleTime = 0;
    std::string m_lastSentFile; // the last chunk sent without waiting for its reply
    uint32_t m_lastSentOffset = 0;
    std::vector<std::string> m_incomplete; // temporary name + "_" + target
};

} // namespace ComControl
