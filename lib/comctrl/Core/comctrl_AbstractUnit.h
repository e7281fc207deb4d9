/*
 * Declares the base class for a unit, leaving isClientSide and disconnect to the derived classes.
 * initialize receives the unit's id, the number of components of each kind and the owner's
 * observer. The name and bind calls then address a component by its index within its kind, and the
 * start, state and progress calls use the same kind of index. Components report back through
 * onComponentChanged, the owner is told through IUnitConnectObserver, and time comes in through
 * tick. Derived classes use the protected calls to connect and disconnect the components and to
 * record traffic.
 */
#pragma once

#include "comctrl/Core/comctrl_FileTransferer.h"
#include "comctrl/Core/comctrl_FolderChangePoll.h"
#include "comctrl/Core/comctrl_UnitComponent.h"
#include "vcom/VComSocketAddress.h"

#include <cstdint>
#include <memory>

namespace DeviceControl {
class IFacade;
}

namespace ComControl {

class DirectorySynchronizer;
class ESP;
class EventMessenger;
class IEventExecutor;
class IFileAccessor;
class MmsSynchronizer;
struct DirectorySyncOptions;
struct DirectorySyncReceptions;

// The owner's callbacks of a unit.
class IUnitConnectObserver {
public:
    virtual int32_t onConnected(int32_t unitId) = 0;
    virtual int32_t onConnectFailed(int32_t unitId) = 0;
    virtual int32_t onDisconnected(int32_t unitId) = 0;
    virtual int32_t onUnitEvent(int32_t unitId) = 0;
    virtual ~IUnitConnectObserver() = default;
};

// One communication partner: one connection, its multiplexer and the protocol components that
// share it, driven by kind and index. Runs on its owner's thread.
class AbstractUnit : public IUnitComponentObserver {
public:
    // The casts turn these codes into negative numbers, so a caller can test for failure with
    // result < 0, as readState does.
    static constexpr int32_t kNotInitialized = static_cast<int32_t>(0x80000003u);
    static constexpr int32_t kBadIndex = static_cast<int32_t>(0x80000002u);
    static constexpr int32_t kConnectFailed = static_cast<int32_t>(0x80000006u);
    static constexpr uint32_t kNameLength = 3; // of a component's channel name

    // Constructor and destructor are defined out of line because ESP, EventMessenger,
    // MmsSynchronizer and DirectorySynchronizer are just forward-declared here. An inline
    // definition would have to delete incomplete types through the unique_ptr members.
    AbstractUnit();
    ~AbstractUnit() override;
    // Deleting the copy operations also suppresses the implicit moves. A unit therefore keeps its
    // address for its whole life, which matters to whatever holds it as an IUnitComponentObserver.
    AbstractUnit(const AbstractUnit&) = delete;
    AbstractUnit& operator=(const AbstractUnit&) = delete;

    int32_t onComponentChanged(UnitComponent* component) override;

    // 1 when already initialised.
    virtual int32_t initialize(int32_t unitId, uint32_t eventCount, uint32_t modelCount, uint32_t fileCount,
        uint32_t directoryCount, IUnitConnectObserver* observer, uint32_t largestMessage);
    virtual bool isClientSide() const = 0;
    virtual int32_t disconnect() = 0;
    virtual int32_t sendModelChanges();
    virtual VCOM::VComSocketAddress getPeerAddress() const;

    virtual int32_t setEventMessengerName(uint32_t index, const char* name);
    virtual int32_t bindEventMessenger(uint32_t index, const char* name, IEventExecutor* executor, uint32_t originId);
    virtual IEventExecutor* getEventExecutor(uint32_t index) const;
    virtual int32_t sendEvent(uint32_t index, uint32_t unused, const char* name, const char* text);

    virtual int32_t setModelSynchronizerName(uint32_t index, const char* name);
    virtual int32_t bindModelSynchronizer(uint32_t index, const char* name, DeviceControl::IFacade* facade,
        const uint8_t* filterData, uint32_t filterSize, uint32_t originId);
    virtual DeviceControl::IFacade* getModelFacade(uint32_t index) const;
    virtual int32_t startModelSync(uint32_t index, int32_t direction);
    virtual int32_t acceptModelComparison(uint32_t index);
    virtual int32_t closeModelSync(uint32_t index);
    virtual int32_t compareModel(uint32_t index);
    virtual int32_t resendModel(uint32_t index);
    virtual bool isModelSynchronized(uint32_t index) const;
    // The index comes first and the output second; getFileTransferState and getDirectorySyncState
    // take them the other way round.
    virtual int32_t getModelSyncState(uint32_t index, int32_t* state) const;
    virtual bool isModelEqual(uint32_t index) const;
    // Time for the file transferers' and directory synchronisers' time-outs and queues.
    virtual int32_t tick(uint32_t elapsedMs);

    virtual int32_t setFileTransfererName(uint32_t index, const char* name);
    virtual int32_t bindFileTransferer(
        uint32_t index, const char* transferName, IFileAccessor* fileAccessor, uint32_t originId);
    virtual IFileAccessor* getFileAccessor(uint32_t index) const;
    virtual int32_t setFileTransferObserver(uint32_t index, IProgressMonitor* observer);
    virtual int32_t startFileTransfer(uint32_t index, const char* fileName, int32_t direction);
    virtual int32_t getFileTransferState(int32_t* state, uint32_t index) const;
    virtual int32_t getFileTransferProgress(FileTransferProgress* record, uint32_t index) const;
    virtual int32_t abortFileTransfer(uint32_t index);

