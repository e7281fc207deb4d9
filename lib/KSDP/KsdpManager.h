#pragma once
// The discovery manager: networks with their services, transmit entries, socket
// contexts with their send queues, the discovered records and the observers.
// Every operation but the socket-event hook runs under "KSDPMAIN".

#include "KSDP/KsdpList.h"
#include "KSDP/KsdpRecordStore.h"
#include "KSDP/ksdp.h"
#include "os/os.h"

#include <cstdint>

namespace KSDP {

// Event bits of "KSDPSVC".
constexpr uint32_t kBitTick = 0x80000000u;
constexpr uint32_t kBitNetworkAdded = 0x40000000u;
constexpr uint32_t kBitNotify = 0x20000000u;
constexpr uint32_t kBitSocketEvent = 0x08000000u;
constexpr uint32_t kBitReceive = 0x04000000u;
constexpr uint32_t kBitSend = 0x02000000u;
constexpr uint32_t kAllBits = 0xFE000000u;

enum class ManagerState : uint8_t { NotSetUp = 0, ListsBuilt = 1, TaskAttached = 2, Adding = 3, Running = 5 };

struct KsdpTxData {
    const uint8_t* datagram;
    uint32_t length;
    VSockAddress destination;
    bool* queuedFlag; // cleared when the datagram is done; null once its owner went
};

struct KsdpComm {
    int32_t slot = -1;
    bool openFailed = false;
    bool sending = false; // the queue's first datagram waits for its completion
    uint32_t completions = 0; // send completions taken from the socket task
    int32_t completionStatus = 0;
    KsdpList<KsdpTxData, 38> queue;
};

struct KsdpTransmitEntry {
    bool used;
    uint8_t role;
    uint8_t typeLength;
    char type[KSDP_MAX_TYPE];
    VSockHostAddress group;
    VSockAddress destination;
    uint8_t datagram[KSDP_MAX_DATAGRAM];
    uint32_t length;
    uint32_t periodMs;
    OSOneShotTimer periodTimer;
    bool queued;
    bool prepared; // joined its group and sent its first search on the current socket
};

struct KsdpService {
    int32_t transmitId;
};

struct KsdpNetwork {
    VSockAddress local;
    KsdpComm* comm;
    KsdpList<KsdpService, 6> services;
};

struct KsdpObserver {
    uint16_t taskId;
    KsdpCallback callback;
};

class KsdpManager {
public:
    static constexpr int32_t kTransmitEntries = 6;

    KsdpManager(uint16_t vsockLock);

    ManagerState state() const { return m_state; }
    void attach(uint16_t taskId);
    uint16_t taskId() const { return m_taskId; }

    int32_t addNetwork(int32_t* id, const KsdpNetworkDescriptor& descriptor);
    int32_t removeNetwork(int32_t id);
    int32_t addObserver(uint16_t taskId, KsdpCallback callback);
    int32_t serviceCount(uint16_t* count);
    int32_t service(uint32_t index, KsdpServiceRecord* record);

    // One pass of the task over the given event bits; answers the bits of the
    // work left for another pass (receive, send).
    uint32_t runPass(uint32_t bits);
    // Closes every socket (release).
    void closeAll();

    // The socket task's per-socket callback.
    static void onSocketEvent(int32_t slot, const VSockEvent* event);

private:
    struct SocketCounts {
        int32_t slot = -1;
        uint32_t readable = 0;
        uint32_t completedSends = 0;
        int32_t sendStatus = 0;
    };

    uint32_t tick();
    uint32_t stepNetwork(KsdpNetwork& network);
    bool openSocket(KsdpNetwork& network);
    void closeSocket(KsdpNetwork& network);
    uint32_t takeSocketEvents();
    uint32_t receive();
    uint32_t receiveOne(KsdpNetwork& network);
    uint32_t accept(KsdpNetwork& network, const VSockAddress& sender);
    uint32_t send();
    bool sendStep(KsdpNetwork& network);
    void finishFirst(KsdpComm& comm);
    void notify();

    bool queue(KsdpComm& comm, const uint8_t* datagram, uint32_t length, const VSockAddress& destination, bool* flag);
    void dropQueued(KsdpComm& comm, const bool* flag);
    KsdpNetwork* findNetwork(const VSockAddress& local);
    KsdpTransmitEntry* entryOf(const KsdpService& service);
    int32_t checkServices(KsdpNetwork& network, const KsdpNetworkDescriptor& descriptor);
    int32_t freeTransmitId() const;
    SocketCounts* countsOf(int32_t slot);

    ManagerState m_state = ManagerState::ListsBuilt;
    uint16_t m_taskId = 0;
    uint16_t m_vsockLock;
    KsdpList<KsdpNetwork, 2> m_networks;
    KsdpList<KsdpComm, 2> m_comms;
    KsdpTransmitEntry m_entries[kTransmitEntries] {};
    KsdpList<KsdpObserver, 5> m_observers;
    KsdpRecordStore m_records;
    SocketCounts m_counts[2]; // guarded by "KSDPVSOCK"
    uint8_t m_receiveBuffer[KSDP_MAX_DATAGRAM];
    uint8_t m_drainBuffer[VSOCK_MAX_DATAGRAM];
    KsdpServiceRecord m_incoming;
};

// The manager the socket callback reaches; set while the service is set up.
void setActiveManager(KsdpManager* manager);

} // namespace KSDP
