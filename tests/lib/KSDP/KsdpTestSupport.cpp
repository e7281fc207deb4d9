/*
 * Gives the discovery tests a world they can steer: a clock behind the OS layer's time hook, a
 * mutex-guarded log of notices, threads that register as observers, and a device on loopback.
 * recordNotice writes the log on whichever thread runs the callback, and notices() hands out a
 * copy, so tests can poll it through waitUntil. announcement() builds the datagrams that
 * TestDevice sends. The device splits its traffic over two sockets, one taking broadcast searches
 * and the other sending and receiving as the device itself.
 */
#include "KsdpTestSupport.h"

#include "KSDP/ksdp_datagram.h"
#include "UdpTestSockets.h"
#include "os/os.h"

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace KsdpTest {
namespace {

    // Not reset between tests, so time carries over from one HookedClock to the next and tests can
    // rely on differences alone. Atomic because a service thread may read it while a test advances
    // it.
    std::atomic<uint32_t> g_now { 1000 };

    int32_t hookedTime(uint32_t* milliseconds)
    {
        *milliseconds = g_now.load();
        return 0;
    }

    std::mutex g_noticeLock;
    std::vector<Notice> g_notices;

    std::string addressText(const VSockHostAddress& address)
    {
        char text[41] = {};
        vsockAddressToText(&address, text, sizeof(text));
        return text;
    }

} // namespace

// The condition is tested before the deadline, so one that already holds returns without sleeping.
// The deadline uses steady_clock, which a HookedClock does not move; a condition that blocks can
// overrun the patience by its own duration.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The destructor sets the hook to null and does not restore an earlier one, so the lifetimes of
// two clocks must not overlap.
HookedClock::HookedClock()
{
    osSetTimeHook(&hookedTime);
}

HookedClock::~HookedClock()
{
    osSetTimeHook(nullptr);
}

void HookedClock::advance(uint32_t milliseconds)
{
    g_now += milliseconds;
}

void clearNotices()
{
    std::lock_guard<std::mutex> hold(g_noticeLock);
    g_notices.clear();
}

// Keeps the address as text instead of the pointer, so the log does not depend on the record after
// the callback returns.
void recordNotice(const KsdpServiceRecord* record, int32_t present)
{
    std::lock_guard<std::mutex> hold(g_noticeLock);
    g_notices.push_back({ addressText(record->interfaceAddress), present });
}

std::vector<Notice> notices()
{
    std::lock_guard<std::mutex> hold(g_noticeLock);
    return g_notices;
}

// finish is guarded by lock and tells the threads to end. The vector of threads is touched by the
// constructing and destroying thread alone.
struct ObserverThreads::Shared {
    std::mutex lock;
    std::condition_variable changed;
    bool finish = false;
    std::vector<std::thread> threads;
};

ObserverThreads::ObserverThreads(int32_t count)
    : m_shared(std::make_shared<Shared>())
{
    for (int32_t index = 0; index < count; ++index) {
        // Waiting for the promise before the next thread starts makes registration strictly
        // sequential, so results()[i] belongs to the i-th attempt and a test can predict which one
        // finds the list full.
        std::promise<int32_t> registered;
        std::future<int32_t> result = registered.get_future();
        std::shared_ptr<Shared> shared = m_shared;
        m_shared->threads.emplace_back([shared, promise = std::move(registered)]() mutable {
            promise.set_value(ksdpSetCallback(&recordNotice));
            std::unique_lock<std::mutex> hold(shared->lock);
            // The thread stays alive as a registered observer until finish is set; the predicate
            // covers spurious wake-ups and a finish that was set before the wait began.
            shared->changed.wait(hold, [&] { return shared->finish; });
        });
        m_results.push_back(result.get());
    }
}

ObserverThreads::~ObserverThreads()
{
    {
        // Setting the flag under the lock keeps a thread from missing the wake-up between testing
        // the predicate and going to sleep.
        std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->finish = true;
    }
    m_shared->changed.notify_all();
    for (std::thread& thread : m_shared->threads)
        thread.join();
}

std::vector<uint8_t> announcement(
    const std::string& type, const char* interfaceAddress, const std::vector<std::string>& texts, uint8_t lowerFlags)
{
    std::vector<uint8_t> payload;
    for (const std::string& text : texts) {
        // One length byte limits a text to 255 bytes. { "TZ8", "" } becomes 03 54 5A 38 00: an
        // empty text still contributes its zero length.
        payload.push_back(static_cast<uint8_t>(text.size()));
        payload.insert(payload.end(), text.begin(), text.end());
    }
    KsdpNetworkDescriptor descriptor {};
    descriptor.role = KSDP_ROLE_DEVICE;
    descriptor.family = 4;
    const uint8_t hardware[6] = { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
    std::memcpy(descriptor.hardwareAddress, hardware, sizeof(hardware));
    vsockTextToAddress(VSOCK_FAMILY_IPV4, interfaceAddress, &descriptor.localAddress);
    descriptor.typeLength = static_cast<uint8_t>(type.size());
    // The descriptor borrows type and payload; both outlive the buildDatagram call below.
    descriptor.type = type.c_str();
    descriptor.payloadLength = static_cast<uint16_t>(payload.size());
    descriptor.payload = payload.data();
    std::vector<uint8_t> datagram(KSDP_MAX_DATAGRAM);
    uint32_t length = 0;
    EXPECT_EQ(KSDP::buildDatagram(descriptor, datagram.data(), static_cast<uint32_t>(datagram.size()), &length), 0);
    datagram.resize(length);
    // Only the low four bits of the argument are merged in, so the upper half of byte 6, as built,
    // survives.
    datagram[6] = static_cast<uint8_t>(datagram[6] | (lowerFlags & 0x0F));
    return datagram;
}

TestDevice::TestDevice(uint16_t port)
    : m_port(port)
    , m_searchSocket(UdpTest::boundSocket("127.255.255.255", port))
    , m_answerSocket(UdpTest::boundSocket("127.0.0.2", 0))
{
}

TestDevice::~TestDevice()
{
    for (const int fd : { m_searchSocket, m_answerSocket }) {
        if (fd >= 0)
            close(fd);
    }
}

namespace {

    // Time-out, poll error, receive error and a zero-length datagram all come back as an empty
    // vector.
    std::vector<uint8_t> nextDatagram(int fd, std::chrono::milliseconds patience)
    {
        pollfd waiting { fd, POLLIN, 0 };
        if (poll(&waiting, 1, static_cast<int>(patience.count())) <= 0)
            return {};
        std::vector<uint8_t> datagram(4096);
        const ssize_t length = recv(fd, datagram.data(), datagram.size(), 0);
        datagram.resize(length > 0 ? static_cast<size_t>(length) : 0);
        return datagram;
    }

} // namespace

std::vector<uint8_t> TestDevice::nextSearch(std::chrono::milliseconds patience)
{
    return nextDatagram(m_searchSocket, patience);
}

std::vector<uint8_t> TestDevice::nextAnswer(std::chrono::milliseconds patience)
{
    return nextDatagram(m_answerSocket, patience);
}

bool TestDevice::send(const std::vector<uint8_t>& datagram) const
{
    return UdpTest::sendOn(m_answerSocket, "127.0.0.1", m_port, datagram);
}

bool TestDevice::sendFrom(const char* sourceAddress, const std::vector<uint8_t>& datagram) const
{
    return UdpTest::sendFrom(sourceAddress, "127.0.0.1", m_port, datagram);
}

// Stores the type pointer without copying the text, so the string must outlive the descriptor.
KsdpNetworkDescriptor listenerDescriptor(uint16_t port, const char* type, const char* local)
{
    KsdpNetworkDescriptor descriptor {};
    descriptor.role = KSDP_ROLE_LISTENER;
    descriptor.family = 4;
    vsockTextToAddress(VSOCK_FAMILY_IPV4, local, &descriptor.localAddress);
    vsockTextToAddress(VSOCK_FAMILY_IPV4, "255.0.0.0", &descriptor.netmask);
    descriptor.port = port;
    descriptor.typeLength = static_cast<uint8_t>(std::strlen(type));
    descriptor.type = type;
    descriptor.searchPeriodMs = 5000;
    return descriptor;
}

bool findRecord(const char* interfaceAddress, KsdpServiceRecord* record)
{
    uint16_t count = 0;
    if (ksdpGetServiceCount(&count) != KSDP_OK)
        return false;
    for (uint16_t index = 0; index < count; ++index) {
        // A record may disappear after the count was read; the failed lookup is then skipped. When
        // the result is false, *record can still hold the last non-matching record.
        if (ksdpGetService(index, record) == KSDP_OK && addressText(record->interfaceAddress) == interfaceAddress)
            return true;
    }
    return false;
}

uint16_t presentCount()
{
    uint16_t count = 0;
    ksdpGetServiceCount(&count);
    return count;
}

} // namespace KsdpTest
