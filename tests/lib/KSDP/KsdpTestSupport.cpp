#include "KsdpTestSupport.h"

#include "KSDP/ksdp_datagram.h"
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

    std::atomic<uint32_t> g_now { 1000 };

    int32_t hookedTime(uint32_t* milliseconds)
    {
        *milliseconds = g_now.load();
        return 0;
    }

    std::mutex g_noticeLock;
    std::vector<Notice> g_notices;

    sockaddr_in socketAddress(const char* text, uint16_t port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        inet_pton(AF_INET, text, &address.sin_addr);
        return address;
    }

    int boundSocket(const char* text, uint16_t port)
    {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = socketAddress(text, port);
        if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    bool sendOn(int fd, uint16_t port, const std::vector<uint8_t>& datagram)
    {
        const sockaddr_in listener = socketAddress("127.0.0.1", port);
        return fd >= 0
            && sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&listener),
                   sizeof(listener))
            == static_cast<ssize_t>(datagram.size());
    }

    std::string addressText(const VSockHostAddress& address)
    {
        char text[41] = {};
        vsockAddressToText(&address, text, sizeof(text));
        return text;
    }

} // namespace

uint16_t freeUdpPort()
{
    const int fd = boundSocket("127.0.0.1", 0);
    sockaddr_in address {};
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    if (fd >= 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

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
        std::promise<int32_t> registered;
        std::future<int32_t> result = registered.get_future();
        std::shared_ptr<Shared> shared = m_shared;
        m_shared->threads.emplace_back([shared, promise = std::move(registered)]() mutable {
            promise.set_value(ksdpSetCallback(&recordNotice));
            std::unique_lock<std::mutex> hold(shared->lock);
            shared->changed.wait(hold, [&] { return shared->finish; });
        });
        m_results.push_back(result.get());
    }
}

ObserverThreads::~ObserverThreads()
{
    {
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
    descriptor.type = type.c_str();
    descriptor.payloadLength = static_cast<uint16_t>(payload.size());
    descriptor.payload = payload.data();
    std::vector<uint8_t> datagram(KSDP_MAX_DATAGRAM);
    uint32_t length = 0;
    EXPECT_EQ(KSDP::buildDatagram(descriptor, datagram.data(), static_cast<uint32_t>(datagram.size()), &length), 0);
    datagram.resize(length);
    datagram[6] = static_cast<uint8_t>(datagram[6] | (lowerFlags & 0x0F));
    return datagram;
}

TestDevice::TestDevice(uint16_t port)
    : m_port(port)
    , m_searchSocket(boundSocket("127.255.255.255", port))
    , m_answerSocket(boundSocket("127.0.0.2", 0))
{
}

TestDevice::~TestDevice()
{
    if (m_searchSocket >= 0)
        close(m_searchSocket);
    if (m_answerSocket >= 0)
        close(m_answerSocket);
}

std::vector<uint8_t> TestDevice::nextSearch(std::chrono::milliseconds patience)
{
    pollfd waiting { m_searchSocket, POLLIN, 0 };
    if (poll(&waiting, 1, static_cast<int>(patience.count())) <= 0)
        return {};
    std::vector<uint8_t> datagram(4096);
    const ssize_t length = recv(m_searchSocket, datagram.data(), datagram.size(), 0);
    datagram.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return datagram;
}

bool TestDevice::send(const std::vector<uint8_t>& datagram) const
{
    return sendOn(m_answerSocket, m_port, datagram);
}

bool TestDevice::sendFrom(const char* sourceAddress, const std::vector<uint8_t>& datagram) const
{
    const int fd = boundSocket(sourceAddress, 0);
    const bool sent = sendOn(fd, m_port, datagram);
    if (fd >= 0)
        close(fd);
    return sent;
}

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
