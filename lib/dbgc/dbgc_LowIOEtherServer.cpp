/*
 * Serves the debug console over TCP through a server socket for one client. open builds the socket
 * and starts listening; from then on wakeup asks the user for service, process takes the socket's
 * events and reports them, and read and write move the client's bytes. The accept and receive
 * callbacks just raise flags, which process takes under the lock and turns into user calls after
 * releasing it. The server pointer and the flags are shared under m_lock, while the user pointer
 * is atomic because wakeup and process read it without the lock.
 */
#include "dbgc/dbgc_LowIOEtherServer.h"

#include "TMS/TMSMutexLocker.h"
#include "os/os.h"
#include "vcom/VComResult.h"
#include "vcom/VComSocketAddress.h"
#include "vcom/VComTcpServerSocket.h"

#include <utility>

namespace DBGC {

namespace {
    constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
    constexpr int32_t kNotAllSent = static_cast<int32_t>(0x80000003);
    constexpr int32_t kOneClient = 1;
    constexpr int32_t kClientIndex = 1;
    constexpr int32_t kOwnerId = 0;
}

LowIOEtherServer::LowIOEtherServer(uint16_t port, const char* address)
    : m_port(port)
    , m_address(address != nullptr ? address : "127.0.0.1")
{
}

LowIOEtherServer::~LowIOEtherServer()
{
    deleteServer();
}

void LowIOEtherServer::deleteServer()
{
    // open makes no server without a valid lock, so there is nothing to delete in that case.
    if (!m_lock.isValid())
        return;
    TMSMutexLocker guard(&m_lock);
    m_server.reset();
}

int32_t LowIOEtherServer::open(IDebugConsoleLowIOCallback* user)
{
    // An earlier server goes first, so a second open replaces it instead of competing with it for
    // the port.
    deleteServer();
    if (!m_lock.isValid())
        return kFailure;
    VCOM::VComSocketAddress local;
    if (local.setAddress(VSOCK_FAMILY_IPV4, m_address.c_str()) != 0)
        return kFailure;
    TMSMutexLocker guard(&m_lock);
    // Kept in a local pointer until it listens, so a failed open leaves m_server null. The local
    // is declared after the guard and is therefore destroyed while the lock is still held.
    std::unique_ptr<VCOM::VComTcpServerSocket> server(new (std::nothrow) VCOM::VComTcpServerSocket(kOneClient));
    if (!server)
        return kFailure;
    // The user is known before listening: the first wake-up may come at once.
    m_user.store(user);
    if (server->attach(kOwnerId, this) < 0 || listen(*server, local) < 0) {
        m_user.store(nullptr);
        return kFailure;
    }
    m_server = std::move(server);
    return 0;
}

int32_t LowIOEtherServer::listen(VCOM::VComTcpServerSocket& server, const VCOM::VComSocketAddress& local)
{
    // The socket task lets go of a closed server's port a moment later: a stop and a start in
    // quick succession would otherwise find the port taken by the console itself.
    int32_t result = server.listen(local, m_port);
    // Only a refusal is tried again; any other result ends the loop at once. With 20 tries and 10
    // ms between them, a port that stays refused costs 19 sleeps, about 190 ms, during which open
    // holds the lock.
    for (uint32_t attempt = 1; result == VCOM::VCOM_E_REFUSED && attempt < kListenTries; ++attempt) {
        osSleep(kListenRetryMs);
        result = server.listen(local, m_port);
    }
    return result;
}

int32_t LowIOEtherServer::close()
{
    deleteServer();
    m_user.store(nullptr);
    return 0;
}

// The caller must hold m_lock and keep it while using the result, since deleteServer can delete
// the server as soon as the lock is free.
VCOM::IVCom* LowIOEtherServer::clientLocked()
{
    return m_server ? m_server->getSocket(kClientIndex) : nullptr;
}

int32_t LowIOEtherServer::read(char* buffer, uint32_t length, uint32_t* count)
{
    if (count != nullptr)
        *count = 0;
    if (buffer == nullptr || length == 0 || !m_lock.isValid())
        return kFailure;
    TMSMutexLocker guard(&m_lock);
    VCOM::IVCom* client = clientLocked();
    if (client == nullptr)
        return kFailure;
    uint32_t received = 0;
    const int32_t result = client->receive(buffer, length, &received);
    if (result < 0)
        return kFailure;
    if (count != nullptr)
        *count = received;
    return 0;
}

int32_t LowIOEtherServer::write(const char* data, uint32_t length, uint32_t* count)
{
    if (count != nullptr)
        *count = 0;
    if (data == nullptr || length == 0 || !m_lock.isValid())
        return kFailure;
    int32_t result = kFailure;
    // The guard lives for one pass of the loop, so the lock is free during the yield and process
    // or close on another thread can get in between two tries.
    for (uint32_t attempt = 0; attempt < kWriteTries; ++attempt) {
        if (attempt > 0)
            osSleep(0);
        TMSMutexLocker guard(&m_lock);
        VCOM::IVCom* client = clientLocked();
        if (client != nullptr && client->getSendSpace() < static_cast<int32_t>(length)) {
            // The send ring empties only as the socket's finished sends are taken, and the writer
            // may be the user's own thread, busy in onReceive until this write is done.
            m_server->processEvents(this);
            client = clientLocked();
        }
        if (client == nullptr)
            return kFailure;
        // The whole length must fit before anything is sent. A text that does not fit in any of
        // the 10 tries returns 0x80000000 with a count of 0.
        if (client->getSendSpace() < static_cast<int32_t>(length))
            continue;
        uint32_t taken = 0;
        result = client->send(data, length, &taken);
        if (count != nullptr)
            *count = taken;
        if (result >= 0)
            return 0;
        if (result != kNotAllSent)
            return result;
    }
    return result;
}

int32_t LowIOEtherServer::process()
{
    if (!m_lock.isValid())
        return 0;
    bool accepted = false;
    bool received = false;
    {
        TMSMutexLocker guard(&m_lock);
        if (m_server)
            m_server->processEvents(this);
        // Also what a write took since the last process: its events woke the user already.
        accepted = std::exchange(m_accepted, false);
        received = std::exchange(m_received, false);
    }
    // The flags are already taken here, so events that arrive while no user is attached are not
    // reported to a later one.
    IDebugConsoleLowIOCallback* user = m_user.load();
    if (user == nullptr)
        return 0;
    // The connection is reported before the bytes, so a client that connects and sends between two
    // process calls is announced first.
    if (accepted)
        user->onConnect(this);
    if (received)
        user->onReceive(this);
    return 0;
}

int32_t LowIOEtherServer::wakeup(uint16_t, VCOM::IVCom*)
{
    IDebugConsoleLowIOCallback* user = m_user.load();
    if (user != nullptr)
        user->requestService(this);
    return 0;
}

int32_t LowIOEtherServer::onAccepted(int32_t, int32_t, int32_t)
{
    m_accepted = true;
    return 0;
}

int32_t LowIOEtherServer::onReceived(int32_t, int32_t)
{
    m_received = true;
    return 0;
}

} // namespace DBGC
