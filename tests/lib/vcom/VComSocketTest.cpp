/*
 * Runs the TCP client and server sockets over the loopback interface against each other or against
 * plain sockets, and checks results, callbacks and their order. Events are only recorded when they
 * happen; the owner's callbacks run when processEvents is called, which the tests do through
 * pumpUntil or directly. A test therefore attaches an owner, starts listening or connecting, pumps
 * until a condition holds and then compares the calls that m_owner logged. Data read inside the
 * received callback is gathered by drain.
 */
#include "VComTestOwner.h"
#include "VsockTestSupport.h"

#include "vcom/VComResult.h"
#include "vcom/VComSocketAddress.h"
#include "vcom/VComTcpClientSocket.h"
#include "vcom/VComTcpServerSocket.h"
#include "vcom/VComTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using VsockTest::VComTestOwner;

// One VComTestOwner logs the calls for all sockets of a test, so these ids tell the sides apart.
// An accepted connection reports under its server's id and differs from it by the socket index.
constexpr int32_t kServerOwner = 1;
constexpr int32_t kClientOwner = 2;
constexpr int32_t kSecondClientOwner = 3;

// Without the i >> 8 term the bytes would repeat every 256, and a lost block of that size could go
// unnoticed. With seed 5, byte 0 is 155 while byte 256 is 156.
std::vector<uint8_t> pattern(uint32_t length, uint32_t seed)
{
    std::vector<uint8_t> bytes(length);
    for (uint32_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>((i + seed) * 31 + (i >> 8));
    return bytes;
}

// Reads whatever the socket's receive ring holds.
void drain(VCOM::IVCom& socket, std::vector<uint8_t>& into)
{
    uint8_t chunk[4096];
    uint32_t read = 0;
    do {
        // Reset before the call, so that a receive which leaves the count alone also ends the
        // loop.
        read = 0;
        socket.receive(chunk, sizeof(chunk), &read);
        into.insert(into.end(), chunk, chunk + read);
    } while (read > 0);
}

// A listening socket of the test outside the service, on 127.0.0.1.
class PlainListener {
public:
    explicit PlainListener(uint16_t port)
        : m_fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const int on = 1;
        // Lets bind succeed even if earlier connections on this port still linger in TIME_WAIT.
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // If the socket could not be made, bind fails on the invalid descriptor, so isListening
        // covers that case too.
        m_listening = bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(m_fd, 4) == 0;
    }
    ~PlainListener() { close(m_fd); }
    PlainListener(const PlainListener&) = delete;
    PlainListener& operator=(const PlainListener&) = delete;

    bool isListening() const { return m_listening; }
    // Blocks until a peer has connected; the caller has to close the descriptor it gets.
    int acceptOne() { return accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int m_fd;
    bool m_listening = false;
};

// Remembers which sockets recorded an event since it last forgot, without processing any.
class WakeupLog : public VCOM::IVComWakeupFunction {
public:
    int32_t wakeup(uint16_t, VCOM::IVCom* socket) override
    {
        // The lock guards the set between the thread that reports an event and the test thread
        // waiting for it.
        std::lock_guard<std::mutex> hold(m_mutex);
        m_woken.insert(socket);
        m_changed.notify_all();
        return 0;
    }
    // Call this before causing the events to wait for; otherwise entries from earlier ones would
    // satisfy waitFor at once.
    void forget()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_woken.clear();
    }
    bool waitFor(std::initializer_list<const VCOM::IVCom*> sockets)
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        // The condition is checked before sleeping, so a wake-up that came before the wait still
        // counts. Every listed socket must have reported; the result is false if that takes longer
        // than kPatience.
        return m_changed.wait_for(hold, VsockTest::kPatience, [&] {
            return std::all_of(sockets.begin(), sockets.end(), [this](const VCOM::IVCom* socket) {
                return m_woken.count(socket) != 0;
            });
        });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<const VCOM::IVCom*> m_woken;
};

