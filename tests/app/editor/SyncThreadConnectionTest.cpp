// "Sync" connects in both directions, drops a console that fails the check, a silent console and
// a connect that never completes, and takes only a console address it can use.
#include "SyncThreadFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace EditorSyncTest {
namespace {

TEST_F(SyncThreadTest, ReachesSynchronizedInBothDirectionsAndDisconnectsBackToNotConnected)
{
    struct Case {
        const char* direction;
        const char* syncDir;
        bool clearsGarbage;
        bool compensates;
    };
    const Case cases[]
        = { { "ClientToServer", "SYNCDIR:1", true, false }, { "ServerToClient", "SYNCDIR:2", false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        m_DeviceControl.clear();
        const int connectedBefore = warningCount("WMID_EDITOR_CONNECTED");
        const int disconnectedBefore = warningCount("WMID_EDITOR_DISCONNECTED");
        connectFully(c.direction);

        const std::vector<Message> toDevice = m_DeviceControl.messages();
        EXPECT_TRUE(hasCommand(
            toDevice, { { "CommandName", "PrepareToSync" }, { "UnitId", "0" }, { "SyncDirection", c.direction } }));
        EXPECT_EQ(hasCommand(toDevice, { { "CommandName", "Scene" }, { "Operation", "ClearGarbageFiles" } }),
            c.clearsGarbage);
        const int temporarily = logIndex("[i] Synchronizing Temporarily");
        const int preparing = logIndex("[i] Preparing to Synchronize Memories");
        const int memories = logIndex("[i] Synchronizing Memories");
        const int synchronized = logIndex("[i] Synchronized");
        EXPECT_GE(temporarily, 0);
        EXPECT_LT(temporarily, preparing);
        EXPECT_LT(preparing, memories);
        EXPECT_LT(memories, synchronized);
        EXPECT_GE(logIndex("[i] Started to Synchronize Scenes and Libraries"), synchronized);
        EXPECT_EQ(settledWarningCount("WMID_EDITOR_CONNECTED", connectedBefore + 1), connectedBefore + 1);
        bool toldType = false;
        for (const auto& [name, text] : m_Console->eventsWithTexts())
            toldType = toldType || (name == "SetClientType" && text == std::string("TYPE:Editor ") + c.syncDir);
        EXPECT_TRUE(toldType);
        // The digest is emptied here after the check and never sent to the console.
        EXPECT_EQ(editorPassword(), "");
        EXPECT_EQ(m_Console->property("UserAccount/Unit/Password"), SyncTest::kPasswordDigest);

        // The console's show has arrived: the editor's kept one is let go, and the link's end is
        // told as such.
        EXPECT_TRUE(showArrived());
        m_DeviceControl.clear();
        post(command("Disconnect"));
        ASSERT_TRUE(reachesState(0));
        EXPECT_EQ(settledWarningCount("WMID_EDITOR_DISCONNECTED", disconnectedBefore + 1), disconnectedBefore + 1);
        EXPECT_TRUE(eventually([&] { return !m_Console->isConnected(); }));
        EXPECT_EQ(
            hasCommand(m_DeviceControl.messages(), { { "CommandName", "Scene" }, { "Operation", "ListCompensation" } }),
            c.compensates);
        EXPECT_EQ(m_Console->property("UserAccount/Unit/Password"), SyncTest::kPasswordDigest);
    }
}

TEST_F(SyncThreadTest, AConsoleThatFailsTheCheckIsDroppedWithItsReason)
{
    struct Case {
        const char* what;
        const char* path;
        uint32_t session;
        const char* value;
        const char* password;
        int32_t mixerType;
        const char* reason; // to "GUIBridge"
        const char* console; // what the console said, for a product or protocol that does not fit
        const char* logged; // the one warning line
    };
    const Case cases[] = {
        { "wrong password", nullptr, 0, nullptr, "AAAAAAAAAAAAAAAAAAAAAA==", 6, "WrongPassword", nullptr,
            "(wrong password): product name \"TZ8\", protocol version \"1.0\"" },
        { "no password", nullptr, 0, nullptr, nullptr, 6, "WrongPassword", nullptr, "(wrong password)" },
        { "empty password", nullptr, 0, nullptr, "", 6, "WrongPassword", nullptr, "(wrong password)" },
        { "other editor wins over a wrong password", "Status/CommSession/ClientType", 3, "Editor", "wrong", 6,
            "OtherEditorConnected", nullptr, "(another editor connected): product name \"TZ8\"" },
        { "a wrong password wins over a wrong product", nullptr, 0, nullptr, "wrong", 5, "WrongPassword", nullptr,
            "(wrong password): product name \"TZ8\"" },
        { "a wrong password wins over a wrong protocol", "Specification/Unit/ProtocolVersion", 0, "2.0", "wrong", 6,
            "WrongPassword", nullptr, "(wrong password): product name \"TZ8\", protocol version \"2.0\"" },
        { "protocol with a blank", "Specification/Unit/ProtocolVersion", 0, "1.0 ", SyncTest::kPasswordDigest, 6,
            "WrongProtocolVersion", "1.0 ", "(wrong protocol version, 1.0 expected): product name \"TZ8\", protocol version \"1.0 \"" },
        { "type 6 console for a type 5 editor", nullptr, 0, nullptr, SyncTest::kPasswordDigest, 5, "WrongProduct",
            "TZ8", "(wrong product name, TZ8S expected): product name \"TZ8\", protocol version \"1.0\"" },
        { "type 6 console named otherwise", "Specification/Unit/ProductName", 0, "TZ8S", SyncTest::kPasswordDigest, 6,
            "WrongProduct", "TZ8S", "(wrong product name, TZ8 expected): product name \"TZ8S\"" },
        { "a name that would start a line of its own", "Specification/Unit/ProductName", 0, "TZ8\n[i] Synchronized",
            SyncTest::kPasswordDigest, 6, "WrongProduct", "TZ8?[i] Synchronized", "product name \"TZ8?[i] Synchronized\"" },
    };
    ZephraClientSyncThread::setRefusalPauseForTests(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_GUIBridge.clear();
        m_Console.reset();
        m_Console = std::make_unique<SyncTestConsole>();
        ASSERT_TRUE(m_Console->ready());
        ZephraClientSyncThread::setConsolePortForTests(m_Console->port());
        if (c.path != nullptr) {
            ASSERT_TRUE(m_Console->setProperty(c.path, c.session, c.value));
        }
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(c.mixerType), 0);
        ASSERT_EQ(m_Sync.getLogger().clear(), 0);
        const int refusedBefore = warningCount("WMID_EDITOR_REFUSED");
        const int failedBefore = warningCount("WMID_EDITOR_CONNECT_FAILED");
        const int disconnectedBefore = warningCount("WMID_EDITOR_DISCONNECTED");

        requestConnection("ServerToClient", c.password);
        // An attempt, not a link: logged as failed.
        ASSERT_TRUE(eventually([&] { return warningCount("WMID_EDITOR_CONNECT_FAILED") == failedBefore + 1; }));
        EXPECT_TRUE(reachesState(0));
        EXPECT_EQ(warningCount("WMID_EDITOR_DISCONNECTED"), disconnectedBefore);
        EXPECT_FALSE(hasCommand(m_DeviceControl.messages(), { { "CommandName", "PrepareToSync" } }));
        // The reason, and for a mismatch what the console said, the expected value and the banner.
        if (c.console != nullptr) {
            EXPECT_TRUE(eventually([&] {
                return hasCommand(m_GUIBridge.messages(),
                    { { "CommandName", "Disconnected" }, { "Reason", c.reason }, { "Console", c.console } });
            }));
            EXPECT_EQ(warningCount("WMID_EDITOR_REFUSED"), refusedBefore + 1);
        } else {
            EXPECT_TRUE(eventually([&] {
                return hasCommand(
                    m_GUIBridge.messages(), { { "CommandName", "Disconnected" }, { "Reason", c.reason } });
            }));
            EXPECT_EQ(warningCount("WMID_EDITOR_REFUSED"), refusedBefore);
        }
        // Whatever the reason, the GUI hears that this attempt ended.
        EXPECT_TRUE(eventually([&] {
            return hasCommand(m_GUIBridge.messages(), { { "CommandName", "ConnectFailed" }, { "Attempt", kAttempt } });
        }));
        EXPECT_EQ(editorPassword(), "");
        EXPECT_EQ(m_Console->property("UserAccount/Unit/Password"), SyncTest::kPasswordDigest);
        // One warning says why; the password never reaches the log.
        std::vector<std::string> warnings;
        for (const std::string& line : syncLog()) {
            EXPECT_EQ(line.find(SyncTest::kPasswordDigest), std::string::npos) << line;
            if (line.rfind("[W]", 0) == 0)
                warnings.push_back(line);
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("[W] ZephraClientSyncThread::checkConsole - console refused (", 0), 0u)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
    }
}

TEST_F(SyncThreadTest, ASilentConsoleIsDroppedAfterTenSecondsAndAQuietLinkSendsKeepAlive)
{
    connectFully("ServerToClient");
    // Nothing sent for a second: a keep-alive goes out.
    m_Console->pause(true);
    const size_t before = m_Console->events().size();
    SyncTest::g_clockOffset += 1000;
    m_Console->pause(false);
    ASSERT_TRUE(eventually([&] {
        const std::vector<std::string> events = m_Console->events();
        return std::find(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(), "KeepAlive")
            != events.end();
    }));
    EXPECT_EQ(editorState(), 6);
    // The console's answer to it arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // Nothing received for ten seconds: the link is dropped.
    m_Console->pause(true);
    SyncTest::g_clockOffset += 5000;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(editorState(), 6) << "not yet ten seconds since the console was last heard";
    SyncTest::g_clockOffset += 5100;
    EXPECT_TRUE(reachesState(0));
    EXPECT_EQ(settledWarningCount("WMID_EDITOR_DISCONNECTED", 1), 1);
    m_Console->pause(false);
}

int countCommands(const std::vector<Message>& messages, const char* name)
{
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [name](const Message& message) {
        const auto found = message.find("CommandName");
        return found != message.end() && found->second == name;
    }));
}

