// The discovery listener over the discovery service and a test device on the loopback network.
#include "KSDP/ksdp.h"
#include "KSDP/ksdp_ports.h"
#include "ZephraCore/IZephraKSDPCallback.h"
#include "ZephraCore/ZephraKSDPListener.h"
#include "ZephraCore/ZephraKSDPPayload.h"
#include "ZephraCoreTestSupport.h"
#include "klib/ConsoleCapture.h"
#include "lib/KSDP/KsdpTestSupport.h"
#include "lib/KSDP/UdpTestSockets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using ZEPHRA::KSDPDeviceInfo;
using ZEPHRA::ZephraKSDPListener;

// Copies raw bytes, zeros included, so that binary payloads compare as strings; from must not
// exceed the size.
std::string bytesOf(const std::vector<uint8_t>& bytes, size_t from = 0)
{
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

// Each text follows a byte that gives its length, with no terminator. Literals with zero bytes
// need an explicit size: 1 + 6 + 1 + 3 + 1 + 1 = 13 for the four texts below.
TEST(KSDPPayloadTest, TextsSplitAtTheirLengthBytes)
{
    struct Case {
        std::string payload;
        std::vector<std::string> texts;
    };
    // A \x escape swallows every hexadecimal digit after it, so a text starting with 0-9 or a-f
    // would need a split literal. In the fourth case the length byte promises 5 characters and 2
    // remain; in the last it promises 255 and none remain.
    const std::vector<Case> cases = {
        { "", {} },
        { std::string("\0", 1), { "" } },
        { std::string("\x06Korvan\x03TZ8\0\0", 13), { "Korvan", "TZ8", "", "" } },
        { "\x06Korvan\x05TZ", { "Korvan" } }, // an incomplete last text is dropped
        { "\xFF", {} },
    };
    for (const Case& each : cases) {
        EXPECT_EQ(ZEPHRA::splitPayloadTexts(reinterpret_cast<const uint8_t*>(each.payload.data()),
                      static_cast<uint32_t>(each.payload.size())),
            each.texts)
            << each.payload;
    }
    std::vector<uint8_t> payload;
    ZEPHRA::appendPayloadText(&payload, std::string(300, 'x'));
    EXPECT_EQ(payload.size(), 256u); // a longer text is cut to 255 bytes
    EXPECT_EQ(payload[0], 255);
}

class CountingCallback : public ZEPHRA::IZephraKSDPCallback {
public:
    void onDiscoveryEvent(const KsdpServiceRecord*, int32_t present) override
    {
        (present != 0 ? arrivals : departures)++;
    }
    // Atomic, so that a test can poll the counts while another thread delivers the events.
    std::atomic<int> arrivals { 0 };
    std::atomic<int> departures { 0 };
};

// Runs the one process-wide listener against a test device on a free UDP port. A test builds its
// device on m_port, then calls start(), which configures the listener and catches its first
// search.
class KSDPListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(vsockStart(), VSOCK_OK);
        m_port = UdpTest::freeUdpPort();
        // This has to come before the listener starts, so that it and the test device use the same
        // port.
        KSDP::setDiscoveryPortForTests(m_port);
    }
    void TearDown() override
    {
        // The listener outlives the fixture and was given the address of m_callback, so it is
        // stopped and released before that member dies. Results go unchecked because some tests
        // never start it or add a service.
        m_listener.stop();
        m_listener.removeService(KsdpTest::kType, nullptr, "LISTENER");
        m_listener.removeService("_kpax-aux", nullptr, "LISTENER");
        m_listener.release();
        KSDP::setDiscoveryPortForTests(0);
        EXPECT_EQ(vsockStop(), VSOCK_OK);
    }

    // A failed ASSERT in here leaves only this helper, and the calling test carries on. The device
    // must exist beforehand to receive the search that start() sends.
    void start(KsdpTest::TestDevice& device)
    {
        ASSERT_TRUE(device.isReady());
        ASSERT_EQ(m_listener.initialize(ZephraKSDPListener::kMakerName, "TZ8", &m_callback), 0);
        ASSERT_EQ(m_listener.setAddress("127.0.0.1", "255.0.0.0"), 0);
        // Only the first six bytes show up in the search, at 24 to 29; the two 0x99 bytes are
        // padding to the array's size.
        const uint8_t mac[8] = { 0x02, 0x00, 0x5E, 0x10, 0x20, 0x30, 0x99, 0x99 };
        ASSERT_EQ(m_listener.setMacAddress(mac, sizeof(mac)), 0);
        // A null name is accepted and travels as an empty text, the third one in the payload.
        ASSERT_EQ(m_listener.setDeviceName(nullptr), 0);
        ASSERT_EQ(m_listener.addService(KsdpTest::kType, "lo", "LISTENER"), 0);
        ASSERT_EQ(m_listener.addService(KsdpTest::kType, "lo", "LISTENER"), 0); // still one entry
        ASSERT_EQ(m_listener.start(), 0);
        // Taking the first search off the device here means that a later nextSearch() waits for
        // another one.
        m_search = device.nextSearch();
        ASSERT_FALSE(m_search.empty());
    }

    // Polls until at least the wanted number is listed and returns the last list even if that
    // never happens, so callers must check the size themselves.
    std::vector<KSDPDeviceInfo> devices(const char* type, size_t wanted)
    {
        std::vector<KSDPDeviceInfo> found;
        KsdpTest::waitUntil([&] {
            EXPECT_EQ(m_listener.getServiceList(&found, type), 0);
            return found.size() >= wanted;
        });
        return found;
    }

    ZephraKSDPListener& m_listener = ZephraKSDPListener::getInstance();
    CountingCallback m_callback;
    uint16_t m_port = 0;
    std::vector<uint8_t> m_search;
};

