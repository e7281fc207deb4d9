/*
 * Checks how NetworkInterfaces lists interfaces and answers for their addresses and hardware
 * addresses. The fixture supplies three replaceable inputs: FakeQuery for the host's interfaces,
 * fakeAdapters for the socket service, and a function giving the application type. That type
 * selects the path of an address query: with 0 the name's position among the usable interfaces
 * picks a numbered adapter, with 3 the named interface itself answers. The last two tests run the
 * free functions on the real host.
 */
#include "ossupport/NetworkInterfaces.h"
#include "ossupport/HostInterface.h"
#include "ossupport/IPv4Address.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

using OSSUPPORT::HostAddressEntry;
using OSSUPPORT::HostInterface;
using OSSUPPORT::IPv4Address;
using OSSUPPORT::NetworkInterfaces;

constexpr int32_t kFailed = NetworkInterfaces::kFailed;

// Addresses are given in host order: 0xC0A80114 is 192.168.1.20.
HostAddressEntry ipv4Entry(uint32_t ip, uint32_t netmask)
{
    HostAddressEntry entry;
    entry.ipIsIPv4 = true;
    entry.ip = ip;
    entry.netmaskIsIPv4 = true;
    entry.netmask = netmask;
    return entry;
}

// Leaves the IPv4 flags at their defaults, so the rules must pass over this entry when they look
// for an IPv4 address.
HostAddressEntry ipv6Entry()
{
    return HostAddressEntry {};
}

// An interface that passes the list's conditions if its entries include an IPv4 one. Tests switch
// off one property at a time through changed().
HostInterface usable(const char* name, std::vector<HostAddressEntry> entries)
{
    HostInterface interface;
    interface.name = name;
    interface.humanReadableName = std::string("Adapter ") + name;
    interface.hardwareAddress = "02:FC:00:00:0A:01";
    interface.up = true;
    interface.running = true;
    interface.canMulticast = true;
    interface.entries = std::move(entries);
    return interface;
}

// Works on its own copy and returns it, so that a variation can be written inline in an
// initializer list.
template <typename Change> HostInterface changed(HostInterface interface, Change change)
{
    change(interface);
    return interface;
}

// A host whose interfaces the tests choose.
class FakeQuery : public OSSUPPORT::INetworkInterfaceQuery {
public:
    std::vector<HostInterface> interfaces;

    std::vector<HostInterface> allInterfaces() const override { return interfaces; }
    bool interfaceFromName(const std::string& name, HostInterface* found) const override
    {
        // Compares names exactly and takes the first match; found is written only when there is
        // one.
        for (const HostInterface& interface : interfaces) {
            if (interface.name == name) {
                *found = interface;
                return true;
            }
        }
        return false;
    }
};

// The socket service's numbered adapters: adapter n has 10.0.n.2/24.
int32_t lastAdapterAsked = -1;
int32_t fakeAdapters(int32_t adapterIndex, int32_t family, VSockInterfaceAddress* addresses, uint32_t capacity)
{
    lastAdapterAsked = adapterIndex;
    // Accepts just the request the rules should make: IPv4, room for one address, adapters counted
    // from 1.
    if (family != VSOCK_FAMILY_IPV4 || capacity != 1 || adapterIndex < 1)
        return VSOCK_E_ARGUMENT;
    *addresses = VSockInterfaceAddress {};
    addresses->family = VSOCK_FAMILY_IPV4;
    const uint8_t bytes[4] = { 10, 0, static_cast<uint8_t>(adapterIndex), 2 };
    std::memcpy(addresses->address, bytes, 4);
    addresses->netmaskOrPrefix = htonl(0xFFFFFF00u);
    // The result is the number of addresses written.
    return 1;
}

int32_t noApplicationType()
{
    return 0;
}

int32_t editorApplication()
{
    return 3;
}

class NetworkInterfacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only eth0, wlan0 and eth2 are usable, in that order. The others each fail one condition:
        // lo is a loopback, down0 is not up, idle0 is not running, p2p0 cannot multicast, and
        // v6only has no IPv4 entry. In eth0 an IPv6 entry comes first and two IPv4 entries follow,
        // so the choice of entry can be seen.
        m_query.interfaces = {
            changed(usable("lo", { ipv4Entry(0x7F000001u, 0xFF000000u) }), [](HostInterface& i) { i.loopback = true; }),
            usable("eth0", { ipv6Entry(), ipv4Entry(0xC0A80114u, 0xFFFFFF00u), ipv4Entry(0xC0A80115u, 0xFFFF0000u) }),
            changed(usable("down0", { ipv4Entry(0x0A000001u, 0xFF000000u) }), [](HostInterface& i) { i.up = false; }),
            changed(
                usable("idle0", { ipv4Entry(0x0A000002u, 0xFF000000u) }), [](HostInterface& i) { i.running = false; }),
            changed(usable("p2p0", { ipv4Entry(0x0A000003u, 0xFF000000u) }),
                [](HostInterface& i) { i.canMulticast = false; }),
            usable("v6only", { ipv6Entry() }),
            usable("wlan0", { ipv4Entry(0xAC100009u, 0xFFF00000u) }),
            usable("eth2", { ipv4Entry(0x0A0A0A0Au, 0xFF000000u) }),
        };
        // The variable is global and would otherwise carry the adapter number over from an earlier
        // test.
        lastAdapterAsked = -1;
    }

    NetworkInterfaces rules(OSSUPPORT::ApplicationTypeProvider applicationType) const
    {
        return NetworkInterfaces(m_query, &fakeAdapters, applicationType);
    }

    FakeQuery m_query;
};

TEST_F(NetworkInterfacesTest, ListHoldsUsableInterfacesInOrder)
{
    std::vector<OSSUPPORT::InterfaceName> list = { { "kept", "Kept" } };
    ASSERT_EQ(rules(&noApplicationType).getInterfaceList(&list), 0);
    ASSERT_EQ(list.size(), 4u); // appended
    EXPECT_EQ(list[0].systemName, "kept");
    EXPECT_EQ(list[1].systemName, "eth0");
    EXPECT_EQ(list[1].humanReadableName, "Adapter eth0");
    EXPECT_EQ(list[2].systemName, "wlan0");
    EXPECT_EQ(list[3].systemName, "eth2");
    EXPECT_EQ(rules(&noApplicationType).getInterfaceList(nullptr), kFailed);
}

