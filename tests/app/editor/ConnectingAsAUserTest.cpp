// The connection views driven as a user would, over the real "Sync" thread and "GUIBridge" under
// one root, against a test console on the loopback network.
#include "EditorLinkFixture.h"

#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "wmsg/WarningManager.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include <sys/socket.h>

#include <algorithm>

namespace EditorTest {
namespace {

class ConnectingAsAUserTest : public EditorLinkFixture {
};

TEST_F(ConnectingAsAUserTest, NothingListeningEndsWithConnectionFailedAndTheEditorUsableAgain)
{
    // 127.0.0.23 is this host too: the refused connection comes back at once, 2 and 0 in a row.
    ZephraClientSyncThread::setConsolePortForTests(SyncTest::freeLoopbackPort(SOCK_STREAM));
    connectTo("127.0.0.23");
    ASSERT_TRUE(endsIdle(1));
    TestConsoleGUI::spin(50);
    EXPECT_EQ(m_messages, std::vector<QString> { kConnectionFailed });
    EXPECT_TRUE(button("Connect")->isEnabled());
    EXPECT_TRUE(popup()->addressBox()->isEnabled());
    EXPECT_EQ(editorState(), 0);

    // The next attempt, now to the console, goes through.
    ZephraClientSyncThread::setConsolePortForTests(m_console->port());
    typeDirectAddress("127.0.0.1");
    const size_t asked = preparationsAsked();
    click(button("Connect"));
    ASSERT_TRUE(answerPreparation(asked));
    EXPECT_TRUE(TestConsoleGUI::spinUntil([this] { return popupShown().isEmpty(); }));
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_F(ConnectingAsAUserTest, AStateZeroThatCameBeforeConnectingIsNotLost)
{
    openPopupFromThePanel();
    // A link that ended before this popup was connecting: the popup still says so.
    m_gui.notifyView({ { QStringLiteral("_EditorState"), 0 } }, kPopupLayer, QStringLiteral("View_EditorPopupConnect"),
        false);
    EXPECT_EQ(m_messages, std::vector<QString> { kConnectionFailed });
    EXPECT_FALSE(popup()->isConnecting());
    EXPECT_EQ(popupShown(), QStringLiteral("View_EditorPopupConnect"));
}

// Connect closes the popup once synchronised: the control the user had focused behind it has the
// focus again (a click on a selected name plate then opens CH VIEW at once), not the popup's own
// password box, which took it while connecting.
TEST_F(ConnectingAsAUserTest, AConnectThatClosesThePopupGivesTheFocusBackBehindIt)
{
    QLineEdit behind(panel());
    behind.show();
    behind.setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(behind.window()->focusWidget(), &behind);
    connectFully("127.0.0.1");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(behind.window()->focusWidget(), &behind) << "the focus stays with the closed popup";
}

class ConnectingWithoutAClientTest : public ConnectingAsAUserTest {
protected:
    bool startsClient() const override { return false; }
};

TEST_F(ConnectingWithoutAClientTest, AnAttemptRefusedBeforeAnyStateStillEnds)
{
    connectTo("127.0.0.1");
    ASSERT_TRUE(endsIdle(1));
    TestConsoleGUI::spin(50);
    EXPECT_EQ(m_messages, std::vector<QString> { kConnectionFailed });
    EXPECT_EQ(editorState(), 0);
    EXPECT_FALSE(m_console->isConnected());
}

TEST_F(ConnectingAsAUserTest, AWrongPasswordShowsItsOneBox)
{
    connectTo("127.0.0.1", "wrong123");
    ASSERT_TRUE(endsIdle(1));
    ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return editorState() == 0; }));
    TestConsoleGUI::spin(50);
    // One failure, one box: the reason, and no bare "Connection Failed!" after it.
    EXPECT_EQ(m_messages, std::vector<QString> { kWrongPassword });
    EXPECT_EQ(popupShown(), QStringLiteral("View_EditorPopupConnect")) << "the reason was noted: no second popup";
    EXPECT_EQ(panel()->editorState(), 0u);
}

TEST_F(ConnectingAsAUserTest, ARefusedConsoleShowsItsBannerAboveThePopup)
{
    ASSERT_TRUE(m_console->setProperty("Specification/Unit/ProductName", 0, "TZ8"));
    connectTo("127.0.0.1");
    // The reason's box alone.
    ASSERT_TRUE(endsIdle(1));
    EXPECT_EQ(std::count(m_messages.begin(), m_messages.end(), kConnectionFailed), 0);

    UIWidgets::ViewHolder* holder = m_gui.holder(QStringLiteral("View_SystemMessage"));
    ASSERT_NE(holder, nullptr);
    QWidget* banner = holder->instance();
    ASSERT_NE(banner, nullptr);
    QWidget* editorArea = m_gui.mainWindow()->getEditorArea();
    // In, at the top of its layer, and the widget found there is the banner, not the popup.
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] {
        const QPoint centre = banner->mapTo(editorArea, banner->rect().center());
        QWidget* top = editorArea->childAt(centre);
        return banner->y() == 427 && (top == banner || banner->isAncestorOf(top));
    }));
    char name[40] = {};
    EXPECT_EQ(WMSG::WarningManager::getInstance()->getCurrentLowText(name, sizeof name), 0);
    // Outside the banner the popup still takes the clicks.
    QWidget* cancel = button("Cancel");
    EXPECT_TRUE(popup()->isAncestorOf(editorArea->childAt(cancel->mapTo(editorArea, cancel->rect().center()))));

    // Closed, the banner is among the console screen's views again.
    click(cancel);
    ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return popupShown().isEmpty(); }));
    EXPECT_EQ(banner->parentWidget(), m_gui.mainWindow()->getConsoleScreenArea());
}

