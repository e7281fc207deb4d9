/*
 * Drives ZephraNetworkSettings against an adapter whose answers come from g_Present, and watches
 * what comes out: settings, return codes, messages to the owner threads, observer calls and log
 * lines. The fixture builds fresh instances for interfaces 0 and 1 in SetUp, after the owner
 * threads "Sync" and "Pellu" have started. A test registers the observer through update, asks for
 * static addresses, and compares the state as one line of text. The last test uses the shared
 * instances from getInstance instead of the fixture's.
 */
#include "ZephraCoreServices/IZephraNetworkSettingsObserver.h"
#include "ZephraCoreServices/ZephraNetworkSettings.h"

#include "klib/Report.h"
#include "ossupport/IPv4Address.h"
#include "support/ConsoleThreads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using OSSUPPORT::IPv4Address;
using OSSUPPORT::parseIPv4Text;
using ZEPHRA::ZephraNetworkSettings;
using ConsoleThreadsTest::Message;
using ConsoleThreadsTest::RecordingThread;

// The plain failure code, as opposed to 0x80000003 to 0x80000005, which tell why a static address
// was refused.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// The adapter as the operating system reports it now.
IPv4Address g_Present[3];

// Leaves the byte buffer unwritten and succeeds, so a test moves the adapter by changing g_Present
// before the next read.
int32_t readAdapter(const char*, uint8_t*, IPv4Address* address, IPv4Address* netmask, IPv4Address* gateway)
{
    *address = g_Present[0];
    *netmask = g_Present[1];
    *gateway = g_Present[2];
    return 0;
}

// Global because recordLog receives nothing but the line; SetUp empties it between tests.
std::string g_Log;

void recordLog(const char* line)
{
    g_Log += line;
}

class RecordingObserver : public ZEPHRA::IZephraNetworkSettingsObserver {
public:
    int32_t onNetworkSettingsUpdated(const char* interfaceName) override
    {
        calls.push_back(interfaceName);
        return 0;
    }
    std::vector<std::string> calls;
};

struct Settings {
    // The flags start at 9, a value no test expects, so one that getSettings left unwritten shows
    // up in text().
    uint8_t linkUp = 9;
    uint8_t dhcp = 9;
    uint8_t changed = 9;
    IPv4Address address;
    IPv4Address netmask;
    IPv4Address gateway;
    int32_t result = 0;

    std::string text() const
    {
        return std::to_string(linkUp) + " " + std::to_string(dhcp) + " " + std::to_string(changed) + " "
            + address.toString() + " " + netmask.toString() + " " + gateway.toString();
    }
};

// Instances of both interfaces over a stand-in adapter, with recording owner threads.
class NetworkSettingsTest : public ::testing::Test {
protected:
    // Shared by the suite and created before the first fixture object, hence before any
    // RecordingThread member.
    static void SetUpTestSuite() { s_Threads = std::make_unique<ConsoleThreadsTest::ThreadLayer>(); }
    static void TearDownTestSuite() { s_Threads.reset(); }

    void SetUp() override
    {
        g_Present[0] = parseIPv4Text("10.1.2.3");
        g_Present[1] = parseIPv4Text("255.255.0.0");
        g_Present[2] = parseIPv4Text("10.1.0.1");
        ASSERT_EQ(m_Sync.start("Sync"), 0);
        ASSERT_EQ(m_Pellu.start("Pellu"), 0);
        m_Console = std::make_unique<ZephraNetworkSettings>(0, &readAdapter);
        m_Audio = std::make_unique<ZephraNetworkSettings>(1, &readAdapter);
        ASSERT_EQ(m_Console->getInterfaceName(m_Adapter), 0);
        // Emptied before the sink goes in, so the log starts with the test body and holds nothing
        // from construction.
        g_Log.clear();
        setThreadLogSink(&recordLog);
    }
    // Runs before the fixture's members are destroyed, so their destruction no longer reaches
    // recordLog.
    void TearDown() override { setThreadLogSink(nullptr); }

    Settings settings(const ZephraNetworkSettings& instance, const std::string& name) const
    {
        Settings out;
        out.result = instance.getSettings(
            name.c_str(), &out.linkUp, &out.dhcp, &out.changed, &out.address, &out.netmask, &out.gateway);
        return out;
    }
    // Passes the console instance's adapter name whichever instance is given, the audio one
    // included.
    int32_t setStatic(ZephraNetworkSettings& instance, const char* address, const char* netmask,
        const char* gateway = "192.168.0.1")
    {
        return instance.setStaticAddress(
            m_Adapter.c_str(), parseIPv4Text(address), parseIPv4Text(netmask), parseIPv4Text(gateway));
    }

    static std::unique_ptr<ConsoleThreadsTest::ThreadLayer> s_Threads;
    RecordingThread m_Sync;
    RecordingThread m_Pellu;
    std::unique_ptr<ZephraNetworkSettings> m_Console;
    std::unique_ptr<ZephraNetworkSettings> m_Audio;
    std::string m_Adapter;
    RecordingObserver m_Observer;
};

std::unique_ptr<ConsoleThreadsTest::ThreadLayer> NetworkSettingsTest::s_Threads;

