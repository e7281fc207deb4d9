// The meter client over the socket service.
#include "KMDP/KMDPClient.h"
#include "KMDP/kmdp_ports.h"
#include "KmdpTestSupport.h"
#include "lib/KSDP/UdpTestSockets.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using KmdpTest::Bytes;

// GoogleTest calls SetUp once before the first test and TearDown after the last, so the whole
// program shares one initialised OS layer. The registered object belongs to GoogleTest, which
// deletes it.
class OsLayerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(osInitialize(), OS_OK); }
    void TearDown() override { EXPECT_EQ(osFinalize(), OS_OK); }
};
::testing::Environment* const g_osLayer = ::testing::AddGlobalTestEnvironment(new OsLayerEnvironment);

// Adapters 1 and 2 hold 10.9.9.9 and the address given to the fixture.
std::string g_fakeAdapterAddress;
// Index 0 gives a negative result, 1 and 2 give one IPv4 address each, and higher ones report
// closed. The multicast test expects interface 2, so the client's search has to go on past the
// failure at 0 and the other address at 1.
int32_t fakeAdapters(int32_t index, int32_t, VSockInterfaceAddress* addresses, uint32_t capacity)
{
    if (index == 0)
        return static_cast<int32_t>(0x80000000u);
    if (index > 2 || capacity == 0)
        return VSOCK_E_CLOSED;
    // Cleared first, because only the family and four address bytes are filled in below.
    addresses[0] = {};
    addresses[0].family = VSOCK_FAMILY_IPV4;
    VSockHostAddress host {};
    vsockTextToAddress(VSOCK_FAMILY_IPV4, index == 1 ? "10.9.9.9" : g_fakeAdapterAddress.c_str(), &host);
    std::memcpy(addresses[0].address, host.address, 4);
    return 1;
}

// GoogleTest makes a new fixture for each test, so each starts with an empty accessor, a zero
// arrival count and a port of its own. vsockStart and vsockStop are paired around it.
class KmdpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(vsockStart(), VSOCK_OK);
        m_port = UdpTest::freeUdpPort();
        ASSERT_NE(m_port, 0);
    }
    void TearDown() override { EXPECT_EQ(vsockStop(), VSOCK_OK); }

    // Receives until the accessor holds the wanted number of blocks.
    bool receiveBlocks(KMDP::KMDPClient& client, size_t wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The count covers the whole test, as nothing empties the accessor. If enough blocks are
        // already there, receive is not called at all. After five seconds without them the result
        // is false, so a lost datagram fails the test rather than hanging it.
        while (m_accessor.blocks().size() < wanted) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            client.receive();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Gives null when the client has no transport or one of another type. The tests use the result
    // at once, so call it only after a successful open over UDP.
    const KMDP::KMDPVsockClient* transportOf(const KMDP::KMDPClient& client)
    {
        return dynamic_cast<const KMDP::KMDPVsockClient*>(client.transport());
    }

    uint16_t m_port = 0;
    KmdpTest::RecordingAccessor m_accessor;
    KmdpTest::CountingCallback m_callback;
};

TEST_F(KmdpClientTest, UnicastTakesOnlyTheConsolesDatagrams)
{
    const uint8_t console[8] = { 127, 0, 0, 1, 0, 0, 0, 0 };
    KMDP::KMDPClient client;
    ASSERT_EQ(client.open(&m_accessor, &m_callback, "0.0.0.0", console, KMDP::kProductTag, KMDP::kMeterGroup, m_port,
                  KMDP::KMDPClient::kTransportUdp),
        0);
    EXPECT_EQ(transportOf(client)->joinedInterface(), -1); // no interface has the address 0.0.0.0

    const Bytes good = KmdpTest::join({ KmdpTest::header(console), KmdpTest::block(0, 4, 4) });
    ASSERT_TRUE(UdpTest::sendFrom("127.0.0.2", "127.0.0.1", m_port, good)); // right header, another sender
    ASSERT_TRUE(UdpTest::sendFrom("127.0.0.1", "127.0.0.1", m_port, Bytes(1401, 0x4B)));
    // Sent last, so that its block shows the reading got past both datagrams before it.
    ASSERT_TRUE(UdpTest::sendFrom("127.0.0.1", "127.0.0.1", m_port, good));
    ASSERT_TRUE(receiveBlocks(client, 1)); // the oversized one no longer blocks the socket
    EXPECT_GE(m_callback.arrivals.load(), 1);
    // One more receive after the expected block, so that a datagram wrongly accepted late would
    // still raise the count above 1.
    client.receive();
    EXPECT_EQ(m_accessor.blocks().size(), 1u);
    EXPECT_EQ(client.close(), 0);
}

