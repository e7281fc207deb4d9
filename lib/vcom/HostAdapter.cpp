/*
 * Builds the adapter list from getifaddrs, which gives an entry for each address rather than for
 * each adapter. readHostAdapters walks that list once, and adapterNamed merges entries of one name
 * into one HostAdapter: a link-layer entry supplies the type, IPv4 and IPv6 entries add addresses.
 * Adapters stand in the order in which their names first appear.
 */
#include "vcom/HostAdapter.h"

#include "vcom/vsock.h"

#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>

namespace VCOM {
namespace {

    constexpr int32_t kUnreadable = static_cast<int32_t>(0x80000000u);

    uint32_t prefixLengthOf(const uint8_t* mask, uint32_t bytes)
    {
        uint32_t length = 0;
        for (uint32_t i = 0; i < bytes; ++i) {
            for (uint8_t bit = 0x80; bit != 0; bit >>= 1) {
                if ((mask[i] & bit) == 0)
                    return length;
                ++length;
            }
        }
        return length;
    }

    HostAdapter::Type typeOf(unsigned short hardwareType)
    {
        switch (hardwareType) {
        case ARPHRD_ETHER:
            return HostAdapter::Type::Ethernet;
        case ARPHRD_IEEE80211:
        case ARPHRD_IEEE80211_PRISM:
        case ARPHRD_IEEE80211_RADIOTAP:
            return HostAdapter::Type::Wireless;
        case ARPHRD_LOOPBACK:
            return HostAdapter::Type::Loopback;
        default:
            return HostAdapter::Type::Other;
        }
    }

    // Finds the adapter or appends a new one. The reference points into the vector, so it holds
    // only until the next append.
    HostAdapter& adapterNamed(std::vector<HostAdapter>& adapters, const char* name)
    {
        for (HostAdapter& adapter : adapters) {
            if (adapter.name == name)
                return adapter;
        }
        adapters.emplace_back();
        adapters.back().name = name;
        return adapters.back();
    }

    bool readAddress(const ifaddrs& entry, AdapterAddress* address)
    {
        const int family = entry.ifa_addr->sa_family;
        if (family == AF_INET) {
            const auto* ip = reinterpret_cast<const sockaddr_in*>(entry.ifa_addr);
            const auto* mask = reinterpret_cast<const sockaddr_in*>(entry.ifa_netmask);
            address->family = VSOCK_FAMILY_IPV4;
            // Stays in network byte order; an IPv4 address fills the first 4 bytes and leaves the
            // other 12 zero.
            std::memcpy(address->address, &ip->sin_addr, 4);
            // Without a netmask the prefix length keeps its initial 0.
            if (mask != nullptr)
                address->prefixLength = prefixLengthOf(reinterpret_cast<const uint8_t*>(&mask->sin_addr), 4);
            return true;
        }
        if (family == AF_INET6) {
            const auto* ip = reinterpret_cast<const sockaddr_in6*>(entry.ifa_addr);
            const auto* mask = reinterpret_cast<const sockaddr_in6*>(entry.ifa_netmask);
            address->family = VSOCK_FAMILY_IPV6;
            std::memcpy(address->address, &ip->sin6_addr, 16);
            address->scopeId = ip->sin6_scope_id;
            if (mask != nullptr)
                address->prefixLength = prefixLengthOf(reinterpret_cast<const uint8_t*>(&mask->sin6_addr), 16);
            return true;
        }
        return false;
    }

} // namespace

int32_t readHostAdapters(std::vector<HostAdapter>* adapters)
{
    ifaddrs* list = nullptr;
    if (adapters == nullptr || getifaddrs(&list) != 0)
        return kUnreadable;
    adapters->clear();
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface can be listed without an address, and the family is read through that
        // pointer below.
        if (entry->ifa_name == nullptr || entry->ifa_addr == nullptr)
            continue;
        HostAdapter& adapter = adapterNamed(*adapters, entry->ifa_name);
        adapter.up = (entry->ifa_flags & IFF_UP) != 0;
        if (entry->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            adapter.type = typeOf(link->sll_hatype);
        } else {
            AdapterAddress address;
            if (readAddress(*entry, &address))
                adapter.addresses.push_back(address);
        }
        // Comes after the link-layer type is set, so the loopback flag wins over whatever typeOf
        // answered.
        if ((entry->ifa_flags & IFF_LOOPBACK) != 0)
            adapter.type = HostAdapter::Type::Loopback;
    }
    // Names and addresses were copied out, so nothing in the result points into the freed list.
    freeifaddrs(list);
    return 0;
}

} // namespace VCOM
