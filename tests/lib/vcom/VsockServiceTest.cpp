/*
 * Drives the socket service through its C interface on the loopback address and checks return
 * codes, events and data. A call that cannot finish at once answers VSOCK_E_WOULDBLOCK, and its
 * result arrives later as an event, which the tests take from EventLog by slot and event code.
 * PlainSocket plays the peer from outside the service, so that both directions can be checked
 * against ordinary system calls. The buffers given to pending calls are filled in the meantime and
 * must live until the event has been taken.
 */
#include "VsockTestSupport.h"

#include "os/os.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using VsockTest::EventLog;
using VsockTest::loopback;
using VsockTest::openSlot;

// Port 0 leaves the choice of the local port to the system, which suits clients and the calls that
// are expected to fail.
const VSockAddress kNoPort = loopback(0);

// A plain socket of the test, outside the service, on 127.0.0.1.
class PlainSocket {
public:
    explicit PlainSocket(int type)
        : m_fd(socket(AF_INET, type | SOCK_CLOEXEC, 0))
    {
    }
    ~PlainSocket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would hold the same descriptor, and the two destructors would close it twice.
    PlainSocket(const PlainSocket&) = delete;
    PlainSocket& operator=(const PlainSocket&) = delete;

    int fd() const { return m_fd; }
    bool connectTo(uint16_t port)
    {
        const sockaddr_in address = toAddress(port);
        return ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    bool sendTo(uint16_t port, const std::vector<uint8_t>& data)
    {
        const sockaddr_in address = toAddress(port);
        // A datagram is sent whole or not at all, so the length is the test of success. An empty
        // one returns 0, which equals its size and counts as sent; the burst test relies on this.
        return sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address))
            == static_cast<ssize_t>(data.size());
    }

private:
    static sockaddr_in toAddress(uint16_t port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        // Port and address go into the structure in network byte order, hence the conversions.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    int m_fd;
};

// This test does without the service fixture, because it has to see the service stopped and start
// it itself.
TEST(VsockServiceStateTest, CallsBeforeStartAreRefusedAndTheServiceRestarts)
{
    ASSERT_EQ(vsockGetState(), VSOCK_STATE_STOPPED);
    EXPECT_EQ(openSlot(VSOCK_ROLE_UDP, kNoPort), VSOCK_E_OBJ);
    EXPECT_EQ(vsockCheckSlot(0), VSOCK_E_OBJ);
    EXPECT_EQ(vsockStop(), VSOCK_OK); // nothing to stop

    // The second round shows that a stop leaves nothing behind that hinders a new start. Each
    // round counts the descriptors anew, and the client slot is left open on purpose, so equal
    // counts mean that the stop closed it.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const int descriptorsBefore = VsockTest::openDescriptorCount();
        ASSERT_EQ(vsockStart(), VSOCK_OK);
        EXPECT_EQ(vsockStart(), VSOCK_OK); // already running
        EXPECT_EQ(vsockGetState(), VSOCK_STATE_RUNNING);
        // A socket left open is closed by the stop.
        EXPECT_GE(openSlot(VSOCK_ROLE_TCP_CLIENT, kNoPort), 0);
        ASSERT_EQ(vsockStop(), VSOCK_OK);
        EXPECT_EQ(vsockGetState(), VSOCK_STATE_STOPPED);
        EXPECT_EQ(VsockTest::openDescriptorCount(), descriptorsBefore);
    }
}

class VsockServiceTest : public VsockTest::ServiceFixture { };