class VComSocketTest : public VsockTest::ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        ASSERT_EQ(m_loopback.setAddress(VSOCK_FAMILY_IPV4, "127.0.0.1"), 0);
        // Nothing listens on this port yet, which the failed-connect test relies on.
        m_port = VsockTest::freeLoopbackPort(SOCK_STREAM);
        ASSERT_NE(m_port, 0);
    }

    // A server of maxConnections on the port and a connected client.
    void connectPair(VCOM::VComTcpServerSocket& server, VCOM::VComTcpClientSocket& client)
    {
        ASSERT_EQ(server.attach(kServerOwner, &m_owner), VCOM::VCOM_OK);
        ASSERT_EQ(server.listen(m_loopback, m_port), VCOM::VCOM_STARTED);
        ASSERT_EQ(client.attach(kClientOwner, &m_owner), VCOM::VCOM_OK);
        const int32_t started = client.connect(m_loopback, m_loopback, m_port);
        // A loopback connect may finish at once or still be under way, so both answers are right.
        ASSERT_TRUE(started == VCOM::VCOM_STARTED || started == VCOM::VCOM_OK) << started;
        // Both sockets are pumped because each side learns of the connection only through its own
        // events.
        ASSERT_TRUE(m_owner.pumpUntil({ &server, &client }, [&] {
            return m_owner.count("connected", kClientOwner) == 1 && m_owner.count("connected", kServerOwner) == 1;
        }));
    }

    // As a member of the fixture the owner outlives the sockets, which are locals of the test
    // bodies, so their pointer to it stays valid.
    VComTestOwner m_owner;
    VCOM::VComSocketAddress m_loopback;
    uint16_t m_port = 0;
};

TEST_F(VComSocketTest, ConnectAnswersOneWhileConnectingAndSixWhenConnected)
{
    VCOM::VComTcpServerSocket server(2);
    VCOM::VComTcpClientSocket client;
    ASSERT_EQ(server.attach(kServerOwner, &m_owner), VCOM::VCOM_OK);
    ASSERT_EQ(server.listen(m_loopback, m_port), VCOM::VCOM_STARTED);
    EXPECT_TRUE(server.isOpen());
    // A second listen on an open server is refused and leaves the first one running, as the
    // connection below shows.
    EXPECT_EQ(server.listen(m_loopback, m_port), VCOM::VCOM_E_STATE);
    ASSERT_EQ(client.attach(kClientOwner, &m_owner), VCOM::VCOM_OK);

    const int32_t started = client.connect(m_loopback, m_loopback, m_port);
    ASSERT_TRUE(started == VCOM::VCOM_STARTED || started == VCOM::VCOM_OK) << started;
    // Still connecting until the owner processed the event.
    EXPECT_EQ(client.connect(m_loopback, m_loopback, m_port), VCOM::VCOM_STARTED);
    // Even if the connection already stands at the system's level, the socket counts as connected
    // only after its event was processed.
    EXPECT_EQ(client.isConnected(), 0);

    ASSERT_TRUE(m_owner.pumpUntil({ &server, &client }, [&] {
        return m_owner.count("connected", kClientOwner) == 1 && m_owner.count("connected", kServerOwner) == 1;
    }));
    EXPECT_EQ(client.connect(m_loopback, m_loopback, m_port), VCOM::VCOM_ALREADY_CONNECTED);
    EXPECT_EQ(client.isConnected(), 1);
    EXPECT_TRUE(client.isOpen());

    // The server: onAccepted with connection number 1, then the connection's onConnected.
    EXPECT_EQ(m_owner.namesOf(kServerOwner), (std::vector<std::string> { "accepted", "connected" }));
    // The client's own calls may come first: the accepted call is the server owner's first.
    const auto accepted = std::find_if(m_owner.calls().begin(), m_owner.calls().end(),
        [](const VComTestOwner::Call& call) { return call.ownerId == kServerOwner; });
    ASSERT_NE(accepted, m_owner.calls().end());
    EXPECT_EQ(accepted->argument, 1);
    EXPECT_EQ(server.isConnected(), 1);
    EXPECT_EQ(server.getMaxConnections(), 2);
    // Index 0 is the server itself and 1 its first connection. Index 2 is a free place within the
    // maximum of 2, and 3 lies beyond it; both give null.
    EXPECT_EQ(server.getSocket(0), &server);
    ASSERT_NE(server.getSocket(1), nullptr);
    EXPECT_EQ(server.getSocket(2), nullptr);
    EXPECT_EQ(server.getSocket(3), nullptr);

    auto* connection = static_cast<VCOM::VComAbstractSocket*>(server.getSocket(1));
    VCOM::VComSocketAddress peer;
    uint16_t peerPort = 0;
    connection->getPeer(&peer, &peerPort);
    char text[48];
    ASSERT_EQ(peer.toText(text, sizeof(text)), 0);
    EXPECT_STREQ(text, "127.0.0.1");
    EXPECT_NE(peerPort, 0);
    // The address may be left out with a null pointer. Seen from the client, the peer's port is
    // the one the server listens on.
    client.getPeer(nullptr, &peerPort);
    EXPECT_EQ(peerPort, m_port);
}