TEST_F(KSDPListenerTest, SearchCarriesTheEditorsIdentity)
{
    KsdpTest::TestDevice device(m_port);
    start(device);
    // "_kpax-tz" ends at 39; then the payload length and four texts, the empty ones as one 0 byte.
    ASSERT_EQ(m_search.size(), 41u + 13u);
    EXPECT_EQ(m_search[6], 0);
    // The hardware address set in start() begins here and ends with 0x30 at 29.
    EXPECT_EQ(m_search[24], 0x02);
    EXPECT_EQ(m_search[29], 0x30);
    EXPECT_EQ(m_search[40], 13);
    EXPECT_EQ(bytesOf(m_search, 41), std::string("\x06Korvan\x03TZ8\0\0", 13));
}

TEST_F(KSDPListenerTest, AnsweringConsolesBecomeDevices)
{
    KsdpTest::TestDevice device(m_port);
    start(device);
    ASSERT_TRUE(device.send(KsdpTest::announcement(KsdpTest::kType, "10.0.0.7", { "Korvan", "TZ8", "Stage", "x" }, 0x0B)));
    ASSERT_TRUE(device.send(KsdpTest::announcement(KsdpTest::kType, "10.0.0.8", { "Korvan", "TZ8", "Three" })));
    // Both arrivals must be in before the list is read; otherwise the missing second device could
    // merely be late instead of left out for its three texts.
    ASSERT_TRUE(KsdpTest::waitUntil([&] { return m_callback.arrivals == 2; }));

    const std::vector<KSDPDeviceInfo> found = devices(KsdpTest::kType, 1);
    ASSERT_EQ(found.size(), 1u); // three texts only: not listed
    EXPECT_EQ(found[0].serviceType, KsdpTest::kType);
    EXPECT_EQ(found[0].address, "10.0.0.7");
    // No hardware address is passed above, so this byte is one that announcement() fills in.
    EXPECT_EQ(found[0].hardwareAddress[5], 0x55);
    EXPECT_EQ(found[0].makerName, "Korvan");
    EXPECT_EQ(found[0].modelName, "TZ8");
    EXPECT_EQ(found[0].deviceName, "Stage");
    EXPECT_EQ(found[0].fourthText, "x");
    EXPECT_EQ(found[0].flags, 0x0B);
}

TEST_F(KSDPListenerTest, ANullTypeListsEveryServiceType)
{
    KsdpTest::TestDevice device(m_port);
    // Services can be added before initialize(), which start() calls only afterwards.
    ASSERT_EQ(m_listener.addService("_kpax-aux", "lo", "LISTENER"), 0);
    start(device);
    ASSERT_FALSE(device.nextSearch().empty()); // one search per service
    // The empty fourth text still counts, and without it neither device would be listed.
    const std::vector<std::string> texts = { "Korvan", "TZ8", "Stage", "" };
    ASSERT_TRUE(device.send(KsdpTest::announcement(KsdpTest::kType, "10.0.0.7", texts)));
    ASSERT_TRUE(device.send(KsdpTest::announcement("_kpax-aux", "10.0.0.9", texts)));

    // Waiting for both devices first makes the next check meaningful: the other type is already
    // known when the list is narrowed to one.
    EXPECT_EQ(devices(nullptr, 2).size(), 2u);
    const std::vector<KSDPDeviceInfo> consoles = devices(KsdpTest::kType, 1);
    ASSERT_EQ(consoles.size(), 1u);
    EXPECT_EQ(consoles[0].address, "10.0.0.7");
}

TEST_F(KSDPListenerTest, InitializeRefusesMissingTextsAndASecondProduct)
{
    EXPECT_EQ(m_listener.initialize(nullptr, "TZ8", &m_callback), ZephraKSDPListener::kFailed);
    EXPECT_EQ(m_listener.initialize("Korvan", nullptr, &m_callback), ZephraKSDPListener::kFailed);
    // The refused calls above leave the listener free to initialise. Once it holds "TZ8", another
    // model name is turned down.
    ASSERT_EQ(m_listener.initialize("Korvan", "TZ8", &m_callback), 0);
    EXPECT_EQ(m_listener.initialize("Korvan", "TZ8S", &m_callback), ZephraKSDPListener::kFailed);
    EXPECT_EQ(m_listener.addService(nullptr, "lo", "LISTENER"), ZephraKSDPListener::kFailed);
    EXPECT_EQ(m_listener.addService(KsdpTest::kType, nullptr, "LISTENER"), ZephraKSDPListener::kFailed);
}

TEST_F(KSDPListenerTest, RegistrationGivesUpAfterTwentyTries)
{
    // The test keeps its own reference to the service, and its release at the end must still
    // succeed.
    ASSERT_EQ(ksdpInit(), KSDP_OK);
    {
        // The inner block frees the observer places and ends the console capture before the
        // service is released. The capture has to exist before initialize(), or the error text
        // would be missed.
        KsdpTest::ObserverThreads others(5); // every observer place taken
        DBGC::ConsoleCapture console;
        EXPECT_EQ(m_listener.initialize("Korvan", "TZ8", &m_callback), ZephraKSDPListener::kFailed);
        EXPECT_NE(console.text().find("[E] ZephraKSDPAbstract::initialize - cannot register"), std::string::npos);
    }
    EXPECT_EQ(ksdpRelease(), KSDP_OK); // the failed initialisation gave its reference back
}

} // namespace
