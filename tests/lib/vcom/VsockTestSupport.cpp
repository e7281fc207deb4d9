/*
 * Gives the socket tests a running service and a way to see its events. A global environment
 * brings the OS layer up once for the program, and the fixture starts and stops the service around
 * each test. Sockets opened through openSlot report to EventLog::recordEvent, which appends to one
 * shared list under a mutex and wakes waiters; take then consumes a matching entry, while
 * entriesOf copies the slot's entries. The remaining helpers build loopback addresses and plain
 * sockets and count open descriptors.
 */
#include "VsockTestSupport.h"

#include "os/os.h"

#include <arpa/inet.h>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace VsockTest {
namespace {

    // The OS layer lives for the whole test program: the service keeps its
    // semaphores across tests.
    class OsLayerEnvironment : public ::testing::Environment {
    public:
        void SetUp() override { ASSERT_EQ(osInitialize(), OS_OK); }
        void TearDown() override { EXPECT_EQ(osFinalize(), OS_OK); }
    };

    ::testing::Environment* const osLayer = ::testing::AddGlobalTestEnvironment(new OsLayerEnvironment);

    struct Recorded {
        EventLog::Entry entry;
        bool taken;
    };

    std::mutex logMutex;
    std::condition_variable logChanged;
    std::vector<Recorded> recorded;

} // namespace

void ServiceFixture::SetUp()
{
    // Cleared before the start, so take cannot match an event left from an earlier test with the
    // same slot and code.
    EventLog::clear();
    ASSERT_EQ(vsockStart(), VSOCK_OK);
    ASSERT_EQ(vsockGetState(), VSOCK_STATE_RUNNING);
}

void ServiceFixture::TearDown()
{
    EXPECT_EQ(vsockStop(), VSOCK_OK);
    EXPECT_EQ(vsockGetState(), VSOCK_STATE_STOPPED);
}

void EventLog::clear()
{
    std::lock_guard<std::mutex> hold(logMutex);
    recorded.clear();
}

void EventLog::recordEvent(int32_t slot, const VSockEvent* event)
{
    {
        // The inner block drops the lock before the notify, so a woken take does not block on a
        // mutex still held here.
        std::lock_guard<std::mutex> hold(logMutex);
        recorded.push_back({ { slot, event->code, event->value }, false });
    }
    logChanged.notify_all();
}

bool EventLog::take(int32_t slot, int32_t code, int32_t* value, std::chrono::milliseconds patience)
{
    std::unique_lock<std::mutex> hold(logMutex);
    // Fixed once before the loop: wake-ups for other slots or codes do not extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        for (Recorded& each : recorded) {
            if (!each.taken && each.entry.slot == slot && each.entry.code == code) {
                // Marked rather than erased, so entriesOf still reports the event while the next
                // take moves on to a later match.
                each.taken = true;
                *value = each.entry.value;
                return true;
            }
        }
        if (logChanged.wait_until(hold, deadline) == std::cv_status::timeout)
            return false;
    }
}

std::vector<EventLog::Entry> EventLog::entriesOf(int32_t slot)
{
    std::lock_guard<std::mutex> hold(logMutex);
    std::vector<Entry> entries;
    for (const Recorded& each : recorded) {
        if (each.entry.slot == slot)
            entries.push_back(each.entry);
    }
    return entries;
}

VSockAddress loopback(uint16_t port)
{
    VSockAddress address {};
    address.port = port;
    address.host.family = VSOCK_FAMILY_IPV4;
    const uint8_t bytes[4] = { 127, 0, 0, 1 };
    std::memcpy(address.host.address, bytes, 4);
    return address;
}

uint16_t freeLoopbackPort(int type)
{
    const int fd = socket(AF_INET, type, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    // Binding to port 0 makes the kernel pick an unused port, which getsockname reads back. A
    // failure leaves 0 as the result.
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

int connectPlainPeer(uint16_t port)
{
    const int peer = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (peer >= 0 && ::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return peer;
    if (peer >= 0)
        close(peer);
    return -1;
}

VSockOpenOptions recordingOptions()
{
    VSockOpenOptions options {};
    options.flags = VSOCK_OPTION_CALLBACK;
    options.callback = &EventLog::recordEvent;
    return options;
}

int32_t openSlot(int32_t role, const VSockAddress& local)
{
    const VSockOpenParams params { role, local, 0 };
    const VSockOpenOptions options = recordingOptions();
    return vsockOpen(&params, &options);
}

int openDescriptorCount()
{
    DIR* directory = opendir("/proc/self/fd");
    if (directory == nullptr)
        return -1;
    int count = 0;
    // The count includes the entries "." and ".." and the descriptor opendir itself holds, so
    // compare two counts rather than reading one as exact.
    while (readdir(directory) != nullptr)
        ++count;
    closedir(directory);
    return count;
}

} // namespace VsockTest