TEST_F(VsockServiceTest, OpenRefusesBadArguments)
{
    // The bad variants are copies of these options with one field changed, so a refusal can be
    // traced to that field.
    const VSockOpenOptions good = VsockTest::recordingOptions();
    VSockOpenOptions noFlag = good;
    noFlag.flags = 0;
    VSockOpenOptions noCallback = good;
    noCallback.callback = nullptr;
    // Apart from the family this is the ordinary loopback address, so the row with the TCP server
    // tests the combination of role and family.
    VSockAddress ipv6 = loopback(0);
    ipv6.host.family = VSOCK_FAMILY_IPV6;

    struct Row {
        const char* name;
        VSockOpenParams params;
        const VSockOpenOptions* options;
    };
    // Every row must be refused with the same code, so the trace name is what tells a failing row
    // from the others. The last row spells out its address in order to carry a family that is
    // neither of the two named constants used here.
    const Row rows[] = {
        { "no 0x40 flag", { VSOCK_ROLE_TCP_CLIENT, kNoPort, 0 }, &noFlag },
        { "no callback", { VSOCK_ROLE_TCP_CLIENT, kNoPort, 0 }, &noCallback },
        { "no options", { VSOCK_ROLE_TCP_CLIENT, kNoPort, 0 }, nullptr },
        { "role 3", { 3, kNoPort, 0 }, &good },
        { "TCP server on IPv6", { VSOCK_ROLE_TCP_SERVER, ipv6, 0 }, &good },
        { "family 5", { VSOCK_ROLE_UDP, { 0, { 5, {}, 0 } }, 0 }, &good },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vsockOpen(&row.params, row.options), VSOCK_E_ARGUMENT);
    }
    EXPECT_EQ(vsockOpen(nullptr, &good), VSOCK_E_ARGUMENT);
}

TEST_F(VsockServiceTest, SlotChecksAndKinds)
{
    // The first two numbers lie just outside the valid range of 0 to VSOCK_SLOT_COUNT - 1 and are
    // argument errors. Slot 5 is a valid number that nobody opened, which is a different answer:
    // closed.
    EXPECT_EQ(vsockCheckSlot(-1), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsockCheckSlot(VSOCK_SLOT_COUNT), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsockCheckSlot(5), VSOCK_E_CLOSED);
    EXPECT_EQ(vsockClose(5), VSOCK_E_CLOSED);

    const int32_t client = openSlot(VSOCK_ROLE_TCP_CLIENT, kNoPort);
    ASSERT_EQ(client, 0); // the lowest free slot
    EXPECT_EQ(vsockCheckSlot(client), VSOCK_OK);
    uint8_t buffer[8];
    VSockAddress sender {};
    // The slot is open but of the wrong kind: a TCP client can neither receive datagrams with a
    // sender nor accept connections.
    EXPECT_EQ(vsockRecvFrom(client, buffer, sizeof(buffer), &sender), VSOCK_E_OBJ);
    EXPECT_EQ(vsockAccept(client, &sender, -1), VSOCK_E_OBJ);
    // The client is not connected either, yet the missing buffer and the zero length are what gets
    // reported.
    EXPECT_EQ(vsockRecv(client, nullptr, 8, -1), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsockSend(client, buffer, 0, -1), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsockClose(client), VSOCK_OK);
    EXPECT_EQ(vsockCheckSlot(client), VSOCK_E_CLOSED);
}

// Two limits apply: the number of open sockets and the larger number of slots. The test reaches
// the first while slots are still free, then shows that closing one socket makes room for another.
TEST_F(VsockServiceTest, ThirtyThirdSocketFailsAlthoughSlotsRemain)
{
    std::vector<int32_t> slots;
    for (int i = 0; i < VSOCK_MAX_SOCKETS; ++i) {
        const int32_t slot = openSlot(VSOCK_ROLE_TCP_CLIENT, kNoPort);
        ASSERT_GE(slot, 0) << i;
        slots.push_back(slot);
    }
    EXPECT_EQ(openSlot(VSOCK_ROLE_TCP_CLIENT, kNoPort), VSOCK_E_RESOURCE);
    // The clients filled the slots from 0 upwards, so this is the next one in line. The answer
    // "closed" rather than "bad argument" proves that the number is valid and the slot unused.
    EXPECT_EQ(vsockCheckSlot(VSOCK_MAX_SOCKETS), VSOCK_E_CLOSED); // the slot itself was free
    ASSERT_EQ(vsockClose(slots.back()), VSOCK_OK);
    EXPECT_GE(openSlot(VSOCK_ROLE_TCP_CLIENT, kNoPort), 0);
}