TEST_F(VComSocketTest, TheNewConnectionTakesDataInsideOnAccepted)
{
    // A console greets its client from onAccepted, before the connection's onConnected.
    VCOM::VComTcpServerSocket server(1);
    // Set before connectPair, because the accepted callback already runs while that helper pumps.
    m_owner.onAcceptedAction = [&](int32_t, int32_t number) {
        VCOM::IVCom* connection = server.getSocket(number);
        ASSERT_NE(connection, nullptr);
        uint32_t taken = 0;
        // The 8 bytes leave out the terminating zero, which is why the client waits for exactly 8.
        EXPECT_EQ(connection->send("banner> ", 8, &taken), VCOM::VCOM_STARTED);
    };
    VCOM::VComTcpClientSocket client;
    std::vector<uint8_t> received;
    m_owner.onReceivedAction = [&](int32_t ownerId, int32_t) {
        if (ownerId == kClientOwner)
            drain(client, received);
    };
    connectPair(server, client);
    // connectPair returns once both sides are connected; the greeting may arrive later, so the
    // pumping goes on.
    ASSERT_TRUE(m_owner.pumpUntil({ &server, &client }, [&] { return received.size() == 8; }));
    EXPECT_EQ(std::string(received.begin(), received.end()), "banner> ");
}

TEST_F(VComSocketTest, SendingTwentyThousandBytesTakesFifteenThousand)
{
    VCOM::VComTcpServerSocket server(1);
    VCOM::VComTcpClientSocket client;
    connectPair(server, client);
    VCOM::IVCom* connection = server.getSocket(1);
    ASSERT_NE(connection, nullptr);

    const std::vector<uint8_t> data = pattern(20000, 5);
    uint32_t taken = 0;
    // The send ring has room for 15000 bytes, so the first 15000 are taken and the last 5000 stay
    // with the caller, who would have to send them again.
    EXPECT_EQ(client.send(data.data(), 20000, &taken), VCOM::VCOM_E_NOT_ALL_TAKEN);
    EXPECT_EQ(taken, 15000u);

    std::vector<uint8_t> received;
    // Setting the action after the send loses nothing, since received callbacks run only inside
    // the pumping below.
    m_owner.onReceivedAction = [&](int32_t ownerId, int32_t) {
        if (ownerId == kServerOwner)
            drain(*connection, received);
    };
    ASSERT_TRUE(m_owner.pumpUntil({ &server, &client }, [&] { return received.size() >= 15000; }));
    EXPECT_EQ(received, std::vector<uint8_t>(data.begin(), data.begin() + 15000));
    // The full space comes back only when the queued bytes have left the send ring.
    ASSERT_TRUE(m_owner.pumpUntil({ &server, &client }, [&] { return client.getSendSpace() == 15000; }));
    EXPECT_GE(m_owner.count("sent", kClientOwner), 1);
}

