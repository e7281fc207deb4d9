// The discovery service over the socket service on the loopback network.
#include "KSDP/ksdp.h"
#include "KSDP/ksdp_datagram.h"
#include "KsdpTestSupport.h"
#include "UdpTestSockets.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

using KsdpTest::TestDevice;

// The OS layer lives for the whole program: the socket service keeps its semaphores.
class OsLayerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(osInitialize(), OS_OK); }
    void TearDown() override { EXPECT_EQ(osFinalize(), OS_OK); }
};
::testing::Environment* const g_osLayer = ::testing::AddGlobalTestEnvironment(new OsLayerEnvironment);

// As a payload these take 7 + 4 + 6 + 1 = 18 bytes; the empty last text adds a single zero byte.
const std::vector<std::string> kTexts = { "Korvan", "TZ8", "Stage", "" };

class KsdpServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(vsockStart(), VSOCK_OK);
        KsdpTest::clearNotices();
        m_port = UdpTest::freeUdpPort();
        ASSERT_NE(m_port, 0);
    }
    void TearDown() override
    {
        // Tests end with differing numbers of references, some with none, so this releases until
        // the service stops reporting remaining ones. It comes before vsockStop because the
        // service runs on the socket service.
        while (ksdpRelease() == KSDP_REFERENCES_REMAIN) {
        }
        EXPECT_EQ(vsockStop(), VSOCK_OK);
    }

    // Starts the service with this thread as observer and one listener network;
    // its first search shows that its socket is open.
    void startListening(TestDevice& device)
    {
        // The device's sockets have to be bound before the network is added, or the first search
        // could be sent with nobody to receive it.
        ASSERT_TRUE(device.isReady());
        ASSERT_EQ(ksdpInit(), KSDP_OK);
        ASSERT_EQ(ksdpSetCallback(&KsdpTest::recordNotice), KSDP_OK);
        const KsdpNetworkDescriptor descriptor = KsdpTest::listenerDescriptor(m_port);
        int32_t id = -1;
        ASSERT_EQ(ksdpAddNetwork(&id, &descriptor), KSDP_OK);
        EXPECT_EQ(id, 0);
        m_firstSearch = device.nextSearch();
        ASSERT_FALSE(m_firstSearch.empty());
    }

    // Looks through the whole log, so an older matching notice also counts. Call clearNotices()
    // first when waiting for a repeat of the same address and state.
    bool noticed(const char* address, int32_t present)
    {
        return KsdpTest::waitUntil([&] {
            for (const KsdpTest::Notice& notice : KsdpTest::notices()) {
                if (notice.interfaceAddress == address && notice.present == present)
                    return true;
            }
            return false;
        });
    }

    uint16_t m_port = 0;
    std::vector<uint8_t> m_firstSearch;
};

TEST_F(KsdpServiceTest, ReferenceCountingCodes)
{
    EXPECT_EQ(ksdpRelease(), KSDP_E_EXISTS);
    EXPECT_EQ(ksdpSetCallback(&KsdpTest::recordNotice), KSDP_E_STATE);
    // Preset to a non-zero value, so that the 0 checked below shows the failing call wrote it.
    uint16_t count = 7;
    EXPECT_EQ(ksdpGetServiceCount(&count), KSDP_E_STATE);
    EXPECT_EQ(count, 0);

    ASSERT_EQ(ksdpInit(), KSDP_OK);
    // The second init reports that the service exists but still takes a reference. That is why two
    // releases follow, the first leaving one reference and the second ending the service.
    EXPECT_EQ(ksdpInit(), KSDP_E_EXISTS);
    EXPECT_EQ(ksdpGetServiceCount(&count), KSDP_E_STATE); // no network yet
    EXPECT_EQ(ksdpRelease(), KSDP_REFERENCES_REMAIN);
    EXPECT_EQ(ksdpRelease(), KSDP_OK);
    EXPECT_EQ(ksdpRelease(), KSDP_E_EXISTS);
}

