// When "Sync" takes commands and runs its client: the run mode, the product state, the network
// interface chosen and its address changes.
#include "SyncThreadFixture.h"

namespace EditorSyncTest {
namespace {

TEST_F(SyncThreadTest, CommandsAreIgnoredOutsideNormalRunningAndWithAMessageId)
{
    post(command("Connect", { { "Direction", "ClientToServer" }, { "TargetIP", "127.0.0.1" } }, 3));
    EXPECT_EQ(editorState(), 0);
    announce("RunMode", 1);
    requestConnection("ClientToServer");
    EXPECT_EQ(editorState(), 0);
    EXPECT_FALSE(m_Console->isConnected());
    announce("RunMode", 0);
    connectFully("ClientToServer");
}

TEST_F(SyncThreadTest, StoppingTheClientWhileConnectedCleansUpFirst)
{
    connectFully("ServerToClient");
    ASSERT_TRUE(showArrived());
    announce("ProductState", 1);
    announce("RunMode", 2);
    ASSERT_TRUE(reachesState(0));
    EXPECT_EQ(settledWarningCount("WMID_EDITOR_DISCONNECTED", 1), 1);
    EXPECT_TRUE(eventually([&] { return !m_Console->isConnected(); }));
}

TEST_F(SyncThreadTest, AnAddressChangeOfTheChosenInterfaceRestartsOrStopsTheClient)
{
    announce("ProductState", 1);
    post(command("ChangeIPAddress", { { "Interface", "lan" }, { "Action", "Delete" } }));
    requestConnection("ClientToServer");
    EXPECT_EQ(editorState(), 0) << "no client after Delete";
    EXPECT_EQ(m_Sync.onAddressChanged("lan", 1), 0);
    ASSERT_TRUE(m_Sync.runOnThread([] {}));
    connectFully("ClientToServer");
    EXPECT_EQ(m_Sync.onAddressChanged(nullptr, 1), kFailed);
}

TEST_F(SyncThreadTest, ClientStartNeedsTheNamedInterfaceWhenThereAreSeveral)
{
    LoopbackQuery two({ "lan", "wlan" });
    OSSUPPORT::NetworkInterfaces interfaces(two, &vsockGetInterfaces, &SyncTest::editorApplication);
    int32_t unknown = 0;
    int32_t named = 0;
    ASSERT_TRUE(m_Sync.runOnThread([&] {
        ZephraClientSyncThread::setNetworkInterfacesForTests(&interfaces);
        m_Sync.stopClient();
        unknown = m_Sync.startClient("eth9");
        named = m_Sync.startClient("wlan");
        m_Sync.stopClient();
        ZephraClientSyncThread::setNetworkInterfacesForTests(&m_Interfaces);
    }));
    EXPECT_EQ(unknown, kFailed);
    EXPECT_EQ(named, 0);
}

TEST_F(SyncThreadTest, ANewInterfaceWhileConnectedLetsTheConsoleGoFirst)
{
    connectFully("ServerToClient");
    ASSERT_TRUE(showArrived());
    post(command("SetInterface", { { "Interface", "lan" } }));
    EXPECT_TRUE(reachesState(0));
    EXPECT_EQ(settledWarningCount("WMID_EDITOR_DISCONNECTED", 1), 1);
    EXPECT_TRUE(eventually([&] { return !m_Console->isConnected(); }));
    connectFully("ClientToServer");
}

} // namespace
} // namespace EditorSyncTest
