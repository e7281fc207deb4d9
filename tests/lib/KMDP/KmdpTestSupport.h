#pragma once
// Helpers of the meter tests: datagrams, a recording accessor and callback.

#include "KMDP/IClientMeterDataAccessor.h"
#include "KMDP/IKMDPClientCallback.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace KmdpTest {

using Bytes = std::vector<uint8_t>;

// The datagram header: magic, console IPv4 address and 4 zero bytes, the tag padded to 4, 4 free bytes.
Bytes header(const uint8_t* consoleIPv4, const std::string& tag = "TZ8");
// One block; with an extension its length field (x, the field included) is written first.
Bytes block(uint8_t control, uint16_t count, uint32_t elementBytes, uint32_t extensionLength = 0);
Bytes join(std::initializer_list<Bytes> parts);

struct Received {
    uint8_t type;
    uint8_t meterPoint;
    uint16_t firstElement;
    uint16_t elementCount;
    uint16_t extensionLength;
    uint32_t length;
};

class RecordingAccessor : public KMDP::IClientMeterDataAccessor {
public:
    int32_t putMeterBlock(const KMDP::KMDPBlockHeader* header, const uint8_t* elements, uint32_t length) override;
    std::vector<Received> blocks();

private:
    std::mutex m_lock;
    std::vector<Received> m_blocks;
};

class CountingCallback : public KMDP::IKMDPClientCallback {
public:
    void onMeterDataArrived(KMDP::KMDPClient*) override { ++arrivals; }
    std::atomic<int> arrivals { 0 };
};

} // namespace KmdpTest