TEST_F(ConnectingAsAUserTest, ATimeOutEndsTheLinkAsAClosedConnectionDoes)
{
    const struct {
        const char* how;
        bool closed;
    } rows[] = { { "closed connection", true }, { "receive time-out", false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        if (m_console == nullptr) {
            m_console = std::make_unique<SyncTest::SyncTestConsole>();
            ASSERT_TRUE(m_console->ready());
            ASSERT_TRUE(m_console->setProperty("Specification/Unit/ProductName", 0, "TZ8S"));
            ZephraClientSyncThread::setConsolePortForTests(m_console->port());
        }
        m_messages.clear();
        connectFully("127.0.0.1");
        if (row.closed)
            m_console.reset();
        else
            m_console->pause(true);
        // A reply the console had under way when paused restarts the receive clock: the clock is
        // pushed past the time-out again until the link ends.
        QElapsedTimer sincePush;
        auto linkEnded = [&] {
            if (!row.closed && (!sincePush.isValid() || sincePush.elapsed() >= 200)) {
                SyncTest::g_clockOffset += ZephraClientSyncThread::kReceiveTimeoutMs + 100;
                sincePush.start();
            }
            return panel()->editorState() == 0u;
        };
        // The link ended without the user asking: the panel is offline and offers the popup again.
        EXPECT_TRUE(TestConsoleGUI::spinUntil(linkEnded, 10000));
        EXPECT_TRUE(TestConsoleGUI::spinUntil(
            [this] { return popupShown() == QStringLiteral("View_EditorPopupConnect"); }));
        EXPECT_FALSE(popup()->isConnecting());
        EXPECT_EQ(editorState(), 0);
        EXPECT_TRUE(m_messages.empty());
        m_gui.doCloseLayer(kPopupLayer, QString());
        if (m_console != nullptr)
            m_console->pause(false);
    }
}

TEST_F(ConnectingAsAUserTest, TheTypedAddressIsKeptOnceSynchronisedAndOfferedAgain)
{
    connectFully("127.0.0.1");
    const ZEPHRA::ZephraEditorSetting& settings = ZEPHRA::ZephraEditorSetting::getInstance();
    EXPECT_EQ(settings.lastDirectIPAddress, QStringLiteral("127.0.0.1"));
    // On disk at once, as the next start reads it.
    const ZEPHRA::ZephraEditorSetting nextStart(settings.fileName());
    EXPECT_EQ(nextStart.lastDirectIPAddress, QStringLiteral("127.0.0.1"));

    ASSERT_EQ(command("Disconnect").sendWithWaitingTo("Sync"), 0);
    ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return popupShown() == QStringLiteral("View_EditorPopupConnect"); }));
    EXPECT_EQ(popup()->addressBox()->text(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(button("Connect")->isEnabled());
}

TEST_F(ConnectingAsAUserTest, NoAttemptGoesToAnAddressNoConsoleCanHave)
{
    openPopupFromThePanel();
    click(button("Direct IP"));
    EXPECT_EQ(popup()->addressBox()->text(), QStringLiteral("0.0.0.0"));
    for (const char* address : { "0.0.0.0", "0.0.0.1", "224.0.0.251", "255.255.255.255" }) {
        SCOPED_TRACE(address);
        typeDirectAddress(address);
        EXPECT_FALSE(button("Connect")->isEnabled());
        // Even pressed by the program, nothing goes out.
        popup()->releaseButton(button("Connect"));
        EXPECT_FALSE(popup()->isConnecting());
    }
    TestConsoleGUI::spin(50);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(editorState(), 0);
    EXPECT_FALSE(m_console->isConnected());
}

TEST_F(ConnectingAsAUserTest, ThePasswordBoxShowsAllEightCharacters)
{
    openPopupFromThePanel();
    QLineEdit* box = &popup()->passwordBox()->lineEdit()->edit();
    QTest::keyClicks(box, QStringLiteral("WWWWWWWW"));
    ASSERT_EQ(box->text().size(), 8);
    // QLineEdit keeps two pixels of its own on each side of the text.
    const int room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right() - 4;
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->displayText()), room);
}

} // namespace
} // namespace EditorTest