TEST_F(KsdpServiceTest, ObserverRegistrationCodes)
{
    ASSERT_EQ(ksdpInit(), KSDP_OK);
    ASSERT_EQ(ksdpSetCallback(&KsdpTest::recordNotice), KSDP_OK);
    EXPECT_EQ(ksdpSetCallback(&KsdpTest::recordNotice), KSDP_E_EXISTS); // same task
    // This thread already holds one place. Four of the five new threads fill the places up to five
    // and the last is refused; the order is certain because ObserverThreads registers them one
    // after another.
    KsdpTest::ObserverThreads others(5);
    EXPECT_EQ(others.results(), (std::vector<int32_t> { KSDP_OK, KSDP_OK, KSDP_OK, KSDP_OK, KSDP_E_FULL }));
}

TEST_F(KsdpServiceTest, AddNetworkRefusals)
{
    // Starts at a value that is neither a valid result here nor the failure value, so the -1 below
    // must come from the refused call.
    int32_t id = 5;
    const KsdpNetworkDescriptor listener = KsdpTest::listenerDescriptor(m_port);
    EXPECT_EQ(ksdpAddNetwork(&id, &listener), KSDP_E_STATE);
    EXPECT_EQ(id, -1);
    ASSERT_EQ(ksdpInit(), KSDP_OK);

    // Each variant breaks one field of a descriptor that is accepted further down, so the refusal
    // can be put down to that field.
    KsdpNetworkDescriptor noAddress = listener;
    noAddress.localAddress = {};
    KsdpNetworkDescriptor noPeriod = listener;
    noPeriod.searchPeriodMs = 0;
    KsdpNetworkDescriptor bigPayload = listener;
    bigPayload.payloadLength = KSDP_MAX_PAYLOAD + 1;
    for (const KsdpNetworkDescriptor* refused : { &noAddress, &noPeriod, &bigPayload })
        EXPECT_EQ(ksdpAddNetwork(&id, refused), KSDP_E_ARGUMENT);
    EXPECT_EQ(ksdpAddNetwork(&id, nullptr), KSDP_E_ARGUMENT);

    ASSERT_EQ(ksdpAddNetwork(&id, &listener), KSDP_OK);
    EXPECT_EQ(ksdpAddNetwork(&id, &listener), KSDP_E_EXISTS); // same type and role on the same interface
    EXPECT_EQ(id, -1);
    uint16_t count = 9;
    EXPECT_EQ(ksdpGetServiceCount(&count), KSDP_OK); // a refused add keeps the running networks readable
    EXPECT_EQ(count, 0);
    KsdpServiceRecord record {};
    EXPECT_EQ(ksdpGetService(0, &record), KSDP_E_ARGUMENT);

    // Other local addresses keep these two from being refused as duplicates of the first listener,
    // which leaves the limit on networks as the reason for KSDP_E_FULL.
    const KsdpNetworkDescriptor second = KsdpTest::listenerDescriptor(m_port, KsdpTest::kType, "127.0.0.3");
    const KsdpNetworkDescriptor third = KsdpTest::listenerDescriptor(m_port, KsdpTest::kType, "127.0.0.4");
    int32_t secondId = -1;
    ASSERT_EQ(ksdpAddNetwork(&secondId, &second), KSDP_OK);
    EXPECT_EQ(ksdpAddNetwork(&id, &third), KSDP_E_FULL); // two networks at most
    // Removing a network frees its place, so the third descriptor, refused a moment ago, is
    // accepted two lines later. The removed id is no longer valid in between.
    EXPECT_EQ(ksdpRemoveNetwork(secondId), KSDP_OK);
    EXPECT_EQ(ksdpRemoveNetwork(secondId), KSDP_E_ARGUMENT);
    EXPECT_EQ(ksdpAddNetwork(&id, &third), KSDP_OK);
}

TEST_F(KsdpServiceTest, SearchesAtOnceThenEveryPeriodToTheDirectedBroadcast)
{
    // Hooked before the service starts, so the first search and the period after it are measured
    // on the same standing clock.
    KsdpTest::HookedClock clock;
    TestDevice device(m_port);
    startListening(device);

    const std::vector<uint8_t>& search = m_firstSearch;
    ASSERT_GE(search.size(), 41u);
    EXPECT_EQ(std::memcmp(search.data(), "KSDP", 4), 0);
    EXPECT_EQ(search[6], 0); // a search
    // The type begins at offset 31 and has 8 characters, so it ends at offset 39, inside the size
    // asserted above.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(search.data()) + 31, 8), KsdpTest::kType);

    // The period is 5000 ms. At 4990 no search may come, however long the real 400 ms wait gives
    // the service to send one; another 10 makes the period complete.
    clock.advance(4990);
    EXPECT_TRUE(device.nextSearch(std::chrono::milliseconds(400)).empty());
    clock.advance(10);
    EXPECT_FALSE(device.nextSearch().empty());
}

