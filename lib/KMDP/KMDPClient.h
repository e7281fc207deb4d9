#pragma once
// Receives the connected console's level meters and hands their blocks to a
// meter accessor.

#include "KMDP/kmdp_VsockClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KMDP {

class IClientMeterDataAccessor;
class IComInterfaceClient;
class IKMDPClientCallback;

class KMDPClient {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t kTransportUdp = 0;
    static constexpr uint32_t kBufferSize = KMDPVsockClient::kMaximumDatagram;

    explicit KMDPClient(AdapterSource adapters = &vsockGetInterfaces);
    virtual ~KMDPClient();
    KMDPClient(const KMDPClient&) = delete;
    KMDPClient& operator=(const KMDPClient&) = delete;

    // consoleAddress: the console's IPv4 address in network order and 4 zero bytes.
    int32_t open(IClientMeterDataAccessor* accessor, IKMDPClientCallback* callback, const char* localAddress,
        const uint8_t* consoleAddress, const char* productTag, const char* groupAddress, uint16_t port,
        int32_t transportKind);
    int32_t close();
    // Reads the waiting datagrams until none waits or one fails.
    int32_t receive();

    bool isOpen() const { return m_open; }
    // The transport, while there is one.
    IComInterfaceClient* transport() const { return m_transport.get(); }

private:
    bool m_open = false;
    AdapterSource m_adapters;
    std::unique_ptr<IComInterfaceClient> m_transport;
    uint8_t m_consoleAddress[8] = {};
    std::string m_productTag;
    std::vector<uint8_t> m_buffer;
};

} // namespace KMDP
