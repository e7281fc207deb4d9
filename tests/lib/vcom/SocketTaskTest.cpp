// The socket task sleeps until it has work: counted wake-ups while idle, work
// started from other threads, and a service that cannot make its waker.
#include "VsockTestSupport.h"

#include "vcom/ServiceControl.h"
#include "vcom/SocketInterface.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using VsockTest::EventLog;
using VsockTest::loopback;
using VsockTest::openSlot;

// A connection between a service slot and a plain socket of the test.
class ConnectedPair {
public:
    ConnectedPair()
    {
        const uint16_t port = VsockTest::freeLoopbackPort(SOCK_STREAM);
        m_server = openSlot(VSOCK_ROLE_TCP_SERVER, loopback(port));
        if (m_server < 0 || vsockAccept(m_server, nullptr, -1) != VSOCK_E_WOULDBLOCK)
            return;
        m_peer = VsockTest::connectPlainPeer(port);
        if (m_peer < 0)
            return;
        EventLog::take(m_server, VSOCK_EVENT_ACCEPT, &m_connection);
    }
    ~ConnectedPair()
    {
        if (m_connection >= 0) {
            EXPECT_EQ(vsockClose(m_connection), VSOCK_OK);
        }
        if (m_server >= 0) {
            EXPECT_EQ(vsockClose(m_server), VSOCK_OK);
        }
        if (m_peer >= 0)
            close(m_peer);
    }
    ConnectedPair(const ConnectedPair&) = delete;
    ConnectedPair& operator=(const ConnectedPair&) = delete;

    bool isConnected() const { return m_connection >= 0; }
    int32_t connection() const { return m_connection; }
    int peer() const { return m_peer; }

private:
    int32_t m_server = -1;
    int32_t m_connection = -1;
    int m_peer = -1;
};

uint64_t taskWakeups()
{
    return VCOM::ServiceControl::instance().taskWakeups();
}

// A plain UDP socket of the test that sends to a loopback port.
class DatagramPeer {
public:
    explicit DatagramPeer(uint16_t port)
        : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(port);
        m_to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~DatagramPeer()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    DatagramPeer(const DatagramPeer&) = delete;
    DatagramPeer& operator=(const DatagramPeer&) = delete;

    bool send(uint8_t tag) const
    {
        const uint8_t datagram[3] = { 1, 2, tag };
        return ::sendto(m_fd, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&m_to), sizeof m_to)
            == static_cast<ssize_t>(sizeof datagram);
    }

private:
    int m_fd;
    sockaddr_in m_to {};
};

// A slot callback that records every event and holds the task in the first datagram's event
// until the test let it go, so the test can act while an event is being handed out.
class HeldCallback {
public:
    static void reset()
    {
        std::lock_guard<std::mutex> hold(s_mutex);
        s_held = false;
        s_released = false;
        s_releasedWhileHeld = false;
    }
    static void onEvent(int32_t slot, const VSockEvent* event)
    {
        VsockTest::EventLog::recordEvent(slot, event);
        if (event->code != VSOCK_EVENT_RECVFROM || event->value <= 0)
            return;
        std::unique_lock<std::mutex> hold(s_mutex);
        if (s_held)
            return;
        s_held = true;
        s_changed.notify_all();
        s_releasedWhileHeld = s_changed.wait_for(hold, VsockTest::kPatience, [] { return s_released; });
    }
    static bool waitUntilHeld()
    {
        std::unique_lock<std::mutex> hold(s_mutex);
        return s_changed.wait_for(hold, VsockTest::kPatience, [] { return s_held; });
    }
    static void release()
    {
        std::lock_guard<std::mutex> hold(s_mutex);
        s_released = true;
        s_changed.notify_all();
    }
    // Whether the test let the callback go before it gave up waiting.
    static bool releasedWhileHeld()
    {
        std::lock_guard<std::mutex> hold(s_mutex);
        return s_releasedWhileHeld;
    }

private:
    static std::mutex s_mutex;
    static std::condition_variable s_changed;
    static bool s_held;
    static bool s_released;
    static bool s_releasedWhileHeld;
};