TEST_F(VComSocketTest, ReceivedComesBeforeDisconnectedWhenThePeerSendsAndCloses)
{
    PlainListener listener(m_port);
    ASSERT_TRUE(listener.isListening());
    VCOM::VComTcpClientSocket client;
    ASSERT_EQ(client.attach(kClientOwner, &m_owner), VCOM::VCOM_OK);
    // Both good answers, started and already done, are non-negative, while a refusal is negative.
    ASSERT_GE(client.connect(m_loopback, m_loopback, m_port), 0);
    const int peer = listener.acceptOne();
    ASSERT_GE(peer, 0);
    ASSERT_EQ(::send(peer, "goodbye", 7, 0), 7);
    // The peer has sent its data and gone before the client processes its first event, so
    // connecting, data and closing may all be waiting together. The data must still be handed over
    // before the end is reported.
    close(peer);

    std::vector<uint8_t> received;
    m_owner.onReceivedAction = [&](int32_t, int32_t) { drain(client, received); };
    ASSERT_TRUE(m_owner.pumpUntil({ &client }, [&] { return m_owner.count("disconnected") == 1; }));
    EXPECT_EQ(m_owner.namesOf(kClientOwner), (std::vector<std::string> { "connected", "received", "disconnected" }));
    EXPECT_EQ(std::string(received.begin(), received.end()), "goodbye");
    EXPECT_FALSE(client.isOpen());
    EXPECT_EQ(client.processEvents(&m_owner), VCOM::VCOM_E_STATE); // closed: no longer mapped
}

TEST_F(VComSocketTest, ServerWithMaximumOneClosesASecondPeerAtOnce)
{
    std::vector<std::string> lines;
    std::mutex linesMutex;
    // The trace hook takes a lambda without captures, so it can reach this test's locals only
    // through static pointers.
    static std::vector<std::string>* traceLines;
    static std::mutex* traceMutex;
    traceLines = &lines;
    traceMutex = &linesMutex;
    VCOM::setTraceHook([](const char* line) {
        // Trace lines may come from a thread other than the test's, hence the lock here and around
        // the checks below.
        std::lock_guard<std::mutex> hold(*traceMutex);
        traceLines->push_back(line);
    });

    VCOM::VComTcpServerSocket server(1);
    VCOM::VComTcpClientSocket first;
    connectPair(server, first);

    const int second = VsockTest::connectPlainPeer(m_port);
    ASSERT_GE(second, 0);
    timeval patience { 5, 0 };
    setsockopt(second, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    bool closedByServer = false;
    ASSERT_TRUE(m_owner.pumpUntil({ &server, &first }, [&] {
        char byte = 0;
        // A recv result of 0 means that the server closed the connection. While it is still open,
        // MSG_DONTWAIT makes the call return -1 at once and the pumping goes on.
        closedByServer = recv(second, &byte, 1, MSG_DONTWAIT) == 0;
        return closedByServer;
    }));
    close(second);
    // Removed before lines and linesMutex go out of scope, because the static pointers would then
    // point to dead objects.
    VCOM::setTraceHook(nullptr);

    // The second peer does not reach the owner as an accepted connection; only the trace tells of
    // the refusal.
    EXPECT_EQ(m_owner.count("accepted"), 1);
    EXPECT_EQ(server.isConnected(), 1);
    {
        std::lock_guard<std::mutex> hold(linesMutex);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("]OnRejected - [") != std::string::npos; }),
            1);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "[2][0]OnConnected\n"), lines.end());
    }

    // The first peer keeps connection number 1.
    std::vector<uint8_t> received;
    // Checks the index as well as the owner id, because the server socket itself reports under the
    // same id with index 0.
    m_owner.onReceivedAction = [&](int32_t ownerId, int32_t socketIndex) {
        if (ownerId == kServerOwner && socketIndex == 1)
            drain(*server.getSocket(1), received);
    };
    uint32_t taken = 0;
    ASSERT_EQ(first.send("still here", 10, &taken), VCOM::VCOM_STARTED);
    ASSERT_TRUE(m_owner.pumpUntil({ &server, &first }, [&] { return received.size() == 10; }));
    EXPECT_EQ(std::string(received.begin(), received.end()), "still here");
}

