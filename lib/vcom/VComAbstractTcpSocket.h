#pragma once

#include "vcom/VComAbstractSocket.h"

#include <cstdint>

namespace VCOM {

// A TCP socket object: moves received bytes from its receive buffer into the
// receive ring and outgoing bytes from the send ring through its send buffer,
// in chunks of at most 10000 bytes, and calls the owner's callbacks in a fixed
// order when its events are processed.
class VComAbstractTcpSocket : public VComAbstractSocket {
public:
    static constexpr uint32_t kBufferSize = 10000;

    VComAbstractTcpSocket();
    ~VComAbstractTcpSocket() override;

    int32_t send(const void* data, uint32_t count, uint32_t* countTaken) override;
    int32_t processEvents(IVComCallback* callback) override;
    int32_t onSendEvent(int32_t value) override;
    int32_t dispatchEvents(IVComCallback* callback, int32_t socketIndex, const VComEventRecord& events) override;

    // processEvents with the index the callbacks carry (a server's connection number).
    int32_t processEventsAs(IVComCallback* callback, int32_t socketIndex);

protected:
    int32_t close() override;
    // Rings and buffers were allocated.
    bool isUsable() const;

private:
    // Starts the next receive into the receive buffer.
    void startReceive();
    // Each answers false when the socket was closed.
    bool handleReceived(IVComCallback* callback, int32_t socketIndex, int32_t value);
    int32_t handleSent(IVComCallback* callback, int32_t socketIndex, int32_t value);
    int32_t sendRest();
    // Moves the send ring through the send buffer until it is empty or a send is under way.
    int32_t flush();
    uint32_t unsentLength() const;
    void setUnsent(uint32_t position, uint32_t length);

    uint8_t* m_receiveBuffer;
    uint8_t* m_sendBuffer;
    // The part of the send buffer not yet sent, under "SEM_SOCK".
    uint32_t m_unsentPosition = 0;
    uint32_t m_unsentLength = 0;
};

} // namespace VCOM