TEST_F(VsockServiceTest, ConnectToAClosedPortFailsThenReconnects)
{
    // The same port serves both halves: nobody listens on it during the first connect, and the
    // server opened later takes it for the second.
    const uint16_t port = VsockTest::freeLoopbackPort(SOCK_STREAM);
    ASSERT_NE(port, 0);
    const VSockAddress remote = loopback(port);

    const int32_t first = openSlot(VSOCK_ROLE_TCP_CLIENT, kNoPort);
    ASSERT_GE(first, 0);
    const int32_t started = vsockConnect(first, &remote, -1);
    int32_t value = 0;
    // A loopback connect may be decided within the call or afterwards, depending on the system, so
    // both ways are accepted. An event is awaited only when the call answered that it is pending;
    // otherwise the wait would run out.
    if (started == VSOCK_E_WOULDBLOCK) {
        ASSERT_TRUE(EventLog::take(first, VSOCK_EVENT_CONNECT, &value));
        EXPECT_EQ(value, VSOCK_E_OBJ);
    } else {
        EXPECT_EQ(started, VSOCK_E_OBJ); // refused at once
    }
    ASSERT_EQ(vsockClose(first), VSOCK_OK);

    const int32_t server = openSlot(VSOCK_ROLE_TCP_SERVER, remote);
    ASSERT_GE(server, 0);
    VSockAddress peer {};
    // The accept is started before the client connects and fills peer when it completes, so peer
    // is not examined until the accept event has been taken.
    ASSERT_EQ(vsockAccept(server, &peer, -1), VSOCK_E_WOULDBLOCK);
    const int32_t second = openSlot(VSOCK_ROLE_TCP_CLIENT, kNoPort);
    ASSERT_GE(second, 0);
    const int32_t connecting = vsockConnect(second, &remote, -1);
    if (connecting == VSOCK_E_WOULDBLOCK) {
        ASSERT_TRUE(EventLog::take(second, VSOCK_EVENT_CONNECT, &value));
        EXPECT_EQ(value, VSOCK_OK);
    } else {
        EXPECT_EQ(connecting, VSOCK_OK);
    }
    int32_t accepted = -1;
    ASSERT_TRUE(EventLog::take(server, VSOCK_EVENT_ACCEPT, &accepted));
    EXPECT_EQ(accepted, VSOCK_SLOT_COUNT - 1); // connections take the highest free slot
    EXPECT_EQ(peer.host.family, VSOCK_FAMILY_IPV4);
    EXPECT_EQ(peer.host.address[0], 127);

    // A server with an open connection refuses to close.
    EXPECT_EQ(vsockClose(server), VSOCK_E_OBJ);
    // The connection has to go first; after that the same call on the server succeeds.
    EXPECT_EQ(vsockClose(accepted), VSOCK_OK);
    EXPECT_EQ(vsockClose(server), VSOCK_OK);
    EXPECT_EQ(vsockClose(second), VSOCK_OK);
}

