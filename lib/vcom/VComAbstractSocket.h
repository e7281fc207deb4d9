#pragma once

#include "klib/KDataStream.h"
#include "vcom/IVCom.h"
#include "vcom/VComEventRecord.h"
#include "vcom/VComSemaphore.h"
#include "vcom/VComSocketAddress.h"

#include <atomic>
#include <cstdint>

namespace VCOM {

// The common part of the socket objects: the owner, the service slot, the state,
// the two byte rings and the event record that the socket task fills. The event
// record, the state and the peer data are guarded by the process-wide "SEM_SOCK";
// everything else belongs to the owner's thread.
class VComAbstractSocket : public IVCom {
public:
    static constexpr uint32_t kRingSize = 15000;

    enum Kind : int32_t { kKindNone = 0, kKindClient = 1, kKindServer = 2, kKindAccepted = 3 };
    enum State : int32_t { kClosed = 0, kConnecting = 1, kWaiting = 3, kConnected = 4 };

    // Who is told about the socket's events.
    struct OwnerBinding {
        int32_t ownerId = 0;
        IVComWakeupFunction* wakeup = nullptr;
        uint16_t taskId = 0;
    };

    VComAbstractSocket();
    ~VComAbstractSocket() override;
    VComAbstractSocket(const VComAbstractSocket&) = delete;
    VComAbstractSocket& operator=(const VComAbstractSocket&) = delete;

    int32_t attach(int32_t ownerId, IVComWakeupFunction* wakeup) override;
    int32_t detach() override;
    int32_t getOwnerId() const override;
    int32_t isConnected() const override;
    int32_t getMaxConnections() const override;
    IVCom* getSocket(int32_t index) override;
    int32_t getSendSpace() const override;
    bool isOpen() const override;
    int32_t receive(void* buffer, uint32_t count, uint32_t* countRead) override;
    int32_t disconnect() override;

    // Event operations, called on the socket task through the mapper (or at once
    // by the owner): each records the event and wakes the owner.
    virtual int32_t onConnectEvent(int32_t result);
    virtual int32_t onCloseEvent();
    virtual int32_t onAcceptEvent(int32_t result, int32_t slot);
    virtual int32_t onReceiveEvent(int32_t value);
    virtual int32_t onSendEvent(int32_t value) = 0;
    // Acts on a taken event record on the owner's thread.
    virtual int32_t dispatchEvents(IVComCallback* callback, int32_t socketIndex, const VComEventRecord& events) = 0;

    // The service slot, -1 when none.
    int32_t serviceSlot() const { return m_serviceSlot.load(); }
    // The connected peer (empty and 0 while not connected); either output may be null.
    void getPeer(VComSocketAddress* address, uint16_t* port) const;

protected:
    // Makes an opened service slot this socket's and enters the socket in the
    // mapper; VCOM_E_RESOURCE (the slot closed again) when the mapper is full.
    int32_t enterSlot(int32_t slot, int32_t kind);
    // Leaves the mapper, closes the service slot and resets the socket; the
    // service's result, mapped.
    virtual int32_t close();
    // Leaves the mapper, waiting for an event dispatch to this socket that is
    // under way. The most derived destructor calls it first, so the socket task
    // never reaches an object whose destruction has begun.
    void leaveMapper();
    // Takes a copy of the event record and clears it.
    VComEventRecord takeEvents();
    // Applies the change to the event record under "SEM_SOCK", then wakes the owner.
    template <typename Change> void recordEvent(Change change);
    // The peer, set under "SEM_SOCK" (inside recordEvent).
    void setPeerLocked(const VSockAddress& peer);

    OwnerBinding ownerBinding() const;
    void bindOwner(const OwnerBinding& binding);
    int32_t state() const { return m_state.load(); }
    void setState(int32_t state) { m_state.store(state); }
    int32_t kind() const { return m_kind; }
    bool hasMapperEntry() const { return m_mapperIndex >= 0; }
    bool hasRings() const;

    static VComSemaphore& socketLock();

    KLIB::KDataStream<unsigned char> m_receiveRing;
    KLIB::KDataStream<unsigned char> m_sendRing;
    uint32_t m_pendingReceiveLength = 0;
    bool m_sendBlocked = false;

private:
    void reset();
    void wakeOwner(const OwnerBinding& owner);

    OwnerBinding m_owner;
    int32_t m_mapperIndex = -1;
    std::atomic<int32_t> m_serviceSlot { -1 };
    int32_t m_kind = kKindNone;
    std::atomic<int32_t> m_state { kClosed };
    VComEventRecord m_events;
    VComSocketAddress m_peerAddress;
    uint16_t m_peerPort = 0;
};

template <typename Change> void VComAbstractSocket::recordEvent(Change change)
{
    OwnerBinding owner;
    {
        VComSemaphoreGuard hold(socketLock());
        change(m_events);
        owner = m_owner;
    }
    wakeOwner(owner);
}

} // namespace VCOM
