#pragma once

#include "FileCache/fcache_IVDirTreeCallback.h"
#include "FileCache/fcache_VDir.h"
#include "comctrl/Core/comctrl_FileTransferer.h"
#include "comctrl/Core/comctrl_UnitComponent.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace FILECACHE {
class VDirTreeItem;
}

namespace ComControl {

class IDirSyncStrategy;
class IReceivedItemStrategy;

// Told when one file of a synchronised directory is done or failed (kind as the transferer
// reports it: 1 sent, 2 received, 3 deleted).
class IFileObserver {
public:
    virtual ~IFileObserver() = default;
    virtual void onFileStarted(const char* fileName, int32_t kind) = 0;
    virtual void onFileDone(const char* fileName, int32_t kind) = 0;
    virtual void onFileFailed(const char* fileName, int32_t kind, int32_t error) = 0;
};

// The files a running synchroniser has received from its peer so far, and those offered that
// did not arrive (turned away, or failed on the way and again when asked for once more); both
// only grow. The last file that did not arrive is named with the transferer's error.
struct DirectorySyncReceptions {
    uint32_t arrived = 0;
    uint32_t failed = 0;
    uint32_t asking = 0; // receptions that failed on the way, asked for again and not yet in
    std::string lastFailedFile;
    int32_t lastFailure = 0;
};

// What the owner may add to a directory synchroniser's binding.
struct DirectorySyncOptions {
    bool useMap = false; // remember received files by time stamp instead of for one tick
    IDirSyncStrategy* dirStrategy = nullptr; // files it excludes are never synchronised
};

// Keeps one folder of item files equal on both ends of a connection: after a start handshake the
// source sends every file, then both sides send what changes locally and delete at the peer what
// is removed locally, until stopped. Files travel through its own transferers.
class DirectorySynchronizer : public FILECACHE::IVDirTreeCallback,
                              public UnitComponent,
                              public IFileObserver,
                              public IReceptionGate {
public:
    enum State { kIdle = 0, kStarting = 1, kRunning = 2, kStopping = 3 };
    static constexpr int32_t kNotQueued = 0x4001;

    DirectorySynchronizer();
    ~DirectorySynchronizer() override;

    int32_t bindUnit(bool serverSide, IUnitComponentObserver* unit, int32_t unitId, uint32_t transfererCount);
    int32_t bindDirectorySynchronizer(
        const char* name, const char* path, uint32_t maxFiles, uint32_t originId, const DirectorySyncOptions* options);
    uint32_t transfererCount() const { return m_transfererCount; }
    FileTransferer* transferer(uint32_t index) const;

    int32_t startDirectorySync(bool sink);
    int32_t stopDirectorySync();
    int32_t getDirectorySyncState() const;
    int32_t getDirectorySyncCounts(uint32_t* initial, uint32_t* pending) const;
    // A file removed here before the start, which the peer may still hold: deleted at the peer
    // once running. kNotQueued when not started, when the directory lists the name or when it is
    // a name never sent.
    int32_t deleteAtPeer(const std::string& name);
    DirectorySyncReceptions receptions() const;
    // The first transferer with a current file; an empty name when none.
    int32_t getDirectorySyncProgress(
        std::string* fileName, bool* receiving, uint32_t* bytesDone, uint32_t* fileSize) const;
    // The folder is read for changes only when it may have changed (its change descriptor polled
    // readable, or it has none).
    int32_t tick(uint32_t elapsedMs, bool folderMayHaveChanged = true);
    // Polls readable while the watched folder has changes to hand out; -1 when not watching or
    // when only a read of the watch tells.
    int changeDescriptor() const { return m_directory.changeDescriptor(); }

    void reset() override;
    int32_t produce(uint8_t* out, uint32_t capacity, uint32_t* length, bool* more) override;
    int32_t consume(uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size,
        uint8_t* flags) override;

    void onDirTreeChanged(int32_t event, const char* name) override;
    void onFileStarted(const char* fileName, int32_t kind) override;
    void onFileDone(const char* fileName, int32_t kind) override;
    void onFileFailed(const char* fileName, int32_t kind, int32_t error) override;
    int32_t admitReception(const char* fileName) override;

private:
    // Hands the transferers' reports to the synchroniser.
    class FileMonitor : public IProgressMonitor {
    public:
        explicit FileMonitor(IFileObserver& observer)
            : m_observer(observer)
        {
        }
        void onTransferStarted(const char* fileName, int32_t kind, uint32_t) override;
        void onTransferProgress(const char* fileName, int32_t kind, uint32_t bytes, bool finished) override;
        void onTransferFailed(const char* fileName, int32_t kind, int32_t error) override;

    private:
        IFileObserver& m_observer;
    };

    bool isBound() const;
    // Where the directory lists that exact name; end() when it does not.
    FILECACHE::VDir::Iterator positionOf(const std::string& name) const;
    // The directory's entry of that exact name, null when none.
    const FILECACHE::VDirTreeItem* entryOf(const std::string& name) const;
    // A name the synchroniser never sends: excluded, just received or a partial file.
    bool skips(const std::string& name);
    int32_t queueFile(const std::string& name, bool urgent);
    int32_t handOver(const std::string& name);
    FileTransferer* freeTransferer() const;
    bool anyTransferBusy() const;
    void advanceCursor();
    void runInitialPass();
    void runChanges();
    void askAgain();
    // A reception that will not arrive: counted and named.
    void giveUp(const std::string& name, int32_t error);
    void forgetReceptions();
    void beginStopping();
    void becomeIdle();
    void startWatching();
    void setPending(uint32_t code, uint32_t status, uint32_t tag);
    struct Answer {
        uint32_t code = 0;
        uint32_t status = 0;
        uint32_t tag = 0;
    };
    void onStartAnswered(bool failed, bool source);
    void handleFrame(uint32_t code, const uint8_t* frame, uint32_t size, Answer* reply);
    void checkDirectoryName(const char* name) const;

    std::unique_ptr<FileTransferer[]> m_transferers;
    uint32_t m_transfererCount = 0;
    FileMonitor m_monitor;
    IUnitComponentObserver* m_unit = nullptr;
    IDirSyncStrategy* m_dirStrategy = nullptr;
    std::unique_ptr<IReceivedItemStrategy> m_receivedItems;
    FILECACHE::VDir m_directory;
    uint32_t m_maxFiles = 0;
    uint32_t m_requestTag = 0;
    bool m_serverSide = false;
    int32_t m_state = kIdle;
    bool m_abortPending = false;
    std::deque<std::string> m_pendingFiles;
    std::string m_listingCursor;
    uint32_t m_pendingCode = 0; // frame to build in produce, 0 for none
    uint32_t m_pendingStatus = 0;
    uint32_t m_pendingTag = 0;
    DirectorySyncReceptions m_receptions;
    std::set<std::string> m_receiving; // receptions under way
    std::deque<std::string> m_toAsk; // asked for at the next free transferer
    std::map<std::string, uint32_t> m_asked; // receptions asked for again, with the tries
};

} // namespace ComControl
