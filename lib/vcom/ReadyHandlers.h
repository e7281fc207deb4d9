#pragma once

#include <cstdint>

namespace VCOM {

class EventOutbox;
class SocketInterface;
struct SocketSlot;

// What the task waits for on a slot's socket.
struct SocketInterest {
    bool read = false;
    bool write = false;
    bool error = false; // a connect in progress

    bool any() const { return read || write || error; }
};

SocketInterest interestOf(const SocketSlot& slot);

// What the system reported for a socket.
struct SocketReadiness {
    bool readable = false;
    bool writable = false;
    bool failed = false;
};

// Completes the slot's operations that the readiness allows, on the task and
// under the interface lock; each completion goes to the outbox, for the slot's
// callback once the lock is released.
class ReadyHandlers {
public:
    ReadyHandlers(SocketInterface& sockets, EventOutbox& outbox)
        : m_sockets(sockets)
        , m_outbox(outbox)
    {
    }

    void dispatch(int32_t slot, const SocketReadiness& readiness);

private:
    static constexpr int kDatagramsPerWakeup = 16;

    void deliver(int32_t slot, int32_t code, int32_t value);
    void receiveDatagram(int32_t slot);
    // False once the socket has nothing more to give, failed, or the ring is full.
    bool receiveOneDatagram(int32_t slot);
    void sendDatagram(int32_t slot);
    void accept(int32_t slot);
    void receive(int32_t slot);
    void send(int32_t slot);
    void completeConnect(int32_t slot);

    void finishAccept(int32_t slot, int32_t value);
    // The new connection's slot for the accepted socket of the entry, or an error
    // (the socket is then closed).
    int32_t adoptConnection(int32_t server, int entry);

    SocketInterface& m_sockets;
    EventOutbox& m_outbox;
};

} // namespace VCOM