TEST_F(KsdpServiceTest, AnAnswerBecomesARecordAndObserversHearOfIt)
{
    TestDevice device(m_port);
    startListening(device);
    ASSERT_TRUE(device.send(KsdpTest::announcement(KsdpTest::kType, "10.0.0.7", kTexts, 0x03)));
    ASSERT_TRUE(noticed("10.0.0.7", 1));

    KsdpServiceRecord record {};
    ASSERT_TRUE(KsdpTest::findRecord("10.0.0.7", &record));
    EXPECT_EQ(record.kind, KSDP_KIND_ANNOUNCEMENT);
    EXPECT_EQ(record.lowerFlags, 0x03);
    EXPECT_EQ(record.receivedFrom.host.address[3], 2); // 127.0.0.2
    EXPECT_EQ(record.local.port, m_port);
    EXPECT_EQ(record.local.host.address[0], 127);
    EXPECT_EQ(ksdpGetService(1, &record), KSDP_E_ARGUMENT);
    // The low 16 bits of 0x10000 are zero, so an index cut to 16 bits would wrongly find record 0.
    EXPECT_EQ(ksdpGetService(0x10000, &record), KSDP_E_ARGUMENT);

    // A later observer hears of the present records at once.
    KsdpTest::clearNotices();
    // The log was emptied just before, so the notice awaited below can only come from this
    // registration and not from the arrival of the answer.
    KsdpTest::ObserverThreads late(1);
    EXPECT_EQ(late.results()[0], KSDP_OK);
    EXPECT_TRUE(noticed("10.0.0.7", 1));
}

TEST_F(KsdpServiceTest, ForeignAndMalformedDatagramsAreDropped)
{
    TestDevice device(m_port);
    startListening(device);
    // Each well-formed datagram below has its own interface address, so a wrongly accepted one
    // would raise the record count instead of refreshing another record.
    std::vector<uint8_t> shortened = KsdpTest::announcement(KsdpTest::kType, "10.0.0.1", kTexts);
    shortened.resize(33);
    std::vector<uint8_t> search = KsdpTest::announcement(KsdpTest::kType, "10.0.0.2", kTexts);
    search[6] = 0; // a listener only takes announcements
    const std::vector<uint8_t> oversized(1600, 0x4B);

    ASSERT_TRUE(device.send(shortened));
    ASSERT_TRUE(device.send(search));
    ASSERT_TRUE(device.send(oversized));
    ASSERT_TRUE(device.send(KsdpTest::announcement("_other", "10.0.0.3", kTexts)));
    // The listener's own address: what its own broadcast looks like on the wire.
    ASSERT_TRUE(device.sendFrom("127.0.0.1", KsdpTest::announcement(KsdpTest::kType, "10.0.0.4", kTexts)));
    // The valid datagram goes last: once its notice arrives, the earlier ones have been read from
    // the socket too, and the counts below show that none of them left a record.
    ASSERT_TRUE(device.send(KsdpTest::announcement(KsdpTest::kType, "10.0.0.5", kTexts)));

    ASSERT_TRUE(noticed("10.0.0.5", 1)); // read past the oversized one
    EXPECT_EQ(KsdpTest::presentCount(), 1);
    EXPECT_EQ(KsdpTest::notices().size(), 1u);
}

