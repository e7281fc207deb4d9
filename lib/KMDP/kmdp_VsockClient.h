#pragma once
// The meter client's UDP transport over the socket service.

#include "KMDP/IComInterfaceClient.h"
#include "vcom/vsock.h"

#include <cstdint>
#include <vector>

namespace KMDP {

// Where the transport finds the local interfaces' addresses (vsockGetInterfaces).
using AdapterSource = int32_t (*)(int32_t adapterIndex, int32_t family, VSockInterfaceAddress* addresses, uint32_t capacity);

class KMDPVsockClient : public IComInterfaceClient {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // A meter datagram is at most this long; longer ones are taken off and dropped.
    static constexpr uint32_t kMaximumDatagram = 1400;

    explicit KMDPVsockClient(AdapterSource adapters = &vsockGetInterfaces);
    ~KMDPVsockClient() override;
    KMDPVsockClient(const KMDPVsockClient&) = delete;
    KMDPVsockClient& operator=(const KMDPVsockClient&) = delete;

    int32_t open(IClientMeterDataAccessor* accessor, IKMDPClientCallback* callback, KMDPClient* client,
        const char* localAddress, const char* groupAddress, uint16_t port) override;
    int32_t close() override;
    int32_t receive(uint8_t* buffer, uint32_t size, uint32_t* count, const uint8_t* consoleAddress,
        const char* productTag) override;

    // The adapter whose address is the local address and on which the group was joined; -1 none.
    int32_t joinedInterface() const { return m_joinedInterface; }

private:
    static void onSocketEvent(int32_t slot, const VSockEvent* event);
    int32_t findInterface(const VSockHostAddress& local) const;
    int32_t dropDatagram(uint32_t* count);

    AdapterSource m_adapters;
    IClientMeterDataAccessor* m_accessor = nullptr;
    IKMDPClientCallback* m_callback = nullptr;
    KMDPClient* m_client = nullptr;
    VSockAddress m_group {};
    VSockHostAddress m_joinedVia {}; // the local address whose interface carries the group
    int32_t m_joinedInterface = -1;
    int32_t m_slot = -1;
    std::vector<uint8_t> m_dropBuffer; // takes datagrams too long for the client's buffer off the socket
};

} // namespace KMDP
