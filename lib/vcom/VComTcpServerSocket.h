#pragma once

#include "vcom/VComAbstractTcpSocket.h"
#include "vcom/vsock.h"

#include <cstdint>

namespace VCOM {

class VComSocketAddress;
class VComTcpServerChildSocket;

// A TCP server with a fixed number of connection objects (1 to 127); a peer
// that finds every connection in use is closed at once.
class VComTcpServerSocket : public VComAbstractTcpSocket {
public:
    static constexpr int32_t kMaxConnectionsLimit = 127; // connection numbers travel as signed bytes

    // A maximum outside 1..127 is brought into that range.
    explicit VComTcpServerSocket(int32_t maxConnections);
    ~VComTcpServerSocket() override;

    // 1 once accepting is under way; VCOM_E_STATE unless closed.
    int32_t listen(const VComSocketAddress& local, uint16_t port);

    int32_t isConnected() const override;
    int32_t getMaxConnections() const override;
    IVCom* getSocket(int32_t index) override;
    int32_t disconnect() override;
    // Processes every connection (with its number as socket index), takes an
    // accepted peer, then the server itself; 0x80000000 when one of them failed.
    int32_t processEvents(IVComCallback* callback) override;
    int32_t onAcceptEvent(int32_t result, int32_t slot) override;

protected:
    int32_t close() override;

private:
    int32_t startAccepting();
    // The events of connection number (1-based), when it is open.
    int32_t processConnection(IVComCallback* callback, int32_t number);
    // The connection number that took the accepted peer, or 0 when it was turned away.
    int32_t takeConnection(IVComCallback* callback, const VComEventRecord& events);
    // Gives up the waiting accept and turns away a peer accepted meanwhile.
    void stopAccepting();
    void rejectRecordedConnection();

    VComTcpServerChildSocket* m_children;
    int32_t m_maxConnections;
    VSockAddress m_acceptAddress = {};
};

} // namespace VCOM