TEST_F(VsockServiceTest, StreamSendAndReceiveWithCancellationOnClose)
{
    const uint16_t port = VsockTest::freeLoopbackPort(SOCK_STREAM);
    const VSockAddress local = loopback(port);
    const int32_t server = openSlot(VSOCK_ROLE_TCP_SERVER, local);
    ASSERT_GE(server, 0);
    // The address of the peer is optional: null is accepted here and the event still delivers the
    // slot of the connection.
    ASSERT_EQ(vsockAccept(server, nullptr, -1), VSOCK_E_WOULDBLOCK);

    PlainSocket peer(SOCK_STREAM);
    ASSERT_TRUE(peer.connectTo(port));
    int32_t connection = -1;
    ASSERT_TRUE(EventLog::take(server, VSOCK_EVENT_ACCEPT, &connection));
    ASSERT_GE(connection, 0);

    uint8_t received[64] = {};
    ASSERT_EQ(vsockRecv(connection, received, sizeof(received), -1), VSOCK_E_WOULDBLOCK);
    // A repeated call by the same caller is still waiting; another caller is refused.
    EXPECT_EQ(vsockRecv(connection, received, sizeof(received), -1), VSOCK_E_WOULDBLOCK);
    uint8_t other[4];
    // Both calls come from this thread, so what sets them apart is the buffer and its length. The
    // refusal leaves the first receive pending, and the data below lands in its buffer.
    EXPECT_EQ(vsockRecv(connection, other, sizeof(other), -1), VSOCK_E_OBJ);
    ASSERT_EQ(::send(peer.fd(), "hello", 5, 0), 5);
    int32_t count = 0;
    ASSERT_TRUE(EventLog::take(connection, VSOCK_EVENT_RECV, &count));
    ASSERT_EQ(count, 5);
    EXPECT_EQ(std::memcmp(received, "hello", 5), 0);

    const char reply[] = "world";
    // Five bytes are sent although the array holds six, so the terminator stays behind. The zeroed
    // echoed buffer supplies one for the string comparison.
    ASSERT_EQ(vsockSend(connection, reply, 5, -1), VSOCK_E_WOULDBLOCK);
    ASSERT_TRUE(EventLog::take(connection, VSOCK_EVENT_SEND, &count));
    EXPECT_EQ(count, 5);
    char echoed[8] = {};
    ASSERT_EQ(recv(peer.fd(), echoed, sizeof(echoed), 0), 5);
    EXPECT_STREQ(echoed, "world");

    // A pending receive is cancelled by the close, on the closing thread.
    ASSERT_EQ(vsockRecv(connection, received, sizeof(received), -1), VSOCK_E_WOULDBLOCK);
    ASSERT_EQ(vsockClose(connection), VSOCK_OK);
    // With a patience of 0 the event must already be in the log when vsockClose returns, which
    // shows that the cancellation is not left to another thread.
    ASSERT_TRUE(EventLog::take(connection, VSOCK_EVENT_RECV, &count, std::chrono::milliseconds(0)));
    EXPECT_EQ(count, VSOCK_E_CLOSED);
    // A return of 0 from recv on a stream means that the other side has ended the connection, as
    // opposed to -1 for an error.
    EXPECT_EQ(recv(peer.fd(), echoed, sizeof(echoed), 0), 0); // the peer sees the close
    EXPECT_EQ(vsockClose(server), VSOCK_OK);
}

