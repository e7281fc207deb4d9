#pragma once
// Helpers of the discovery tests: a hooked clock, bounded waits, observer
// threads and a small device on the loopback network.
//
// Linux gives a socket bound to a unicast address no directed broadcast, and a
// socket on 0.0.0.0 would need address reuse to share the listener's port; the
// device therefore takes the searches on the subnet's broadcast address
// 127.255.255.255 and answers from 127.0.0.2.

#include "KSDP/ksdp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KsdpTest {

constexpr std::chrono::milliseconds kPatience { 30000 };
constexpr const char* kType = "_kpax-tz";

// True once the condition holds; false when patience ran out first.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience = kPatience);

// The OS layer's clock, moved by the test while it lives.
class HookedClock {
public:
    HookedClock();
    ~HookedClock();
    void advance(uint32_t milliseconds);
};

// Every notice an observer callback got, in order.
struct Notice {
    std::string interfaceAddress; // the record's interface address as text
    int32_t present;
};
void clearNotices();
void recordNotice(const KsdpServiceRecord* record, int32_t present);
std::vector<Notice> notices();

// Registers observers from threads that live until it is destroyed.
class ObserverThreads {
public:
    explicit ObserverThreads(int32_t count);
    ~ObserverThreads();
    // The result of each thread's ksdpSetCallback.
    const std::vector<int32_t>& results() const { return m_results; }

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::vector<int32_t> m_results;
};

// A datagram a device of the type sends, with its interface address and
// payload texts (each a length byte and its bytes).
std::vector<uint8_t> announcement(const std::string& type, const char* interfaceAddress,
    const std::vector<std::string>& texts, uint8_t lowerFlags = 0);

class TestDevice {
public:
    explicit TestDevice(uint16_t port);
    ~TestDevice();
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    bool isReady() const { return m_searchSocket >= 0 && m_answerSocket >= 0; }
    // The next datagram sent to the subnet's broadcast address; empty on time-out.
    std::vector<uint8_t> nextSearch(std::chrono::milliseconds patience = kPatience);
    // The next datagram that reached the device's own socket; empty on time-out.
    std::vector<uint8_t> nextAnswer(std::chrono::milliseconds patience = kPatience);
    // Sends to the listener (127.0.0.1 and the port) from the device's socket on 127.0.0.2.
    bool send(const std::vector<uint8_t>& datagram) const;
    // Sends from a fresh socket bound to the given local address.
    bool sendFrom(const char* sourceAddress, const std::vector<uint8_t>& datagram) const;

private:
    uint16_t m_port;
    int m_searchSocket = -1;
    int m_answerSocket = -1; // one sender port: its answers refresh one record
};

// Builds a listener descriptor on 127.0.0.1/8 with the given type and port.
KsdpNetworkDescriptor listenerDescriptor(uint16_t port, const char* type = kType, const char* local = "127.0.0.1");

// The record of that interface address among the present ones; false when absent.
bool findRecord(const char* interfaceAddress, KsdpServiceRecord* record);
uint16_t presentCount();

} // namespace KsdpTest
