/*
 * Keeps one meter transport and drains it on request. open stores copies of the console address
 * and product tag, then creates the UDP transport. When its callback signals waiting data, receive
 * passes that stored identity and one shared buffer to the transport until nothing waits.
 */
#include "KMDP/KMDPClient.h"

#include "KMDP/IComInterfaceClient.h"

#include <cstring>
#include <new>

namespace KMDP {

KMDPClient::KMDPClient(AdapterSource adapters)
    : m_adapters(adapters)
    , m_buffer(kBufferSize)
{
}

KMDPClient::~KMDPClient()
{
    if (m_transport != nullptr)
        m_transport->close();
}

int32_t KMDPClient::open(IClientMeterDataAccessor* accessor, IKMDPClientCallback* callback, const char* localAddress,
    const uint8_t* consoleAddress, const char* productTag, const char* groupAddress, uint16_t port,
    int32_t transportKind)
{
    if (localAddress == nullptr || productTag == nullptr || consoleAddress == nullptr)
        return kFailed;
    if (m_transport != nullptr)
        m_transport->close();
    std::memcpy(m_consoleAddress, consoleAddress, sizeof(m_consoleAddress));
    m_productTag = productTag;
    m_transport.reset();
    // Set before the transport is chosen, so close returns 0 rather than kFailed even after an
    // open that failed below.
    m_open = true;
    if (transportKind != kTransportUdp)
        return kFailed;
    m_transport.reset(new (std::nothrow) KMDPVsockClient(m_adapters));
    if (m_transport == nullptr)
        return kFailed;
    return m_transport->open(accessor, callback, this, localAddress, groupAddress, port);
}

int32_t KMDPClient::close()
{
    if (!m_open)
        return kFailed;
    if (m_transport == nullptr)
        return 0;
    // A transport that fails to close is kept, so close can be tried again.
    const int32_t result = m_transport->close();
    if (result != 0)
        return result;
    m_transport.reset();
    return 0;
}

int32_t KMDPClient::receive()
{
    // A datagram from a foreign sender gives result 0 with a nonzero count, so the loop goes on to
    // the next one.
    while (m_transport != nullptr) {
        uint32_t count = 0;
        const int32_t result = m_transport->receive(
            m_buffer.data(), static_cast<uint32_t>(m_buffer.size()), &count, m_consoleAddress, m_productTag.c_str());
        if (result != 0)
            return result; // the rest waits for the next wake-up
        if (count == 0)
            return 0;
    }
    return 0;
}

} // namespace KMDP