std::mutex HeldCallback::s_mutex;
std::condition_variable HeldCallback::s_changed;
bool HeldCallback::s_held = false;
bool HeldCallback::s_released = false;
bool HeldCallback::s_releasedWhileHeld = false;

int32_t openHeldSlot(uint16_t port)
{
    HeldCallback::reset();
    VSockOpenOptions options = VsockTest::recordingOptions();
    options.callback = &HeldCallback::onEvent;
    const VSockOpenParams params { VSOCK_ROLE_UDP, loopback(port), 0 };
    return vsockOpen(&params, &options);
}

class SocketTaskTest : public VsockTest::ServiceFixture { };

TEST_F(SocketTaskTest, AnIdleConnectionLetsTheTaskSleepUntilDataComes)
{
    ConnectedPair pair;
    ASSERT_TRUE(pair.isConnected());
    uint8_t buffer[16] = {};
    ASSERT_EQ(vsockRecv(pair.connection(), buffer, sizeof(buffer), -1), VSOCK_E_WOULDBLOCK);

    // Counted over a second of silence, not timed: a task on a timer wakes hundreds of times.
    const uint64_t before = taskWakeups();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LE(taskWakeups() - before, 3u);

    ASSERT_EQ(::send(pair.peer(), "ping", 4, 0), 4);
    int32_t count = 0;
    ASSERT_TRUE(EventLog::take(pair.connection(), VSOCK_EVENT_RECV, &count));
    EXPECT_EQ(count, 4);
}

TEST_F(SocketTaskTest, ASendLargerThanTheSocketTakesIsFinishedByTheSleepingTask)
{
    ConnectedPair pair;
    ASSERT_TRUE(pair.isConnected());
    // Far more than the socket buffers hold, so the task sends the rest once the peer reads.
    std::vector<uint8_t> data(8 * 1024 * 1024);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> received;
    std::thread sender([&] {
        EXPECT_EQ(vsockSend(pair.connection(), data.data(), static_cast<uint32_t>(data.size()), -1),
            VSOCK_E_WOULDBLOCK);
    });
    sender.join();
    std::vector<uint8_t> chunk(65536);
    while (received.size() < data.size()) {
        const ssize_t n = recv(pair.peer(), chunk.data(), chunk.size(), 0);
        ASSERT_GT(n, 0);
        received.insert(received.end(), chunk.begin(), chunk.begin() + n);
    }
    EXPECT_EQ(received, data);
    int32_t count = 0;
    ASSERT_TRUE(EventLog::take(pair.connection(), VSOCK_EVENT_SEND, &count));
    EXPECT_EQ(count, static_cast<int32_t>(data.size()));
}

// A console sends its meters as a few datagrams at once: the task takes all that have arrived in
// one wake-up, not one wake-up each. The interface lock held by the test keeps the task from
// reading until all are there (loopback delivers each before its send returns).
TEST_F(SocketTaskTest, DatagramsThatArriveTogetherAreTakenInOneWakeup)
{
    const uint16_t port = VsockTest::freeLoopbackPort(SOCK_DGRAM);
    const int32_t udp = openSlot(VSOCK_ROLE_UDP, loopback(port));
    ASSERT_GE(udp, 0);
    const DatagramPeer peer(port);

    constexpr int kBurst = 6;
    ASSERT_EQ(vsockLockInterrupt(0, 1), VSOCK_OK);
    const uint64_t before = taskWakeups();
    for (int i = 0; i < kBurst; ++i)
        EXPECT_TRUE(peer.send(static_cast<uint8_t>(i)));
    ASSERT_EQ(vsockLockInterrupt(0, 0), VSOCK_OK);
    for (int i = 0; i < kBurst; ++i) {
        int32_t length = 0;
        ASSERT_TRUE(EventLog::take(udp, VSOCK_EVENT_RECVFROM, &length));
        EXPECT_EQ(length, 3);
    }
    // One more for the slot just opened, if the task had not yet looked at it.
    EXPECT_LE(taskWakeups() - before, 2u);
    uint8_t buffer[16];
    for (int i = 0; i < kBurst; ++i) {
        ASSERT_EQ(vsockRecvFrom(udp, buffer, sizeof buffer, nullptr), 3);
        EXPECT_EQ(buffer[2], i);
    }
    EXPECT_EQ(vsockClose(udp), VSOCK_OK);
}