// Takes one client through its states in order; each expected code depends on the calls before it.
TEST_F(KmdpClientTest, OpenAndCloseCodes)
{
    const uint8_t console[8] = { 127, 0, 0, 1, 0, 0, 0, 0 };
    KMDP::KMDPClient client;
    EXPECT_EQ(client.close(), KMDP::KMDPClient::kFailed); // never opened
    EXPECT_EQ(client.open(&m_accessor, &m_callback, nullptr, console, "TZ8", nullptr, m_port, 0),
        KMDP::KMDPClient::kFailed);
    // Unlike the open above, this has an interface address but asks for transport 1. It fails too,
    // yet leaves the client open, as the next lines check.
    EXPECT_EQ(client.open(&m_accessor, &m_callback, "127.0.0.1", console, "TZ8", nullptr, m_port, 1),
        KMDP::KMDPClient::kFailed);
    EXPECT_TRUE(client.isOpen()); // counts as open without a transport
    EXPECT_EQ(client.transport(), nullptr);
    // Succeeds although the open failed, whereas the first close, on a client never opened,
    // returned kFailed.
    EXPECT_EQ(client.close(), 0);
    // Any free port: one given back by the reopen's close may be taken by another program at once.
    ASSERT_EQ(client.open(&m_accessor, &m_callback, "127.0.0.1", console, "TZ8", nullptr, 0, 0), 0);
    ASSERT_EQ(client.open(&m_accessor, &m_callback, "127.0.0.1", console, "TZ8", nullptr, 0, 0), 0); // reopens
    EXPECT_EQ(client.close(), 0);
}

TEST_F(KmdpClientTest, MulticastMetersArriveOnTheJoinedInterface)
{
    // Group traffic joined on and sent through the loopback address stays on this machine, so
    // the test needs no network.
    const std::string local = "127.0.0.1";
    // Must be set before open, since fakeAdapters reads it when asked for adapter 2.
    g_fakeAdapterAddress = local;
    VSockHostAddress host {};
    ASSERT_GE(vsockTextToAddress(VSOCK_FAMILY_IPV4, local.c_str(), &host), 0);
    uint8_t console[8] = {};
    // The IPv4 address fills the first four of eight bytes and the rest stay zero. The datagram is
    // later sent from this same address, so header and sender both match the console.
    std::memcpy(console, host.address, 4);

    KMDP::KMDPClient client(&fakeAdapters);
    ASSERT_EQ(client.open(&m_accessor, &m_callback, local.c_str(), console, KMDP::kProductTag, KMDP::kMeterGroup,
                  m_port, KMDP::KMDPClient::kTransportUdp),
        0);
    EXPECT_EQ(transportOf(client)->joinedInterface(), 2);
    const Bytes meters = KmdpTest::join({ KmdpTest::header(console), KmdpTest::block(1, 2, 2) });
    ASSERT_TRUE(UdpTest::sendFrom(local.c_str(), KMDP::kMeterGroup, m_port, meters, true));
    ASSERT_TRUE(receiveBlocks(client, 1));
    EXPECT_EQ(m_accessor.blocks()[0].type, 1);
    EXPECT_GE(m_callback.arrivals.load(), 1);
    EXPECT_EQ(client.close(), 0);
}

} // namespace
