// The socket task sleeps until it has work: counted wake-ups while idle, work
// started from other threads, and a service that cannot make its waker.
#include "VsockTestSupport.h"

#include "vcom/ServiceControl.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <chrono>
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
