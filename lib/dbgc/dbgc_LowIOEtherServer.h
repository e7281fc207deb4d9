#pragma once

#include "TMS/TMSMutex.h"
#include "dbgc/dbgc_LowIO.h"
#include "vcom/IVComCallback.h"
#include "vcom/IVComWakeupFunction.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace VCOM {
class VComSocketAddress;
class VComTcpServerSocket;
}

namespace DBGC {

// The TCP console's channel: a server for one client at a time. The socket task only wakes the
// user; the socket's events are taken in process, on the user's thread, or by a write short of
// send room, and process hands them to the user. The recursive lock
// "LowIOEtherServer" guards the server socket and is held only for each socket call, never while
// the user runs, so it and the "DBGC" lock are never waited for in both orders.
class LowIOEtherServer : public IDebugConsoleLowIO, public VCOM::IVComWakeupFunction, public VCOM::IVComCallback {
public:
    static constexpr uint16_t kDefaultPort = 50002;
    static constexpr uint32_t kWriteTries = 10;
    static constexpr uint32_t kListenTries = 20;
    static constexpr uint32_t kListenRetryMs = 10;

    LowIOEtherServer(uint16_t port, const char* address);
    ~LowIOEtherServer() override;
    LowIOEtherServer(const LowIOEtherServer&) = delete;
    LowIOEtherServer& operator=(const LowIOEtherServer&) = delete;

    // A fresh server socket listening on the address and port; 0x80000000 when it cannot be made
    // or does not listen (nothing is left open then).
    int32_t open(IDebugConsoleLowIOCallback* user) override;
    // Deletes the server socket, dropping a connected client; 0.
    int32_t close() override;
    // 0 when the client's bytes were received (also when more remain); 0x80000000 for a null
    // buffer or length 0, without socket or client, or when the receive fails.
    int32_t read(char* buffer, uint32_t length, uint32_t* count) override;
    // Sends the whole text once the client's send room takes it, at most 10 tries apart by a
    // yield; a try short of room first takes the socket's events, so that finished sends free
    // it. 0x80000000 without socket or client, the send's failure, or 0x80000000 after the
    // tries.
    int32_t write(const char* data, uint32_t length, uint32_t* count) override;
    int32_t lastError() override { return 0; }
    // Takes the socket's events under the lock, then tells the user of an accepted client
    // (onConnect) and of received bytes (onReceive); 0.
    int32_t process() override;

    int32_t wakeup(uint16_t taskId, VCOM::IVCom* socket) override;

    int32_t onConnected(int32_t, int32_t) override { return 0; }
    int32_t onConnectionFailed(int32_t, int32_t, int32_t) override { return 0; }
    int32_t onDisconnected(int32_t, int32_t) override { return 0; }
    int32_t onAccepted(int32_t ownerId, int32_t socketIndex, int32_t connectionNumber) override;
    int32_t onReceived(int32_t ownerId, int32_t socketIndex) override;
    int32_t onSent(int32_t, int32_t) override { return 0; }
    int32_t onCommunicationFailed(int32_t, int32_t, int32_t) override { return 0; }

    uint16_t port() const { return m_port; }
    const std::string& address() const { return m_address; }

private:
    // A refused listen is tried again for a short while.
    int32_t listen(VCOM::VComTcpServerSocket& server, const VCOM::VComSocketAddress& local);
    VCOM::IVCom* clientLocked();
    void deleteServer();

    const uint16_t m_port;
    const std::string m_address;
    std::atomic<IDebugConsoleLowIOCallback*> m_user { nullptr };
    std::unique_ptr<VCOM::VComTcpServerSocket> m_server;
    TMS::TMSMutex m_lock { "LowIOEtherServer" };
    // Set by the socket callbacks, under the lock (inside process, or inside a write short of
    // send room); process takes them.
    bool m_accepted = false;
    bool m_received = false;
};

} // namespace DBGC
