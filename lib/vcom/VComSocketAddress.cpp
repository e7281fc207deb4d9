/*
 * Holds a host address without a port, converts it to and from text and bytes, and joins it with a
 * port for the service. Reading and writing text is left to the service's functions, whose errors
 * all become kFailed here.
 */
#include "vcom/VComSocketAddress.h"

#include <cstring>

namespace VCOM {

VComSocketAddress::VComSocketAddress()
    : m_host {}
{
}

VComSocketAddress::VComSocketAddress(const VSockAddress& address)
    : m_host(address.host)
{
}

int32_t VComSocketAddress::toText(char* text, uint32_t size) const
{
    return vsockAddressToText(&m_host, text, size) == VSOCK_OK ? 0 : kFailed;
}

int32_t VComSocketAddress::getAddressBytes(uint8_t* bytes, uint32_t size) const
{
    if (bytes == nullptr)
        return kFailed;
    // Cleared before the checks, so a failure leaves zeros and not old bytes.
    std::memset(bytes, 0, size);
    uint32_t length = 0;
    if (m_host.family == VSOCK_FAMILY_IPV4)
        length = 4;
    else if (m_host.family == VSOCK_FAMILY_IPV6)
        length = 16;
    if (length == 0 || size < length)
        return kFailed;
    std::memcpy(bytes, m_host.address, length);
    return 0;
}

void VComSocketAddress::clear()
{
    m_host = VSockHostAddress {};
}

int32_t VComSocketAddress::setAddress(int32_t family, const char* text)
{
    // Read into a local, so a failed read cannot touch m_host.
    VSockHostAddress parsed {};
    if (vsockTextToAddress(family, text, &parsed) != VSOCK_OK)
        return kFailed;
    m_host = parsed;
    return 0;
}

VSockAddress VComSocketAddress::withPort(uint16_t port) const
{
    VSockAddress address {};
    address.port = port;
    address.host = m_host;
    return address;
}

} // namespace VCOM
