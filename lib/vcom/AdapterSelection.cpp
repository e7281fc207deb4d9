/*
 * Turns an adapter index and an address family into a list of socket interface addresses.
 * findAdapter picks one adapter, then writeAddresses runs over it twice, once for each family, and
 * the count from the first pass is where the second goes on writing. Failures are told apart by
 * the kind of adapter that was asked for. Nothing is kept between calls.
 */
#include "vcom/AdapterSelection.h"

#include "vcom/vsock.h"

#include <arpa/inet.h>
#include <cstring>

namespace VCOM {
namespace {

    // The top bit makes this negative as an int32_t, so it cannot be mistaken for a number of
    // addresses.
    constexpr int32_t kNoLoopback = static_cast<int32_t>(0x80000000u);

    bool matchesFamily(const AdapterAddress& address, int32_t family)
    {
        return family == VSOCK_FAMILY_ANY || address.family == family;
    }

    bool hasAddressOf(const HostAdapter& adapter, int32_t family)
    {
        for (const AdapterAddress& address : adapter.addresses) {
            if (matchesFamily(address, family))
                return true;
        }
        return false;
    }

    // Link-local is fe80::/10: the mask 0xC0 keeps the top two bits of the second byte, so FE80 to
    // FEBF match.
    bool isLinkLocal(const AdapterAddress& address)
    {
        return address.family == VSOCK_FAMILY_IPV6 && address.address[0] == 0xFE && (address.address[1] & 0xC0) == 0x80;
    }

    // Prefix 0 has its own branch because shifting a 32-bit value by 32 is undefined; lengths
    // above 32 count as 32. Prefix 24 shifts by 8 and gives 0xFFFFFF00, stored in network byte
    // order as 255.255.255.0.
    uint32_t netmaskOf(uint32_t prefixLength)
    {
        const uint32_t mask = prefixLength == 0 ? 0 : 0xFFFFFFFFu << (32 - (prefixLength > 32 ? 32 : prefixLength));
        return htonl(mask);
    }

    const HostAdapter* findAdapter(const std::vector<HostAdapter>& adapters, int32_t adapterIndex, int32_t family)
    {
        int32_t seen = 0;
        for (const HostAdapter& adapter : adapters) {
            if (adapterIndex == 0) {
                if (adapter.type == HostAdapter::Type::Loopback && adapter.up && hasAddressOf(adapter, family))
                    return &adapter;
            } else if (adapter.type == HostAdapter::Type::Ethernet || adapter.type == HostAdapter::Type::Wireless) {
                // Adapters that are down or lack the family still count, so the numbering does not
                // depend on either; the final answer can then be 0 addresses.
                if (++seen == adapterIndex)
                    return &adapter;
            }
        }
        return nullptr;
    }

    uint32_t writeAddresses(const HostAdapter& adapter, int32_t family, int32_t pass, VSockInterfaceAddress* addresses,
        uint32_t capacity, uint32_t written)
    {
        for (const AdapterAddress& address : adapter.addresses) {
            if (written == capacity)
                break;
            // pass sets the output order and family is the caller's filter; with family 4 the IPv6
            // pass writes nothing.
            if (address.family != pass || !matchesFamily(address, family))
                continue;
            VSockInterfaceAddress& entry = addresses[written++];
            entry.family = address.family;
            std::memcpy(entry.address, address.address, sizeof(entry.address));
            entry.scopeId = isLinkLocal(address) ? address.scopeId : 0;
            entry.netmaskOrPrefix
                = address.family == VSOCK_FAMILY_IPV4 ? netmaskOf(address.prefixLength) : address.prefixLength;
        }
        return written;
    }

} // namespace

int32_t selectAdapterAddresses(const std::vector<HostAdapter>& adapters, int32_t adapterIndex, int32_t family,
    VSockInterfaceAddress* addresses, uint32_t capacity)
{
    const HostAdapter* adapter = findAdapter(adapters, adapterIndex, family);
    if (adapter == nullptr)
        return adapterIndex == 0 ? kNoLoopback : VSOCK_E_CLOSED;
    uint32_t written = writeAddresses(*adapter, family, VSOCK_FAMILY_IPV4, addresses, capacity, 0);
    written = writeAddresses(*adapter, family, VSOCK_FAMILY_IPV6, addresses, capacity, written);
    return static_cast<int32_t>(written);
}

} // namespace VCOM
