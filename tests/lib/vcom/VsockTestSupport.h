#pragma once
// Helpers of the socket tests: the OS layer for the whole test program, the
// running service per test, recorded service events, loopback addresses.
// Every wait is bounded.

#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace VsockTest {

// How long a test waits for something that takes a few milliseconds.
constexpr std::chrono::milliseconds kPatience { 30000 };

// Starts the service for each test and stops it afterwards.
class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Every event the service delivered to recordEvent, in order.
class EventLog {
public:
    struct Entry {
        int32_t slot;
        int32_t code;
        int32_t value;
    };

    static void clear();
    // The callback to give vsockOpen.
    static void recordEvent(int32_t slot, const VSockEvent* event);
    // Waits for an event of the slot and code that was not taken yet and takes
    // it; false on time-out.
    static bool take(int32_t slot, int32_t code, int32_t* value, std::chrono::milliseconds patience = kPatience);
    static std::vector<Entry> entriesOf(int32_t slot);
};

VSockAddress loopback(uint16_t port);
// A port of 127.0.0.1 that nothing listens on right now.
uint16_t freeLoopbackPort(int type);
// A plain socket of the test connected to 127.0.0.1:port, or -1.
int connectPlainPeer(uint16_t port);
VSockOpenOptions recordingOptions();
int32_t openSlot(int32_t role, const VSockAddress& local);
// Descriptors open in this process (/proc/self/fd).
int openDescriptorCount();

} // namespace VsockTest
