#include "dbgc/dbgc_DebugConsoleThread.h"
#include "dbgc/dbgc_stdapi.h"

#include "TMS/AbstractMessage.h"
#include "TmsTestSupport.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "support/RecordingModule.h"
#include "support/TcpClient.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using DbgcTest::TcpClient;

constexpr const char* kLoopback = "127.0.0.1";

// The console thread with the test modules; start and stop of the TCP console run on the thread
// itself, as the product's system-information handler runs them.
class TestConsoleThread : public DBGC::DebugConsoleThread {
public:
    enum Request : int32_t { kStart = 1, kStop = 2 };

    TestConsoleThread(uint16_t port, const char* address)
        : DBGC::DebugConsoleThread(DbgcTest::kTestModules, 3, port, address)
    {
    }
    ~TestConsoleThread() override
    {
        if (getTaskId() != kNoId)
            release();
    }

    int32_t run()
    {
        const int32_t initialized
            = initialize("DebugConsole", 0, 0, 20000, 20000, 100, 100, TMS::AbstractMessage::emptyParameters());
        return initialized != 0 ? initialized : start(TMS::AbstractMessage::emptyParameters());
    }

    // The request's result once the thread has acted on it.
    int32_t ask(Request request)
    {
        TMS::AbstractMessage message;
        message.prepare(TMS::AbstractMessage::KIND_USER, request);
        std::unique_lock<std::mutex> lock(m_mutex);
        const uint64_t before = m_done;
        if (sendMessageWithWaiting(message) != 0)
            return -1;
        if (!m_answered.wait_for(lock, 10s, [&] { return m_done != before; }))
            return -1;
        return m_result;
    }

protected:
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override
    {
        if (message.getKind() != TMS::AbstractMessage::KIND_USER)
            return DBGC::DebugConsoleThread::onReceiveMessage(message);
        const int32_t result = message.getId() == kStart ? startEtherConsole() : stopEtherConsole();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_result = result;
        ++m_done;
        m_answered.notify_all();
        return 0;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_answered;
    uint64_t m_done = 0;
    int32_t m_result = 0;
};

class ConsoleThreadTest : public TmsTest::TmsFixture {
protected:
    static void SetUpTestSuite() { ZEPHRA::ZephraProductInfo::getInstance().initialize(); }
    static void TearDownTestSuite() { ZEPHRA::ZephraProductInfo::getInstance().finalize(); }

    void SetUp() override
    {
        // An earlier test's console closed the print path for the process.
        dbgc_reopenForTests();
        TmsFixture::SetUp();
        ASSERT_EQ(vsockStart(), 0);
        m_port = DbgcTest::freeLoopbackPort();
        ASSERT_NE(m_port, 0);
    }
    void TearDown() override
    {
        m_thread.reset();
        EXPECT_EQ(vsockStop(), 0);
    }

    TestConsoleThread& startThread(const char* address = kLoopback)
    {
        m_thread = std::make_unique<TestConsoleThread>(m_port, address);
        EXPECT_EQ(m_thread->run(), 0);
        return *m_thread;
    }

    uint16_t m_port = 0;
    std::unique_ptr<TestConsoleThread> m_thread;
};

TEST_F(ConsoleThreadTest, TheTcpConsoleListensOnlyWhileStarted)
{
    TestConsoleThread& thread = startThread();
    {
        TcpClient early;
        EXPECT_FALSE(early.connectTo(kLoopback, m_port));
    }
    ASSERT_EQ(thread.ask(TestConsoleThread::kStart), 0);
    TcpClient client;
    ASSERT_TRUE(client.connectTo(kLoopback, m_port));
    ASSERT_TRUE(client.readUntil("== [?]  Help Display\n\nTop>")) << client.received();
    EXPECT_NE(client.received().find("== KORVAN "), std::string::npos);

    // One client at a time: a second one is closed at once.
    TcpClient second;
    if (second.connectTo(kLoopback, m_port)) {
        EXPECT_TRUE(second.waitForClose());
    }

    client.clearReceived();
    ASSERT_TRUE(client.send("/thread a b\r"));
    ASSERT_TRUE(client.readUntil("/thread a b\r\nTop>")) << client.received();

    // Debug output of any thread reaches the client.
    dbgc_printf("trace %d\n", 42);
    EXPECT_TRUE(client.readUntil("trace 42\n")) << client.received();

    ASSERT_EQ(thread.ask(TestConsoleThread::kStop), 0);
    EXPECT_TRUE(client.waitForClose());
    // The socket task lets go of the port a moment after the stop.
    EXPECT_TRUE(TmsTest::eventually([&] { return !TcpClient().connectTo(kLoopback, m_port); }));
    EXPECT_EQ(thread.ask(TestConsoleThread::kStop), static_cast<int32_t>(0x80000000));
    EXPECT_TRUE(TmsTest::logContains(
        thread, "[E] DebugConsoleThread::stopEtherConsole - Cannot finalize 'DebugConsole for TCP Server'!\n"));

    // A fresh start on the same port.
    ASSERT_EQ(thread.ask(TestConsoleThread::kStart), 0);
    TcpClient again;
    ASSERT_TRUE(again.connectTo(kLoopback, m_port));
    EXPECT_TRUE(again.readUntil("Top>"));
}

TEST_F(ConsoleThreadTest, ABusyPortFailsTheStartAndALaterStartWorksWithoutAStop)
{
    TestConsoleThread& thread = startThread();
    {
        TestConsoleThread holder(m_port, kLoopback);
        ASSERT_EQ(holder.run(), 0);
        ASSERT_EQ(holder.ask(TestConsoleThread::kStart), 0);
        EXPECT_EQ(thread.ask(TestConsoleThread::kStart), static_cast<int32_t>(0x80000000));
        EXPECT_TRUE(TmsTest::logContains(
            thread, "[E] DebugConsoleThread::startEtherConsole - Cannot initialize 'DebugConsole for TCP Server'!\n"));
    }
    EXPECT_EQ(thread.ask(TestConsoleThread::kStart), 0);
}

TEST_F(ConsoleThreadTest, TheLoopbackConsoleIsNotReachedFromAnotherAddressOfTheHost)
{
    const std::string address = DbgcTest::nonLoopbackAddress();
    if (address.empty())
        GTEST_SKIP() << "this host has no IPv4 address besides loopback";
    TestConsoleThread& thread = startThread();
    ASSERT_EQ(thread.ask(TestConsoleThread::kStart), 0);
    TcpClient outsider;
    EXPECT_FALSE(outsider.connectTo(address.c_str(), m_port));
}

TEST_F(ConsoleThreadTest, AWiderAddressIsLoggedAtEachStart)
{
    TestConsoleThread& thread = startThread("0.0.0.0");
    ASSERT_EQ(thread.ask(TestConsoleThread::kStart), 0);
    ASSERT_EQ(thread.ask(TestConsoleThread::kStop), 0);
    ASSERT_EQ(thread.ask(TestConsoleThread::kStart), 0);
    const std::vector<std::string> lines = TmsTest::logLines(thread);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("[W] DebugConsoleThread::startEtherConsole") == 0; }),
        2);
}

