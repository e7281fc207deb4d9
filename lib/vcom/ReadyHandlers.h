#pragma once

#include <cstdint>

namespace VCOM {

class DatagramBatch;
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
// under the interface lock; each completion goes to the slot's callback.
class ReadyHandlers {
public:
    ReadyHandlers(SocketInterface& sockets, DatagramBatch& batch)
        : m_sockets(sockets)
        , m_batch(batch)
    {
    }

    void dispatch(int32_t slot, const SocketReadiness& readiness);

private:
    // Every datagram waiting, up to a batch, each with its own event.
    void receiveDatagrams(int32_t slot);
    void storeDatagram(int32_t slot, uint32_t index);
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
    DatagramBatch& m_batch;
};

} // namespace VCOM