TEST_F(VComSocketTest, DisconnectEndsWithOnDisconnectedOnBothSides)
{
    VCOM::VComTcpServerSocket server(1);
    VCOM::VComTcpClientSocket client;
    connectPair(server, client);
    // The call only asks for the end; closing and the callback follow when the events are
    // processed.
    ASSERT_EQ(client.disconnect(), VCOM::VCOM_OK);
    EXPECT_TRUE(client.isOpen()); // closed at the next processEvents
    ASSERT_TRUE(m_owner.pumpUntil({ &server, &client }, [&] {
        return m_owner.count("disconnected", kClientOwner) == 1 && m_owner.count("disconnected", kServerOwner) == 1;
    }));
    EXPECT_FALSE(client.isOpen());
    EXPECT_EQ(server.isConnected(), 0);
    // The place is empty again, so the index gives null although the server goes on listening.
    EXPECT_EQ(server.getSocket(1), nullptr);
    EXPECT_EQ(client.disconnect(), VCOM::VCOM_E_STATE);
    EXPECT_TRUE(server.isOpen()); // still listening

    // The connection object is used again by the next peer.
    VCOM::VComTcpClientSocket again;
    ASSERT_EQ(again.attach(kSecondClientOwner, &m_owner), VCOM::VCOM_OK);
    ASSERT_GE(again.connect(m_loopback, m_loopback, m_port), 0);
    ASSERT_TRUE(m_owner.pumpUntil({ &server, &again }, [&] { return m_owner.count("accepted") == 2; }));
    // Searched from the end, since the log still holds the accepted call of the first client. The
    // new connection gets number 1 again.
    const auto lastAccepted = std::find_if(m_owner.calls().rbegin(), m_owner.calls().rend(),
        [](const VComTestOwner::Call& call) { return call.name == "accepted"; });
    EXPECT_EQ(lastAccepted->argument, 1);
}

// A peer that leaves while the next one arrives, both seen in one round (the owner's task was
// slow to run): the place the first leaves is the second's.
TEST_F(VComSocketTest, APeerThatLeftFreesItsPlaceForOneArrivingInTheSameRound)
{
    WakeupLog woken;
    VCOM::VComTcpServerSocket server(1);
    // Attaching the log instead of m_owner keeps the wake-ups visible to the test, while m_owner
    // still gets the callbacks through the processEvents calls.
    ASSERT_EQ(server.attach(kServerOwner, &woken), VCOM::VCOM_OK);
    ASSERT_EQ(server.listen(m_loopback, m_port), VCOM::VCOM_STARTED);
    const int first = VsockTest::connectPlainPeer(m_port);
    ASSERT_GE(first, 0);
    ASSERT_TRUE(m_owner.pumpUntil({ &server }, [&] { return m_owner.count("accepted") == 1; }));
    const VCOM::IVCom* firstConnection = server.getSocket(1);
    ASSERT_NE(firstConnection, nullptr);

    // The wake-ups of the first connection are dropped here, before the close, so that the wait
    // below can be satisfied only by new events.
    woken.forget();
    close(first);
    const int second = VsockTest::connectPlainPeer(m_port);
    ASSERT_GE(second, 0);
    ASSERT_TRUE(woken.waitFor({ &server, firstConnection })) << "the leaving and the arrival recorded";
    // A single call has to deal with both events. If the arrival were handled before the leaving,
    // the only place would still be taken and the second peer would be turned away.
    ASSERT_EQ(server.processEvents(&m_owner), VCOM::VCOM_OK);

    EXPECT_EQ(m_owner.count("disconnected", kServerOwner), 1);
    EXPECT_EQ(m_owner.count("accepted"), 2);
    EXPECT_EQ(server.isConnected(), 1);
    char byte = 0;
    // EAGAIN means the connection is open with nothing to read; a closed one would give 0 instead.
    const bool waiting = recv(second, &byte, 1, MSG_DONTWAIT) == -1 && (errno == EAGAIN || errno == EWOULDBLOCK);
    EXPECT_TRUE(waiting) << "the second peer is not turned away";
    close(second);
}

TEST_F(VComSocketTest, ServerDisconnectClosesItsConnectionsThenItself)
{
    VCOM::VComTcpServerSocket server(1);
    VCOM::VComTcpClientSocket client;
    connectPair(server, client);
    ASSERT_EQ(server.disconnect(), VCOM::VCOM_OK);
    ASSERT_TRUE(m_owner.pumpUntil({ &server, &client }, [&] {
        // The server's owner id gets two disconnected calls, one for the connection and one for
        // the server itself.
        return m_owner.count("disconnected", kServerOwner) == 2 && m_owner.count("disconnected", kClientOwner) == 1;
    }));
    // The connection (index 1) goes before the server itself (index 0).
    std::vector<int32_t> closedIndexes;
    for (const VComTestOwner::Call& call : m_owner.calls()) {
        if (call.ownerId == kServerOwner && call.name == "disconnected")
            closedIndexes.push_back(call.socketIndex);
    }
    EXPECT_EQ(closedIndexes, (std::vector<int32_t> { 1, 0 }));
    EXPECT_FALSE(server.isOpen());
    EXPECT_EQ(server.processEvents(&m_owner), VCOM::VCOM_E_STATE);
}