TEST_F(ConsoleThreadTest, LongClientLinesAreCutAndLoggedOncePerConnection)
{
    TestConsoleThread& thread = startThread();
    ASSERT_EQ(thread.ask(TestConsoleThread::kStart), 0);
    TcpClient client;
    ASSERT_TRUE(client.connectTo(kLoopback, m_port));
    ASSERT_TRUE(client.readUntil("Top>"));
    DbgcTest::RecordingModule::calls.clear();
    const std::string longWord(1000, 'q');
    // The log line of the cut reaches this client too: wait for a last short line instead.
    ASSERT_TRUE(client.send("/thread " + longWord + "\r/thread " + longWord + "\r/thread end\r"));
    ASSERT_TRUE(client.readUntil("/thread end\r\nTop>", 20s));
    ASSERT_EQ(DbgcTest::RecordingModule::calls.size(), 3u);
    EXPECT_EQ(DbgcTest::RecordingModule::calls[0], std::vector<std::string>{ std::string(72, 'q') });
    const std::vector<std::string> lines = TmsTest::logLines(thread);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("[W] DebugConsole - input line") == 0; }),
        1);
}

// A backlog of lines is worked through in one service, with more answers than the send ring
// holds: each answer and echo still reaches the client.
TEST_F(ConsoleThreadTest, ABacklogAnsweredInOneServiceReachesTheClientWhole)
{
    TestConsoleThread& thread = startThread();
    ASSERT_EQ(thread.ask(TestConsoleThread::kStart), 0);
    TcpClient client;
    ASSERT_TRUE(client.connectTo(kLoopback, m_port));
    ASSERT_TRUE(client.readUntil("Top>"));
    std::string backlog;
    for (int i = 0; i < 100; ++i)
        backlog += "?\r";
    ASSERT_TRUE(client.send(backlog + "/thread end\r"));
    EXPECT_TRUE(client.readUntil("/thread end\r\nTop>", 180s));
    EXPECT_EQ(thread.ask(TestConsoleThread::kStop), 0);
}

// Another thread prints while the client asks for help again and again and typed window input
// arrives from a third thread: everything ends, nothing waits for ever.
TEST_F(ConsoleThreadTest, PrintingWhileTheClientAndTheWindowTypeEndsWithoutAHang)
{
    TestConsoleThread& thread = startThread();
    ASSERT_EQ(thread.ask(TestConsoleThread::kStart), 0);
    TcpClient client;
    ASSERT_TRUE(client.connectTo(kLoopback, m_port));
    ASSERT_TRUE(client.readUntil("Top>"));

    std::atomic<bool> stop { false };
    std::thread printer([&] {
        for (int i = 0; !stop.load(); ++i)
            dbgc_printf("printer line %d\n", i);
    });
    std::thread typist([&] {
        while (!stop.load()) {
            thread.windowChannel().onKeyInput(QByteArray("?\r"));
            std::this_thread::sleep_for(5ms);
        }
    });
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_TRUE(client.send("?\r"));
        client.readUntil("Top>", 50ms);
        client.clearReceived();
    }
    stop.store(true);
    printer.join();
    typist.join();
    client.clearReceived();
    ASSERT_TRUE(client.send("/thread done\r"));
    // Behind what the three seconds left queued: on a busy machine the console takes a while to
    // work through it; only a hang takes this long.
    EXPECT_TRUE(client.readUntil("/thread done\r\nTop>", 180s));
    EXPECT_EQ(thread.ask(TestConsoleThread::kStop), 0);
}

} // namespace