// A UDP slot whose first datagram's event is being handed out: the task waits in the callback.
class HeldEventTest : public SocketTaskTest {
protected:
    void SetUp() override
    {
        SocketTaskTest::SetUp();
        const uint16_t port = VsockTest::freeLoopbackPort(SOCK_DGRAM);
        m_slot = openHeldSlot(port);
        ASSERT_GE(m_slot, 0);
        m_peer = std::make_unique<DatagramPeer>(port);
        ASSERT_TRUE(m_peer->send(7));
        ASSERT_TRUE(HeldCallback::waitUntilHeld());
    }
    void TearDown() override
    {
        HeldCallback::release();
        SocketTaskTest::TearDown();
    }

    int32_t m_slot = -1;
    std::unique_ptr<DatagramPeer> m_peer;
};

// The owner a callback wakes reads at once: the task has let go of the interface lock before it
// calls back, so the owner does not block on it until the callback returns.
TEST_F(HeldEventTest, AnOwnerWokenByItsCallbackReadsWhileTheCallbackStillRuns)
{
    uint8_t buffer[16];
    EXPECT_EQ(vsockRecvFrom(m_slot, buffer, sizeof buffer, nullptr), 3);
    HeldCallback::release();
    EXPECT_EQ(vsockClose(m_slot), VSOCK_OK);
    EXPECT_TRUE(HeldCallback::releasedWhileHeld());
}

// A close that comes while the slot's event is being handed out waits for it: the event reaches
// the callback before the close's cancellation, and nothing of the slot comes after the close.
TEST_F(HeldEventTest, ClosingWhileAnEventIsHandedOutCancelsAfterIt)
{
    std::atomic<bool> closed { false };
    std::thread closer([&] {
        EXPECT_EQ(vsockClose(m_slot), VSOCK_OK);
        closed = true;
    });
    const VCOM::HandOutGate& gate = VCOM::SocketInterface::instance().handOutGate();
    const auto deadline = std::chrono::steady_clock::now() + VsockTest::kPatience;
    while (gate.waiting() == 0 && !closed && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_FALSE(closed) << "the close did not wait for the event being handed out";
    HeldCallback::release();
    closer.join();
    EXPECT_TRUE(HeldCallback::releasedWhileHeld());

    const std::vector<EventLog::Entry> events = EventLog::entriesOf(m_slot);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, VSOCK_EVENT_RECVFROM);
    EXPECT_EQ(events[0].value, 3);
    EXPECT_EQ(events[1].code, VSOCK_EVENT_RECVFROM);
    EXPECT_EQ(events[1].value, VSOCK_E_CLOSED);
}

TEST(SocketTaskStartTest, StartFailsWithItsCodeWhenTheWakerCannotBeMade)
{
    // One run first: the undefined-behaviour checker needs a pipe of its own the first time it
    // meets a class, and finds no descriptor for it once they are all taken below.
    ASSERT_EQ(vsockStart(), VSOCK_OK);
    ASSERT_EQ(vsockStop(), VSOCK_OK);

    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit lowered { static_cast<rlim_t>(VsockTest::openDescriptorCount() + 8), limit.rlim_max };
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    // Every descriptor number left is taken, so the waker finds none.
    std::vector<int> fillers;
    for (int fd = dup(STDERR_FILENO); fd >= 0; fd = dup(STDERR_FILENO))
        fillers.push_back(fd);
    const int32_t started = vsockStart();
    for (const int fd : fillers)
        close(fd);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ(started, VSOCK_E_RESOURCE);
    EXPECT_EQ(vsockGetState(), VSOCK_STATE_STOPPED);

    ASSERT_EQ(vsockStart(), VSOCK_OK);
    EXPECT_EQ(vsockStop(), VSOCK_OK);
}

} // namespace