TEST_F(VComSocketTest, ConnectingAfterAFailedConnectWorks)
{
    VCOM::VComTcpClientSocket client;
    ASSERT_EQ(client.attach(kClientOwner, &m_owner), VCOM::VCOM_OK);
    // Nothing listens on the port yet, so the connect must fail, either at once by its result or
    // later by a connectionFailed callback.
    const int32_t started = client.connect(m_loopback, m_loopback, m_port);
    if (started == VCOM::VCOM_STARTED) {
        ASSERT_TRUE(m_owner.pumpUntil({ &client }, [&] { return m_owner.count("connectionFailed") == 1; }));
        EXPECT_EQ(m_owner.calls().back().argument, VCOM::IVComCallback::kConnectRefused);
    } else {
        EXPECT_EQ(started, VCOM::VCOM_E_REFUSED);
    }
    EXPECT_FALSE(client.isOpen());

    VCOM::VComTcpServerSocket server(1);
    ASSERT_EQ(server.attach(kServerOwner, &m_owner), VCOM::VCOM_OK);
    ASSERT_EQ(server.listen(m_loopback, m_port), VCOM::VCOM_STARTED);
    // The same client object is used again, so a failed attempt must leave no state behind that
    // blocks the next one.
    ASSERT_GE(client.connect(m_loopback, m_loopback, m_port), 0);
    ASSERT_TRUE(m_owner.pumpUntil({ &server, &client }, [&] { return m_owner.count("connected", kClientOwner) == 1; }));
}

TEST_F(VComSocketTest, ReceiveReportsMoreDataAndNothingFollowsAnEmptyRing)
{
    VCOM::VComTcpServerSocket server(1);
    VCOM::VComTcpClientSocket client;
    connectPair(server, client);
    VCOM::IVCom* connection = server.getSocket(1);
    ASSERT_NE(connection, nullptr);

    uint32_t taken = 0;
    ASSERT_EQ(client.send("0123456789", 10, &taken), VCOM::VCOM_STARTED);
    ASSERT_TRUE(m_owner.pumpUntil({ &server, &client }, [&] { return m_owner.count("received", kServerOwner) >= 1; }));
    char part[4] = {};
    uint32_t read = 0;
    // Four of the ten bytes are read and six remain, which the result reports as more data.
    EXPECT_EQ(connection->receive(part, 4, &read), VCOM::VCOM_MORE_DATA);
    EXPECT_EQ(read, 4u);
    // The data left is announced again.
    const int receivedBefore = m_owner.count("received", kServerOwner);
    // No new data is sent here, so a further received call can only come from the bytes left in
    // the ring.
    ASSERT_TRUE(m_owner.pumpUntil(
        { &server, &client }, [&] { return m_owner.count("received", kServerOwner) > receivedBefore; }));
    char rest[16] = {};
    EXPECT_EQ(connection->receive(rest, sizeof(rest), &read), VCOM::VCOM_OK);
    EXPECT_EQ(std::string(rest, read), "456789");

    const int receivedAfter = m_owner.count("received", kServerOwner);
    // With the ring empty, 100 milliseconds of pumping must not bring another received call.
    m_owner.pumpFor({ &server, &client }, std::chrono::milliseconds(100));
    EXPECT_EQ(m_owner.count("received", kServerOwner), receivedAfter);
    // An empty ring on an open connection is no error: the result is VCOM_OK with a count of 0.
    EXPECT_EQ(connection->receive(rest, sizeof(rest), &read), VCOM::VCOM_OK);
    EXPECT_EQ(read, 0u);
}