TEST_F(KsdpServiceTest, ADeviceAnswersASearchToItsSender)
{
    TestDevice searcher(m_port);
    ASSERT_TRUE(searcher.isReady());
    ASSERT_EQ(ksdpInit(), KSDP_OK);
    // The string constructor stops at the final \x00, so size() is 17. The + 1 below includes the
    // terminator of c_str() as the empty last text, giving 18 bytes.
    const std::string payload = "\x06Korvan\x03TZ8\x05Stage\x00";
    KsdpNetworkDescriptor device = KsdpTest::listenerDescriptor(m_port);
    device.role = KSDP_ROLE_DEVICE;
    // A device may have no search period, whereas a listener with 0 is refused with
    // KSDP_E_ARGUMENT.
    device.searchPeriodMs = 0;
    vsockTextToAddress(VSOCK_FAMILY_IPV4, "239.192.0.64", &device.group);
    device.payloadLength = static_cast<uint16_t>(payload.size() + 1);
    device.payload = reinterpret_cast<const uint8_t*>(payload.c_str());
    int32_t id = -1;
    ASSERT_EQ(ksdpAddNetwork(&id, &device), KSDP_OK);

    std::vector<uint8_t> search = KsdpTest::announcement(KsdpTest::kType, "10.0.0.2", kTexts);
    // Turns the announcement into a search by clearing byte 6; the rest stays, so the searcher can
    // be recorded under 10.0.0.2.
    search[6] = 0;
    std::vector<uint8_t> answer;
    // The device's socket opens at its next tick: search until it answers.
    ASSERT_TRUE(KsdpTest::waitUntil([&] {
        searcher.send(search);
        // The short wait lets the loop search again soon; with the default patience a single lost
        // search would use up the whole time.
        answer = searcher.nextAnswer(std::chrono::milliseconds(50));
        return !answer.empty();
    }));
    KsdpServiceRecord record {};
    ASSERT_TRUE(KSDP::parseDatagram(answer.data(), static_cast<uint32_t>(answer.size()), &record));
    EXPECT_EQ(record.kind, KSDP_KIND_ANNOUNCEMENT);
    EXPECT_EQ(record.payloadLength, payload.size() + 1);
    // 127 is the first byte of the device's own local address, so the answer describes the device
    // and not the searcher at 10.0.0.2.
    EXPECT_EQ(record.interfaceAddress.address[0], 127);
    ASSERT_TRUE(KsdpTest::findRecord("10.0.0.2", &record)); // the searcher is recorded
    EXPECT_EQ(record.kind, KSDP_KIND_SEARCH);
}

TEST_F(KsdpServiceTest, ADeviceIsForgotten7000MsAfterItsLastAnswer)
{
    KsdpTest::HookedClock clock;
    TestDevice device(m_port);
    startListening(device);
    const std::vector<uint8_t> answer = KsdpTest::announcement(KsdpTest::kType, "10.0.0.8", kTexts);
    ASSERT_TRUE(device.send(answer));
    ASSERT_TRUE(noticed("10.0.0.8", 1));

    clock.advance(5000);
    // A changed answer, so that the test sees when it was taken; it restarts the time.
    ASSERT_TRUE(device.send(KsdpTest::announcement(KsdpTest::kType, "10.0.0.8", { "Korvan", "TZ8", "Renamed", "" })));
    // The second notice proves that the changed answer was taken at 5000. Without this wait the
    // clock could move on first, and the record would get a later start time.
    ASSERT_TRUE(KsdpTest::waitUntil([] { return KsdpTest::notices().size() == 2; }));
    clock.advance(6999);
    // Real time has to pass here because the hooked clock stands still while the service runs its
    // ticks. The record is 6999 ms old and must survive them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a few ticks
    EXPECT_EQ(KsdpTest::presentCount(), 1);
    clock.advance(1);
    EXPECT_TRUE(noticed("10.0.0.8", 0));
    EXPECT_EQ(KsdpTest::presentCount(), 0);
}

TEST_F(KsdpServiceTest, The33rdDeviceIsNotRecorded)
{
    TestDevice device(m_port);
    startListening(device);
    for (int index = 1; index <= 33; ++index) {
        const std::string address = "10.0.1." + std::to_string(index);
        ASSERT_TRUE(device.send(KsdpTest::announcement(KsdpTest::kType, address.c_str(), kTexts)));
    }
    ASSERT_TRUE(KsdpTest::waitUntil([] { return KsdpTest::presentCount() == 32; }));
    // The count reaches 32 before the last datagram is necessarily handled; the pause gives it
    // time to be taken wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(KsdpTest::presentCount(), 32);
    KsdpServiceRecord record {};
    EXPECT_FALSE(KsdpTest::findRecord("10.0.1.33", &record));
}

} // namespace
