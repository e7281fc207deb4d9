/*
 * Checks how selectAdapterAddresses picks one adapter of a made-up host and writes its addresses
 * into a caller's array. The small builders assemble the adapter list, and select runs the choice
 * on it with the vector's size as the capacity. The result is the number of entries written or an
 * error code, so the tests first assert the count and then look at the entries.
 */
#include "vcom/AdapterSelection.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <vector>

namespace {

using VCOM::AdapterAddress;
using VCOM::HostAdapter;

AdapterAddress ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint32_t prefix)
{
    AdapterAddress address;
    address.family = VSOCK_FAMILY_IPV4;
    address.address[0] = a;
    address.address[1] = b;
    address.address[2] = c;
    address.address[3] = d;
    address.prefixLength = prefix;
    return address;
}

AdapterAddress ipv6(uint8_t first, uint8_t second, uint8_t last, uint32_t scope, uint32_t prefix)
{
    AdapterAddress address;
    address.family = VSOCK_FAMILY_IPV6;
    address.address[0] = first;
    address.address[1] = second;
    address.address[15] = last;
    address.scopeId = scope;
    address.prefixLength = prefix;
    return address;
}

HostAdapter adapter(const char* name, HostAdapter::Type type, bool up, std::vector<AdapterAddress> addresses)
{
    HostAdapter made;
    made.name = name;
    made.type = type;
    made.up = up;
    made.addresses = std::move(addresses);
    return made;
}

// A host as the adapter list might see it: the v6 address comes before the v4 one
// on purpose, the tunnel is neither Ethernet nor wireless.
std::vector<HostAdapter> host()
{
    // The order matters: the loopback that is down stands before the one that is up, and tun0
    // stands before eth0, so taking simply the first entry would give wrong answers. Numbered from
    // 1, eth0 is adapter 1 and wlan0 is adapter 2.
    return {
        adapter("lo-down", HostAdapter::Type::Loopback, false, { ipv4(127, 0, 0, 2, 8) }),
        adapter("lo", HostAdapter::Type::Loopback, true, { ipv6(0, 0, 1, 0, 128), ipv4(127, 0, 0, 1, 8) }),
        adapter("tun0", HostAdapter::Type::Other, true, { ipv4(10, 8, 0, 1, 24) }),
        adapter("eth0", HostAdapter::Type::Ethernet, true,
            { ipv6(0xfe, 0x80, 5, 3, 64), ipv4(192, 168, 1, 20, 24), ipv6(0xfd, 0x00, 2, 3, 64) }),
        adapter("wlan0", HostAdapter::Type::Wireless, false, { ipv4(172, 16, 0, 9, 12) }),
    };
}

int32_t select(int32_t index, int32_t family, std::vector<VSockInterfaceAddress>& out)
{
    return VCOM::selectAdapterAddresses(host(), index, family, out.data(), static_cast<uint32_t>(out.size()));
}

TEST(AdapterSelectionTest, NumberedAdaptersAreEthernetOrWireless)
{
    std::vector<VSockInterfaceAddress> out(8);
    ASSERT_EQ(select(1, VSOCK_FAMILY_ANY, out), 3); // eth0
    EXPECT_EQ(out[0].family, VSOCK_FAMILY_IPV4); // IPv4 first
    EXPECT_EQ(out[0].address[0], 192);
    // An IPv4 entry carries a mask in network byte order: prefix 24 becomes 255.255.255.0. An IPv6
    // entry carries the plain prefix length in the same field, here 64.
    EXPECT_EQ(out[0].netmaskOrPrefix, htonl(0xFFFFFF00u));
    EXPECT_EQ(out[1].family, VSOCK_FAMILY_IPV6);
    EXPECT_EQ(out[1].address[0], 0xfe);
    EXPECT_EQ(out[1].scopeId, 3u); // link-local keeps its scope
    EXPECT_EQ(out[1].netmaskOrPrefix, 64u);
    EXPECT_EQ(out[2].address[0], 0xfd);
    // The builder gave this address scope 3 as well, but 0xfd is not link-local, so the scope is
    // dropped.
    EXPECT_EQ(out[2].scopeId, 0u);

    ASSERT_EQ(select(2, VSOCK_FAMILY_IPV4, out), 1); // wlan0, though down
    EXPECT_EQ(out[0].netmaskOrPrefix, htonl(0xFFF00000u));
    // Only two adapters are numbered, so index 3 is an error, unlike an existing adapter with no
    // address of the wanted family, which gives 0 entries.
    EXPECT_EQ(select(3, VSOCK_FAMILY_IPV4, out), VSOCK_E_CLOSED);
    EXPECT_EQ(select(2, VSOCK_FAMILY_IPV6, out), 0); // the adapter exists, without IPv6
}

TEST(AdapterSelectionTest, IndexZeroIsTheLoopbackThatIsUp)
{
    std::vector<VSockInterfaceAddress> out(8);
    ASSERT_EQ(select(0, VSOCK_FAMILY_IPV4, out), 1);
    EXPECT_EQ(out[0].address[3], 1); // 127.0.0.1 of "lo", not the adapter that is down
    EXPECT_EQ(out[0].netmaskOrPrefix, htonl(0xFF000000u));
    ASSERT_EQ(select(0, VSOCK_FAMILY_IPV6, out), 1);
    EXPECT_EQ(out[0].address[15], 1);
    EXPECT_EQ(out[0].netmaskOrPrefix, 128u);

    // Without a loopback adapter, index 0 fails with a code of its own rather than VSOCK_E_CLOSED.
    const std::vector<HostAdapter> noLoopback = { adapter("eth0", HostAdapter::Type::Ethernet, true, {}) };
    EXPECT_EQ(VCOM::selectAdapterAddresses(noLoopback, 0, VSOCK_FAMILY_IPV4, out.data(), 8),
        static_cast<int32_t>(0x80000000u));
}

TEST(AdapterSelectionTest, CapacityCutsTheEntries)
{
    std::vector<VSockInterfaceAddress> out(1);
    // eth0 has three addresses but there is room for one: the result is the number written, not
    // the number found, and IPv4 is sorted to the front before the cut.
    ASSERT_EQ(select(1, VSOCK_FAMILY_ANY, out), 1);
    EXPECT_EQ(out[0].family, VSOCK_FAMILY_IPV4);
}

} // namespace