TEST_F(VsockServiceTest, PeerCloseEndsAReceiveWithZero)
{
    const uint16_t port = VsockTest::freeLoopbackPort(SOCK_STREAM);
    const int32_t server = openSlot(VSOCK_ROLE_TCP_SERVER, loopback(port));
    ASSERT_EQ(vsockAccept(server, nullptr, -1), VSOCK_E_WOULDBLOCK);
    int32_t connection = -1;
    {
        PlainSocket peer(SOCK_STREAM);
        ASSERT_TRUE(peer.connectTo(port));
        ASSERT_TRUE(EventLog::take(server, VSOCK_EVENT_ACCEPT, &connection));
    }
    uint8_t buffer[16];
    ASSERT_EQ(vsockRecv(connection, buffer, sizeof(buffer), -1), VSOCK_E_WOULDBLOCK);
    // Starting from -1 makes sure that the 0 checked below came from the event.
    int32_t count = -1;
    ASSERT_TRUE(EventLog::take(connection, VSOCK_EVENT_RECV, &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(vsockClose(connection), VSOCK_OK);
    EXPECT_EQ(vsockClose(server), VSOCK_OK);
}

TEST_F(VsockServiceTest, TimeOutsAreNoticedByTheRepeatedCall)
{
    const uint16_t port = VsockTest::freeLoopbackPort(SOCK_STREAM);
    const int32_t server = openSlot(VSOCK_ROLE_TCP_SERVER, loopback(port));
    ASSERT_GE(server, 0);
    VSockAddress peer {};
    // Each call measures the time since the first against its own time-out: one no busy machine
    // reaches has not passed yet, 20 ms have once 40 ms were slept.
    ASSERT_EQ(vsockAccept(server, &peer, 20), VSOCK_E_WOULDBLOCK);
    // The call is given ten minutes, and that limit applies to this call alone: the later one with
    // 20 ms still times out, since by then at least 40 ms have passed since the accept began.
    EXPECT_EQ(vsockAccept(server, &peer, 600000), VSOCK_E_WOULDBLOCK);
    osSleep(40);
    EXPECT_EQ(vsockAccept(server, &peer, 20), VSOCK_E_TIMEOUT);
    // Idle again: the next call starts a new accept; a time-out of 0 gives it up at once.
    EXPECT_EQ(vsockAccept(server, &peer, 0), VSOCK_E_WOULDBLOCK);
    // The call before this one only began the accept, so even a time-out of 0 was answered with
    // "would block". This one finds the accept pending and its limit of 0 ms already used up.
    EXPECT_EQ(vsockAccept(server, &peer, 0), VSOCK_E_TIMEOUT);
    EXPECT_EQ(vsockClose(server), VSOCK_OK);
}

TEST_F(VsockServiceTest, DatagramRingHandsOutWhatFits)
{
    const uint16_t port = VsockTest::freeLoopbackPort(SOCK_DGRAM);
    const int32_t udp = openSlot(VSOCK_ROLE_UDP, loopback(port));
    ASSERT_GE(udp, 0);
    uint8_t small[100];
    uint8_t large[VSOCK_MAX_DATAGRAM];
    VSockAddress sender {};
    // An empty ring is reported at once; vsockRecvFrom does not wait for a datagram, which is why
    // the tests take the event first.
    EXPECT_EQ(vsockRecvFrom(udp, small, sizeof(small), &sender), VSOCK_E_NODATA);

    PlainSocket peer(SOCK_DGRAM);
    std::vector<uint8_t> datagram(200);
    // The values wrap at 256 (index 37 gives 259, stored as 3), but as 7 is odd they repeat only
    // after 256 steps. All 200 bytes therefore differ, and a shifted or missing byte shows up.
    for (size_t i = 0; i < datagram.size(); ++i)
        datagram[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(peer.sendTo(port, datagram));
    int32_t length = 0;
    ASSERT_TRUE(EventLog::take(udp, VSOCK_EVENT_RECVFROM, &length));
    EXPECT_EQ(length, 200);

    // A buffer of 100 bytes cannot hold the 200, and the datagram is neither cut nor lost: the
    // next call, with a larger buffer, gets it whole.
    EXPECT_EQ(vsockRecvFrom(udp, small, sizeof(small), &sender), VSOCK_E_BUFFER);
    ASSERT_EQ(vsockRecvFrom(udp, large, sizeof(large), &sender), 200);
    EXPECT_EQ(std::vector<uint8_t>(large, large + 200), datagram);
    EXPECT_EQ(sender.host.family, VSOCK_FAMILY_IPV4);
    EXPECT_EQ(sender.host.address[0], 127);
    // The peer never bound a port, so the system picked one; the test can only require that it was
    // reported.
    EXPECT_NE(sender.port, 0);
    EXPECT_EQ(vsockRecvFrom(udp, large, sizeof(large), &sender), VSOCK_E_NODATA);

    // A datagram over 2048 bytes is reported and dropped.
    ASSERT_TRUE(peer.sendTo(port, std::vector<uint8_t>(3000, 1)));
    ASSERT_TRUE(EventLog::take(udp, VSOCK_EVENT_RECVFROM, &length));
    EXPECT_EQ(length, VSOCK_E_ARGUMENT);
    // The oversized datagram produced an event with an error code but left nothing in the ring to
    // read.
    EXPECT_EQ(vsockRecvFrom(udp, large, sizeof(large), &sender), VSOCK_E_NODATA);
    EXPECT_EQ(vsockClose(udp), VSOCK_OK);
}

// While the test holds the interface lock the task cannot take the burst: it finds it waiting
// whole, more datagrams than it reads in one go, and still reports each one, in order.
TEST_F(VsockServiceTest, ABurstArrivesWholeAndInOrderWithAnEventPerDatagram)
{
    const uint16_t port = VsockTest::freeLoopbackPort(SOCK_DGRAM);
    const int32_t udp = openSlot(VSOCK_ROLE_UDP, loopback(port));
    ASSERT_GE(udp, 0);
    // Pairs the length sent with the value its event must carry; an error code marks a datagram
    // that is reported but cannot be read.
    struct Row {
        size_t length;
        int32_t event; // 0: none
    };
    // The special lengths stand between ordinary ones, so that a mistake in handling them would
    // disturb those that follow. The empty datagram passes without an event, 3000 bytes give an
    // error, and 2048 is the largest that still arrives.
    const std::vector<Row> burst = { { 1400, 1400 }, { 961, 961 }, { 0, 0 }, { 3000, VSOCK_E_ARGUMENT },
        { 2048, 2048 }, { 1, 1 }, { 20, 20 }, { 21, 21 }, { 22, 22 }, { 23, 23 }, { 24, 24 }, { 7, 7 } };
    const auto contentOf = [](size_t index, size_t length) {
        // Each datagram consists of its own number, counted from 1: the first is 1400 bytes of 1,
        // the last 7 bytes of 12. Two swapped datagrams thus differ in content, and none looks
        // like an untouched zero buffer.
        return std::vector<uint8_t>(length, static_cast<uint8_t>(index + 1));
    };

    PlainSocket peer(SOCK_DGRAM);
    ASSERT_EQ(vsockLockInterrupt(0, 1), VSOCK_OK);
    // While the lock is held the checks must not leave the function: a failed ASSERT would return
    // before the unlock below, whereas EXPECT records the failure and goes on.
    for (size_t i = 0; i < burst.size(); ++i)
        EXPECT_TRUE(peer.sendTo(port, contentOf(i, burst[i].length))) << i;
    ASSERT_EQ(vsockLockInterrupt(0, 0), VSOCK_OK);

    uint8_t received[VSOCK_MAX_DATAGRAM];
    VSockAddress sender {};
    for (size_t i = 0; i < burst.size(); ++i) {
        if (burst[i].event == 0)
            continue;
        int32_t value = 0;
        ASSERT_TRUE(EventLog::take(udp, VSOCK_EVENT_RECVFROM, &value)) << i;
        EXPECT_EQ(value, burst[i].event) << i;
        // An error event has no datagram behind it. Reading here would fetch the next one in the
        // ring and put all later rows out of step.
        if (value < 0)
            continue;
        ASSERT_EQ(vsockRecvFrom(udp, received, sizeof(received), &sender), value) << i;
        EXPECT_EQ(std::vector<uint8_t>(received, received + value), contentOf(i, burst[i].length)) << i;
    }
    EXPECT_EQ(vsockRecvFrom(udp, received, sizeof(received), &sender), VSOCK_E_NODATA);
    // The log keeps entries that were already taken, so this counts all events of the slot: 12
    // datagrams less the empty one make 11. An extra event that no step above waited for would
    // show here.
    EXPECT_EQ(EventLog::entriesOf(udp).size(), burst.size() - 1);
    EXPECT_EQ(vsockClose(udp), VSOCK_OK);
}

TEST_F(VsockServiceTest, DatagramsBetweenTwoSlotsAndCancelOnClose)
{
    const uint16_t firstPort = VsockTest::freeLoopbackPort(SOCK_DGRAM);
    const uint16_t secondPort = VsockTest::freeLoopbackPort(SOCK_DGRAM);
    const int32_t first = openSlot(VSOCK_ROLE_UDP, loopback(firstPort));
    const int32_t second = openSlot(VSOCK_ROLE_UDP, loopback(secondPort));
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);

    const VSockAddress destination = loopback(secondPort);
    const char text[] = "datagram";
    // The length 8 leaves out the terminator of the text; the zeroed receive buffer provides it on
    // the other side.
    ASSERT_EQ(vsockSendTo(first, text, 8, &destination, -1), VSOCK_E_WOULDBLOCK);
    const char otherText[] = "other";
    // One at a time: refused while the first is pending; once the task has sent it (a slow
    // host), the second is a send of its own.
    const int32_t secondSend = vsockSendTo(first, otherText, 5, &destination, -1);
    ASSERT_TRUE(secondSend == VSOCK_E_OBJ || secondSend == VSOCK_E_WOULDBLOCK) << std::hex << secondSend;
    int32_t value = 0;
    ASSERT_TRUE(EventLog::take(first, VSOCK_EVENT_SENDTO, &value));
    EXPECT_EQ(value, 8);
    ASSERT_TRUE(EventLog::take(second, VSOCK_EVENT_RECVFROM, &value));
    char received[16] = {};
    VSockAddress sender {};
    ASSERT_EQ(vsockRecvFrom(second, received, sizeof(received), &sender), 8);
    EXPECT_STREQ(received, "datagram");
    // The first slot was opened on a port of its own, and the receiver must see that port as the
    // source.
    EXPECT_EQ(sender.port, firstPort);
    // The second send was really started only in this case; had it been refused, waiting for its
    // events would fail.
    if (secondSend == VSOCK_E_WOULDBLOCK) {
        ASSERT_TRUE(EventLog::take(first, VSOCK_EVENT_SENDTO, &value));
        EXPECT_EQ(value, 5);
        ASSERT_TRUE(EventLog::take(second, VSOCK_EVENT_RECVFROM, &value));
        // The shorter text would otherwise leave the end of the first one in place and read
        // "otherram".
        std::memset(received, 0, sizeof(received));
        ASSERT_EQ(vsockRecvFrom(second, received, sizeof(received), &sender), 5);
        EXPECT_STREQ(received, "other");
    }

    ASSERT_EQ(vsockClose(second), VSOCK_OK);
    // The close itself adds a final receive event with VSOCK_E_CLOSED, although the test has no
    // receive call open on this slot. It is read without waiting, so it must be in the log when
    // vsockClose returns.
    const std::vector<EventLog::Entry> events = EventLog::entriesOf(second);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().code, VSOCK_EVENT_RECVFROM);
    EXPECT_EQ(events.back().value, VSOCK_E_CLOSED);
    EXPECT_EQ(vsockClose(first), VSOCK_OK);
}

TEST_F(VsockServiceTest, MulticastMembershipOnLoopback)
{
    VSockAddress group = loopback(0);
    const uint8_t groupBytes[4] = { 239, 192, 0, 64 };
    // Only the four address bytes are replaced; family and port remain those of the loopback
    // address. A first byte of 239 lies within the IPv4 multicast range, 224 to 239.
    std::memcpy(group.host.address, groupBytes, 4);
    EXPECT_EQ(vsockJoinMulticast(0, nullptr), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsockLeaveMulticast(0, &group), VSOCK_E_OBJ); // no UDP socket open
    // Without an open UDP socket the two calls differ: leaving is refused, while joining answers
    // VSOCK_OK.
    EXPECT_EQ(vsockJoinMulticast(0, &group), VSOCK_OK);

    const int32_t udp = openSlot(VSOCK_ROLE_UDP, loopback(VsockTest::freeLoopbackPort(SOCK_DGRAM)));
    ASSERT_GE(udp, 0);
    const int32_t joined = vsockJoinMulticast(udp, &group);
    if (joined != VSOCK_OK) {
        // GTEST_SKIP returns from the test, so the slot has to be closed before it.
        vsockClose(udp);
        GTEST_SKIP() << "this machine has no multicast route on loopback (join answered " << std::hex << joined << ")";
    }
    EXPECT_EQ(vsockLeaveMulticast(udp, &group), VSOCK_OK);
    EXPECT_EQ(vsockClose(udp), VSOCK_OK);
}

TEST_F(VsockServiceTest, LoopbackAdapterOfTheMachine)
{
    VSockInterfaceAddress addresses[8] = {};
    // Each of these calls spoils one argument: the family, the result array or its capacity. The
    // valid call after them returns the number of entries filled in.
    EXPECT_EQ(vsockGetInterfaces(0, 5, addresses, 8), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsockGetInterfaces(0, VSOCK_FAMILY_IPV4, nullptr, 8), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsockGetInterfaces(0, VSOCK_FAMILY_IPV4, addresses, 0), VSOCK_E_ARGUMENT);
    const int32_t count = vsockGetInterfaces(0, VSOCK_FAMILY_IPV4, addresses, 8);
    ASSERT_GE(count, 1);
    EXPECT_EQ(addresses[0].family, VSOCK_FAMILY_IPV4);
    EXPECT_EQ(addresses[0].address[0], 127);
    EXPECT_EQ(addresses[0].netmaskOrPrefix, htonl(0xFF000000u));
}

TEST_F(VsockServiceTest, InterfaceLockRefusesReservedArgument)
{
    // The first argument must be 0. The second takes the lock with 1 and gives it back with 0, so
    // the successful lock below is paired with an unlock.
    EXPECT_EQ(vsockLockInterrupt(1, 1), VSOCK_E_ARGUMENT);
    ASSERT_EQ(vsockLockInterrupt(0, 1), VSOCK_OK);
    EXPECT_EQ(vsockLockInterrupt(0, 0), VSOCK_OK);
}

} // namespace
