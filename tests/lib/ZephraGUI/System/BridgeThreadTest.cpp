#include "ConsoleGUITestSupport.h"

#include "TMS/AbstractMessage.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "ZephraGUI/ZephraGUIReadyReport.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace ConsoleGUITest {
namespace {

bool eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 3000; ++i) { // at least 30 s: a bound only a hang reaches
        TestConsoleGUI::spin(10);
        if (condition())
            return true;
    }
    return false;
}

// A GUI system, a running "GUIBridge" and a recording "Diag".
class BridgeThreadTest : public ConsoleGUIFixture {
protected:
    void SetUp() override
    {
        ConsoleGUIFixture::SetUp();
        m_bridge = std::make_unique<ZEPHRA::ZephraGUIBridgeThread>();
        ASSERT_EQ(m_bridge->initializeBridge(TMS::AbstractMessage::emptyParameters()), 0);
        ASSERT_EQ(m_bridge->start(TMS::AbstractMessage::emptyParameters()), 0);
        ASSERT_TRUE(m_diag.run("Diag"));
    }
    void TearDown() override { m_bridge.reset(); }

    void sendDiag(const char* command, int32_t sequenceNo)
    {
        TMS::AbstractMessage message;
        message.prepare(TMS::AbstractMessage::KIND_USER, 0x10000000);
        message.setStringParameter("CommandName", command);
        message.setIntParameter("SequenceNo", sequenceNo);
        ASSERT_EQ(message.sendWithWaitingTo("GUIBridge"), 0);
    }

    TestConsoleGUI m_gui;
    std::unique_ptr<ZEPHRA::ZephraGUIBridgeThread> m_bridge;
    RecordingThread m_diag;
};

TEST_F(BridgeThreadTest, AUserMessageReachesTheGUISystemWithAllItsParameters)
{
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, 0);
    message.setStringParameter("CommandName", "Re:Initialize");
    message.setStringParameter("Target", "System");
    message.setIntParameter("Result", -3);
    ASSERT_EQ(message.sendWithWaitingTo("GUIBridge"), 0);

    ASSERT_TRUE(eventually([&] { return !m_gui.messages.empty(); }));
    const TMS::AbstractMessage& received = m_gui.messages.front();
    EXPECT_EQ(received.getId(), 0);
    EXPECT_STREQ(received.getParameter("CommandName").getString(), "Re:Initialize");
    EXPECT_STREQ(received.getParameter("Target").getString(), "System");
    EXPECT_EQ(received.getParameter("Result").getInteger(), -3);
    EXPECT_EQ(received.getParameters().size(), 3u);
}

// "GUIState" itself reaches the root through the bridge's commit (the editor's process test
// sees "ProductState" become 1); here: the report stays on the bridge and needs it.
TEST_F(BridgeThreadTest, TheGUIReadyReportStaysOnTheBridgeAndNeedsIt)
{
    ASSERT_EQ(ZEPHRA::reportGUIReady(), 0);
    sendDiag("DIAG_END", 1); // marker: messages are taken in order
    ASSERT_TRUE(eventually([&] { return !m_diag.received().empty(); }));
    EXPECT_TRUE(m_gui.messages.empty()) << "the report is no GUI message";

    m_bridge.reset();
    EXPECT_EQ(ZEPHRA::reportGUIReady(), kFailed) << "no bridge: the caller tries again later";
}

TEST_F(BridgeThreadTest, LcdOpensTheDiagnosisViewAndAnswersNothing)
{
    sendDiag("LCD", 7);
    ASSERT_TRUE(eventually([&] { return m_gui.shown("LayerDiag") == "View_DiagLcd"; }));
    const QVariantMap& properties = m_gui.holderOf("View_DiagLcd").view()->openProperties;
    EXPECT_EQ(properties.value("_Diag_CommandId"), QVariant(int32_t(32)));
    EXPECT_EQ(properties.value("_Diag_SequenceNo"), QVariant(uint32_t(7)));
    EXPECT_TRUE(m_gui.messages.empty()) << "a diagnosis command is no GUI message";

    sendDiag("DIAG_END", 1); // marker: answers come in order
    ASSERT_TRUE(eventually([&] { return !m_diag.received().empty(); }));
    EXPECT_EQ(m_diag.received(),
        std::vector<std::string> { "0x10000002 CommandName=DIAG_END Message= Result=1 SequenceNo=1" });
}

TEST_F(BridgeThreadTest, DiagnosisCommandsAreAnsweredByTheirKind)
{
    // Rows answered elsewhere and unknown names send nothing; the marker proves the order.
    for (const char* silent : { "VER_PLATFORM", "VER_RECORDER", "PRODUCT_TYPE", "NO_SUCH_CHECK" })
        sendDiag(silent, 3);
    sendDiag("DIAG_START", 5);
    sendDiag("BACKLIGHT", 6);
    sendDiag("mac_address", 9);
    ASSERT_TRUE(eventually([&] { return m_diag.received().size() >= 3; }));
    TestConsoleGUI::spin(50);
    EXPECT_EQ(m_diag.received(),
        (std::vector<std::string> { "0x10000002 CommandName=DIAG_START Message= Result=1 SequenceNo=5",
            "0x10000002 CommandName=BACKLIGHT Message= Result=0 SequenceNo=6",
            "0x10000002 CommandName=MAC_ADDRESS Message= Result=0 SequenceNo=9" }));
}

TEST_F(BridgeThreadTest, UserEventsBecomeEventFlagsAndUnknownOnesAreDropped)
{
    // Event 8 has no GUI-system event; event 5 runs on the next tick, after the model's changes
    // are drained (event 0's operation), as a project load wakes no one.
    ASSERT_EQ(m_bridge->setUserEvent(8), 0);
    ASSERT_EQ(m_bridge->setUserEvent(5), 0);
    ASSERT_TRUE(eventually([&] { return !m_gui.tickLog.empty(); }));
    TestConsoleGUI::spin(80);
    EXPECT_EQ(m_gui.tickLog, (std::vector<std::string> { "0", "5" }));
    EXPECT_EQ(m_gui.setEventFlag(8), kFailed);
    EXPECT_EQ(m_gui.setEventFlag(10), kFailed);
}

} // namespace
} // namespace ConsoleGUITest