TEST_F(NetworkInterfacesTest, WithoutApplicationTypeThePositionPicksTheAdapter)
{
    struct Row {
        const char* name;
        int32_t result;
        int32_t adapter; // asked of the socket service, -1 none
        uint32_t address;
    };
    // Position counts among usable interfaces only: eth0 is adapter 1 and wlan0 adapter 2,
    // although other interfaces lie between them. The third one, eth2, is refused before the
    // socket service is asked.
    const Row rows[] = {
        { "eth0", 0, 1, 0x0A000102u },
        { "wlan0", 0, 2, 0x0A000202u },
        { "eth2", kFailed, -1, 0 }, // third usable interface
        { "down0", kFailed, -1, 0 },
        { "ETH0", kFailed, -1, 0 }, // names compare exactly
        { "missing", kFailed, -1, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        lastAdapterAsked = -1;
        // All outputs start with values other than 0, so the zeros expected in refused rows show
        // that they were cleared.
        uint8_t status = 9;
        IPv4Address address(1), netmask(1), gateway(1);
        EXPECT_EQ(
            rules(&noApplicationType).getInterfaceAddress(row.name, &status, &address, &netmask, &gateway), row.result);
        EXPECT_EQ(lastAdapterAsked, row.adapter);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(address.value(), row.address);
        EXPECT_EQ(netmask.value(), row.result == 0 ? 0xFFFFFF00u : 0u);
        EXPECT_EQ(gateway.value(), 0u);
    }
}

TEST_F(NetworkInterfacesTest, WithApplicationTypeTheNamedInterfaceAnswers)
{
    uint8_t status = 9;
    IPv4Address address(1), netmask(1), gateway(1);
    ASSERT_EQ(rules(&editorApplication).getInterfaceAddress("eth0", &status, &address, &netmask, &gateway), 0);
    EXPECT_EQ(address.value(), 0xC0A80114u); // the first IPv4 entry
    EXPECT_EQ(netmask.value(), 0xFFFFFF00u);
    EXPECT_EQ(gateway.value(), 0u);
    // The socket service was not asked on this path.
    EXPECT_EQ(lastAdapterAsked, -1);

    // Any interface of that name, usable or not.
    ASSERT_EQ(rules(&editorApplication).getInterfaceAddress("down0", &status, &address, &netmask, &gateway), 0);
    EXPECT_EQ(address.value(), 0x0A000001u);

    address.setValue(1);
    netmask.setValue(1);
    // An unknown name succeeds here with zero addresses, whereas the path without an application
    // type refuses it.
    ASSERT_EQ(rules(&editorApplication).getInterfaceAddress("missing", &status, &address, &netmask, &gateway), 0);
    EXPECT_EQ(address.value(), 0u);
    EXPECT_EQ(netmask.value(), 0u);

    address.setValue(1);
    EXPECT_EQ(rules(&editorApplication).getInterfaceAddress(nullptr, &status, &address, nullptr, nullptr), kFailed);
    EXPECT_EQ(address.value(), 0u); // cleared before the refusal
}

TEST_F(NetworkInterfacesTest, MacAddressBytes)
{
    uint8_t bytes[8];
    std::memset(bytes, 0xEE, sizeof(bytes));
    ASSERT_EQ(rules(&noApplicationType).getInterfaceMacAddress("eth0", bytes, 8), 0);
    // The address has six bytes; the rest of the eight-byte buffer is filled with 0.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t> { 0x02, 0xFC, 0, 0, 0x0A, 0x01, 0, 0 }));

    // Each part between colons gives one byte: "1" is 0x01, "zz" and the empty part are 0, "ab" is
    // 0xAB. With size 5 the fifth byte is padded with 0, and the sixth keeps 0xEE because it lies
    // beyond the given size.
    m_query.interfaces[1].hardwareAddress = "1:zz::ab";
    std::memset(bytes, 0xEE, sizeof(bytes));
    ASSERT_EQ(rules(&noApplicationType).getInterfaceMacAddress("eth0", bytes, 5), 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t> { 0x01, 0, 0, 0xAB, 0, 0xEE }));

    EXPECT_EQ(rules(&noApplicationType).getInterfaceMacAddress("missing", bytes, 6), kFailed);
    EXPECT_EQ(rules(&noApplicationType).getInterfaceMacAddress(nullptr, bytes, 6), kFailed);
    EXPECT_EQ(rules(&noApplicationType).getInterfaceMacAddress("eth0", nullptr, 6), kFailed);
    EXPECT_EQ(rules(&noApplicationType).getInterfaceMacAddress("eth0", bytes, 0), kFailed);
}

TEST(HostNetworkInterfacesTest, TheHostQueryLeavesOutLoopback)
{
    std::vector<OSSUPPORT::InterfaceName> list;
    // The real host's interfaces are unknown to the test, so it only asserts that "lo" is absent;
    // an empty list passes too.
    ASSERT_EQ(OSSUPPORT::getInterfaceList(&list), 0);
    for (const OSSUPPORT::InterfaceName& entry : list)
        EXPECT_NE(entry.systemName, "lo");
    uint8_t bytes[6];
    EXPECT_EQ(OSSUPPORT::getInterfaceMacAddress("no-such-interface-here", bytes, 6), kFailed);
    // No application type is installed: an unknown name is refused.
    IPv4Address address;
    EXPECT_EQ(OSSUPPORT::getInterfaceAddress("no-such-interface-here", nullptr, &address, nullptr, nullptr), kFailed);
}

TEST(HostNetworkInterfacesTest, AnInstalledApplicationTypeSwitchesToTheNamedInterface)
{
    const OSSUPPORT::ApplicationTypeProvider previous = OSSUPPORT::setApplicationTypeProvider(&editorApplication);
    EXPECT_EQ(OSSUPPORT::applicationType(), 3);
    IPv4Address address(5);
    EXPECT_EQ(OSSUPPORT::getInterfaceAddress("no-such-interface-here", nullptr, &address, nullptr, nullptr), 0);
    EXPECT_EQ(address.value(), 0u);
    // The provider is shared by the whole process. Without this step later tests would take the
    // path of the named interface.
    OSSUPPORT::setApplicationTypeProvider(previous);
    EXPECT_EQ(OSSUPPORT::applicationType(), 0);
}

} // namespace