TEST_F(SyncThreadTest, ConnectTakesOnlyAConsoleAddressOfFourDecimalOctetsAndOnlyWhileNotConnected)
{
    const char* refused[] = { "1x2.3.4.5", "127.0.0", "127.0.0.1.", "256.0.0.1", "127.0.0.1 ", "0.0.0.0", "0.1.2.3",
        "224.0.0.1", "239.192.0.164", "255.255.255.255" };
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        m_GUIBridge.clear();
        post(command("Connect", { { "Direction", "ClientToServer" }, { "TargetIP", address } }));
        EXPECT_EQ(editorState(), 0);
        // The popup waiting for this attempt hears that it ended.
        EXPECT_TRUE(eventually([&] { return countCommands(m_GUIBridge.messages(), "ConnectFailed") == 1; }));
    }
    EXPECT_FALSE(m_Console->isConnected());

    // Without a target (the device control's after a project load) it is no attempt at all.
    ASSERT_EQ(m_Sync.getLogger().clear(), 0);
    m_GUIBridge.clear();
    post(command("Connect", { { "Direction", "ClientToServer" }, { "TargetIP", "" } }));
    post(command("Connect"));
    EXPECT_EQ(logIndex("cannot connect to"), -1);
    EXPECT_EQ(editorState(), 0);

    connectFully("ClientToServer");
    post(command("Connect", { { "Direction", "ClientToServer" }, { "TargetIP", "127.0.0.1" } }));
    EXPECT_EQ(editorState(), 6);
    EXPECT_EQ(countCommands(m_GUIBridge.messages(), "ConnectFailed"), 0) << "the link under way is not ended";
}