    // The index must be below 256: it names the directory's own transferer.
    virtual int32_t setDirectorySynchronizerName(uint32_t index, const char* name);
    virtual int32_t bindDirectorySynchronizer(uint32_t index, const char* directoryName, const char* rootPath,
        uint32_t maxFiles, IFileAccessor* fileAccessor, uint32_t originId, const DirectorySyncOptions* options);
    virtual int32_t startDirectorySync(uint32_t index, int32_t direction);
    virtual int32_t getDirectorySyncState(int32_t* state, uint32_t index) const;
    virtual int32_t getDirectorySyncCounts(uint32_t* initial, uint32_t* pending, uint32_t index) const;
    virtual int32_t getDirectorySyncProgress(FileTransferProgress* record, uint32_t index) const;
    // Not virtual, unlike the neighbouring directory calls, so a derived class cannot change it
    // through a base pointer. The same holds for deleteAtPeer.
    int32_t getDirectorySyncReceptions(DirectorySyncReceptions* receptions, uint32_t index) const;
    virtual int32_t stopDirectorySync(uint32_t index);
    // A file removed from the directory before its synchronisation started: deleted at the peer.
    int32_t deleteAtPeer(uint32_t index, const char* fileName);

    int32_t unitId() const { return m_unitId; }
    uint32_t channelCount() const { return m_channelCount; }

    // The maps of component and socket results to unit results.
    static int32_t unitResult(int32_t result);
    static int32_t socketResult(int32_t result);

protected:
    // A borrowed pointer: m_esp keeps the ownership, and the result is null as long as m_esp is
    // empty.
    ESP* esp() const { return m_esp.get(); }
    IUnitConnectObserver* observer() const { return m_observer; }
    bool isInitialized() const { return m_initialized; }
    void setPeerAddress(const VCOM::VComSocketAddress& address) { m_peerAddress = address; }
    // Attaches, registers and enables every channel's component; 0x80000006 on the first failure.
    int32_t connectComponents();
    int32_t disconnectComponents();
    // Connection bookkeeping of the receive and send times.
    void clearTraffic();
    void noteReceived();
    void noteSent();
    uint32_t lastReceiveTime() const;
    uint32_t lastSendTime() const;

private:
    UnitComponent* componentOfChannel(uint32_t channel) const;
    int32_t directionToSink(int32_t direction, bool* sink) const;
    int32_t directionFromFlag(bool sink) const;
    int32_t fillProgress(FileTransferProgress* record, const std::string& fileName, bool receiving,
        uint32_t bytesDone, uint32_t fileSize) const;
    int32_t checkIndex(uint32_t index, uint32_t count) const;
    // The state of the component at index of a kind with count components.
    template <typename Value, typename Read>
    int32_t readState(Value* state, uint32_t index, uint32_t count, Read read) const
    {
        // The index is checked first and a negative result goes back unchanged. read is called
        // after both checks have passed, so the callable may use the index on a component array
        // without testing it again.
        const int32_t checked = checkIndex(index, count);
        if (checked < 0)
            return checked;
        // A null output is answered with the same code as a bad index, and read is not called.
        if (state == nullptr)
            return kBadIndex;
        *state = read();
        return 0;
    }
    int32_t setComponentName(UnitComponent& component, char letter, const char* name);

    // Starts false, so isInitialized tells a constructed unit from an initialised one.
    bool m_initialized = false;
    int32_t m_unitId = -1;
    VCOM::VComSocketAddress m_peerAddress;
    // A raw pointer without ownership: destroying the unit does not delete the observer.
    IUnitConnectObserver* m_observer = nullptr;
    // Members are destroyed in reverse order of declaration, so the component arrays below go
    // before the ESP they share. Moving this member under them would let components outlive it.
    std::unique_ptr<ESP> m_esp;
    // The flag stands beside the time because 0 is also a value that m_lastReceiveTime can hold;
    // the send pair below is built the same way.
    bool m_receivedSinceConnect = false;
    uint32_t m_lastReceiveTime = 0;
    bool m_sentSinceConnect = false;
    uint32_t m_lastSendTime = 0;
    std::unique_ptr<EventMessenger[]> m_eventMessengers;
    std::unique_ptr<MmsSynchronizer[]> m_modelSynchronizers;
    std::unique_ptr<FileTransferer[]> m_fileTransferers;
    std::unique_ptr<DirectorySynchronizer[]> m_directorySynchronizers;
    // Declared after the component arrays, so it is destroyed before the directory synchronisers.
    FolderChangePoll m_folderChanges;
    uint32_t m_channelCount = 0;
    // The counts are kept separately because a unique_ptr to an array does not know its length;
    // checkIndex takes the count to compare with as an argument.
    uint32_t m_eventCount = 0;
    uint32_t m_modelCount = 0;
    uint32_t m_fileCount = 0;
    uint32_t m_directoryCount = 0;
};

} // namespace ComControl