TEST_F(VComSocketTest, AFullReceiveRingLosesNothing)
{
    PlainListener listener(m_port);
    ASSERT_TRUE(listener.isListening());
    VCOM::VComTcpClientSocket client;
    ASSERT_EQ(client.attach(kClientOwner, &m_owner), VCOM::VCOM_OK);
    ASSERT_GE(client.connect(m_loopback, m_loopback, m_port), 0);
    const int peer = listener.acceptOne();
    ASSERT_GE(peer, 0);
    const std::vector<uint8_t> data = pattern(40000, 11);
    ASSERT_EQ(::send(peer, data.data(), data.size(), 0), static_cast<ssize_t>(data.size()));

    // The owner does not read at first: the ring fills and the rest waits.
    ASSERT_TRUE(m_owner.pumpUntil({ &client }, [&] { return m_owner.count("received") >= 3; }));
    std::vector<uint8_t> received;
    m_owner.onReceivedAction = [&](int32_t, int32_t) { drain(client, received); };
    // Reading once directly makes room in the full ring; the action set above then collects the
    // rest as it is announced.
    drain(client, received);
    ASSERT_TRUE(m_owner.pumpUntil({ &client }, [&] { return received.size() == data.size(); }));
    EXPECT_EQ(received, data);
    close(peer);
}

TEST_F(VComSocketTest, RefusalsOfClosedSocketsAndBadArguments)
{
    VCOM::VComTcpClientSocket client;
    char buffer[4];
    // Starts at 99 so that the check below proves a refused receive sets the count to 0.
    uint32_t count = 99;
    EXPECT_EQ(client.processEvents(&m_owner), VCOM::VCOM_E_STATE);
    // The client is closed throughout, so getting VCOM_E_ARGUMENT here and for the null buffers
    // shows that arguments are checked before the state.
    EXPECT_EQ(client.processEvents(nullptr), VCOM::VCOM_E_ARGUMENT);
    EXPECT_EQ(client.receive(buffer, 4, &count), VCOM::VCOM_E_STATE);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(client.receive(nullptr, 4, &count), VCOM::VCOM_E_ARGUMENT);
    EXPECT_EQ(client.send(buffer, 4, &count), VCOM::VCOM_E_STATE);
    EXPECT_EQ(client.send(nullptr, 4, &count), VCOM::VCOM_E_ARGUMENT);
    EXPECT_EQ(client.send(buffer, 0, &count), VCOM::VCOM_E_ARGUMENT);
    EXPECT_EQ(client.disconnect(), VCOM::VCOM_E_STATE);
    // An unconnected client reports the full send space, has one place and is its own socket 0.
    EXPECT_EQ(client.getSendSpace(), 15000);
    EXPECT_EQ(client.getMaxConnections(), 1);
    EXPECT_EQ(client.getSocket(0), &client);

    VCOM::VComSocketAddress ipv6;
    ASSERT_EQ(ipv6.setAddress(VSOCK_FAMILY_IPV6, "::1"), 0);
    // The two addresses must be of the same family; a mixed pair is refused before anything is
    // opened.
    EXPECT_EQ(client.connect(ipv6, m_loopback, m_port), VCOM::VCOM_E_ARGUMENT);
    EXPECT_EQ(client.isOpen(), false);

    // The number of connections is brought into the range 1 to 127: 0 becomes 1 and 500 becomes
    // 127.
    EXPECT_EQ(VCOM::VComTcpServerSocket(0).getMaxConnections(), 1);
    EXPECT_EQ(VCOM::VComTcpServerSocket(500).getMaxConnections(), 127);
}

TEST_F(VComSocketTest, DetachClosesWithoutCallbacks)
{
    VCOM::VComTcpServerSocket server(1);
    VCOM::VComTcpClientSocket client;
    connectPair(server, client);
    const size_t callsBefore = m_owner.calls().size();
    // Unlike disconnect, detach closes at once, without waiting for processEvents, and gives up
    // the owner id.
    EXPECT_EQ(client.detach(), VCOM::VCOM_OK);
    EXPECT_EQ(client.getOwnerId(), 0);
    EXPECT_FALSE(client.isOpen());
    ASSERT_TRUE(m_owner.pumpUntil({ &server }, [&] { return m_owner.count("disconnected", kServerOwner) == 1; }));
    EXPECT_EQ(m_owner.count("disconnected", kClientOwner), 0);
    // The one additional call is the server side's disconnected; the detached client adds none.
    EXPECT_EQ(m_owner.calls().size(), callsBefore + 1);
}

} // namespace