TEST_F(NetworkSettingsTest, AddressesThatCannotServeAreRefusedWithTheirReason)
{
    struct Case {
        const char* address;
        const char* netmask;
        int32_t result;
    };
    const Case cases[] = {
        { "192.168.0.10", "255.255.255.254", static_cast<int32_t>(0x80000004u) },
        { "192.168.0.10", "255.0.255.0", static_cast<int32_t>(0x80000004u) },
        { "192.168.0.10", "255.255.255.255", static_cast<int32_t>(0x80000004u) },
        { "192.168.0.10", "0.0.0.0", static_cast<int32_t>(0x80000004u) },
        { "192.168.0.0", "255.255.255.0", static_cast<int32_t>(0x80000005u) },
        { "192.168.0.255", "255.255.255.0", static_cast<int32_t>(0x80000003u) },
        { "169.254.10.20", "255.255.0.0", static_cast<int32_t>(0x80000003u) },
        { "169.254.10.20", "255.255.255.0", static_cast<int32_t>(0x80000003u) },
        { "128.0.0.0", "128.0.0.0", static_cast<int32_t>(0x80000005u) },
        { "127.255.255.255", "128.0.0.0", static_cast<int32_t>(0x80000003u) },
    };
    // Registering already calls the observer, so its calls are cleared to leave those a refused
    // address would cause.
    ASSERT_EQ(m_Console->update(&m_Observer), 0);
    m_Observer.calls.clear();
    for (const Case& row : cases) {
        EXPECT_EQ(setStatic(*m_Console, row.address, row.netmask), row.result) << row.address << "/" << row.netmask;
        EXPECT_EQ(settings(*m_Console, m_Adapter).text(), "0 0 0 10.1.2.3 255.255.0.0 10.1.0.1")
            << "nothing changed for " << row.address << "/" << row.netmask;
    }
    EXPECT_TRUE(m_Sync.messages().empty());
    EXPECT_TRUE(m_Observer.calls.empty());
}

TEST_F(NetworkSettingsTest, AStaticAddressGoesToTheOwnerAndIsReportedAsChangedUntilTheAdapterHasIt)
{
    ASSERT_EQ(m_Console->update(&m_Observer), 0);
    EXPECT_EQ(settings(*m_Console, m_Adapter).text(), "0 0 0 10.1.2.3 255.255.0.0 10.1.0.1");

    ASSERT_EQ(setStatic(*m_Console, "192.168.0.2", "255.255.255.0", "192.168.0.1"), 0);
    EXPECT_EQ(m_Sync.messages(1),
        (std::vector<Message> { { { "CommandName", "ConfigNetwork" }, { "Interface", m_Adapter }, { "isDHCP", "0" },
            { "IPAddress", "192.168.0.2" }, { "Netmask", "255.255.255.0" }, { "Gateway", "192.168.0.1" } } }));
    EXPECT_EQ(settings(*m_Console, m_Adapter).text(), "0 0 1 192.168.0.2 255.255.255.0 192.168.0.1");
    // One call from update, one from the accepted request.
    EXPECT_EQ(m_Observer.calls, (std::vector<std::string> { m_Adapter, m_Adapter }));

    // The first call completes the request and brings the observer to three calls; the second
    // finds nothing outstanding, still answers 0 and notifies nobody.
    ASSERT_EQ(m_Console->completeRequest(), 0);
    ASSERT_EQ(m_Console->completeRequest(), 0);
    EXPECT_EQ(m_Observer.calls.size(), 3u) << "only the outstanding request is completed";

    // A gateway outside the network is the user's choice; the audio network has its own owner.
    ASSERT_EQ(setStatic(*m_Audio, "172.16.5.9", "255.240.0.0", "8.8.8.8"), 0);
    const std::vector<Message> audio = m_Pellu.messages(1);
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(audio[0].at("Gateway"), "8.8.8.8");
    // Still the one console message from above: the audio request went to Pellu alone.
    EXPECT_EQ(m_Sync.messages().size(), 1u);
}

TEST_F(NetworkSettingsTest, AnotherInterfaceReadsAsUnconfiguredAndTheObserverIsRegisteredOnce)
{
    // A name that does not match fails but still fills the outputs: DHCP on, netmask all ones, the
    // rest zero.
    const Settings other = settings(*m_Console, m_Adapter + "x");
    EXPECT_EQ(other.result, kFailed);
    EXPECT_EQ(other.text(), "0 1 0 0.0.0.0 255.255.255.255 0.0.0.0");

    // The instance was built while the adapter had 10.1.2.3. The update reads it again, so the log
    // shows the new address and the changed flag ends up as 1.
    g_Present[0] = parseIPv4Text("10.9.9.9");
    ASSERT_EQ(m_Console->update(&m_Observer), 0);
    EXPECT_EQ(m_Observer.calls, std::vector<std::string> { m_Adapter });
    EXPECT_NE(g_Log.find("[i] ZephraNetworkSettings::update Interface:" + m_Adapter + " UP:0, isDHCP:0 IPv4Address:10.9.9.9\n"),
        std::string::npos)
        << g_Log;
    RecordingObserver second;
    // The refused registration calls neither the new observer nor the one already registered.
    EXPECT_EQ(m_Console->update(&second), kFailed);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(m_Observer.calls.size(), 1u);
    EXPECT_EQ(settings(*m_Console, m_Adapter).changed, 1) << "the present address moved away from the static one";
}

TEST(NetworkSettingsInstanceTest, TwoInterfacesAndAFallbackForAnyOtherIndex)
{
    ZephraNetworkSettings& console = ZephraNetworkSettings::getInstance(0);
    ZephraNetworkSettings& audio = ZephraNetworkSettings::getInstance(1);
    EXPECT_NE(&console, &audio);
    EXPECT_EQ(&ZephraNetworkSettings::getInstance(0), &console);
    // Index 2 yields an object of its own, which nevertheless carries the interface name of index
    // 0.
    ZephraNetworkSettings& fallback = ZephraNetworkSettings::getInstance(2);
    EXPECT_NE(&fallback, &console);
    EXPECT_NE(&fallback, &audio);
    std::string first;
    std::string third;
    console.getInterfaceName(first);
    fallback.getInterfaceName(third);
    EXPECT_EQ(first, third);
}

} // namespace