// A listener whose queue is full: the host drops further connection requests, so a connect to
// it stays pending.
class FullListener {
public:
    FullListener()
    {
        m_server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_server < 0 || ::bind(m_server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_server, 0) != 0
            || ::getsockname(m_server, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        for (int& client : m_clients) {
            client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~FullListener()
    {
        for (int client : m_clients)
            ::close(client);
        ::close(m_server);
    }
    uint16_t port() const { return m_port; }

private:
    int m_server = -1;
    int m_clients[4] = { -1, -1, -1, -1 };
    uint16_t m_port = 0;
};

TEST_F(SyncThreadTest, ATcpConnectThatNeverCompletesIsDroppedAfterTenSeconds)
{
    FullListener listener;
    ASSERT_NE(listener.port(), 0);
    ZephraClientSyncThread::setConsolePortForTests(listener.port());
    requestConnection("ClientToServer");
    ASSERT_TRUE(reachesState(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(editorState(), 2) << "the connect is still pending";
    SyncTest::g_clockOffset += 10100;
    EXPECT_TRUE(reachesState(0));
    ASSERT_EQ(settledWarningCount("WMID_EDITOR_CONNECT_FAILED", 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(warningCount("WMID_EDITOR_CONNECT_FAILED"), 1) << "the dropped attempt reports nothing more";
    EXPECT_EQ(warningCount("WMID_EDITOR_DISCONNECTED"), 0);
    EXPECT_EQ(warningCount("WMID_EDITOR_CONNECTED"), 0);
}

} // namespace
} // namespace EditorSyncTest
