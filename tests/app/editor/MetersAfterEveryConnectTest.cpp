// Every link that reaches ONLINE shows the console's meters, however the link before it ended: the
// console killed and started again, the user's Disconnect, a console gone silent.
#include "EditorLinkFixture.h"

#include "KMDP/kmdp_ports.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "meterpool/MeterGroup.h"

#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

namespace EditorTest {
namespace {

class MetersAfterEveryConnectTest : public EditorLinkFixture {
protected:
    void SetUp() override
    {
        EditorLinkFixture::SetUp();
        ASSERT_EQ(m_unicast.setValue(KVariant(static_cast<uint32_t>(1)), 0), 0);
        m_console->streamMeters(true);
        ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
        for (int32_t each = 0; each < ZEPHRA::ZephraMeterPool::kCategoryCount && m_point < 0; ++each) {
            const METERPOOL::MeterGroup* group = pool.group(static_cast<uint32_t>(each));
            if (group != nullptr && group->kind() == 1)
                m_point = each;
        }
        ASSERT_GE(m_point, 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(m_unicast.setValue(KVariant(static_cast<uint32_t>(0)), 0), 0);
        EditorLinkFixture::TearDown();
    }

    uint8_t level() const
    {
        return ZEPHRA::ZephraMeterPool::getInstance().group(static_cast<uint32_t>(m_point))->level(0);
    }
    // The console's meters move between 40 and 120; dark is below.
    bool metersMove() const
    {
        return TestConsoleGUI::spinUntil([this] { return level() >= 40; });
    }

    // As the user sees it: the panel says so.
    bool offline()
    {
        return TestConsoleGUI::spinUntil([this] { return editorState() == 0 && panel()->editorState() == 0u; });
    }

    // As the user does it: the popup the panel reopened after a drop, or the panel's button.
    void connectAgain()
    {
        if (popupShown() != QStringLiteral("View_EditorPopupConnect"))
            openPopupFromThePanel();
        typeDirectAddress("127.0.0.1");
        const size_t asked = preparationsAsked();
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return button("Connect")->isEnabled(); }));
        click(button("Connect"));
        ASSERT_TRUE(answerPreparation(asked));
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return panel()->editorState() == 6u; }));
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return popupShown().isEmpty(); }));
    }

    // The console goes away without a word and a new one starts on another port.
    void killConsole()
    {
        m_console.reset();
        ASSERT_TRUE(offline());
        m_console = std::make_unique<SyncTest::SyncTestConsole>();
        ASSERT_TRUE(m_console->ready());
        ASSERT_TRUE(m_console->setProperty("Specification/Unit/ProductName", 0, "TZ8S"));
        m_console->streamMeters(true);
        ZephraClientSyncThread::setConsolePortForTests(m_console->port());
    }
    void disconnectByTheUser()
    {
        click(panel()->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonConnect")));
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return popupShown() == "View_EditorPopupDisconnect"; }));
        UIWidgets::ViewHolder* holder = m_gui.holder(QStringLiteral("View_EditorPopupDisconnect"));
        ASSERT_NE(holder, nullptr);
        click(holder->instance()->findChild<UIWidgets::PAButton*>(QStringLiteral("DisonnectButton")));
        ASSERT_TRUE(offline());
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return !m_console->isConnected(); }));
    }
    // Nothing comes from the console for the receive time-out.
    void silenceConsole()
    {
        m_console->pause(true);
        SyncTest::g_clockOffset += ZephraClientSyncThread::kReceiveTimeoutMs;
        ASSERT_TRUE(offline());
        m_console->pause(false);
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return !m_console->isConnected(); }));
    }

    MMSFUNC::FieldCollectionForPZ m_fields;
    MMSFUNC::MMSAddress m_unicast { &m_fields, MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, "StaticSetup",
        "Editor/LevelMeter/Unicast/On" };
    int32_t m_point = -1;
};

TEST_F(MetersAfterEveryConnectTest, MetersAfterEveryConnect)
{
    const struct {
        const char* how;
        std::function<void()> drop;
    } ways[] = {
        { "console killed", [this] { killConsole(); } },
        { "Disconnect", [this] { disconnectByTheUser(); } },
        { "silence", [this] { silenceConsole(); } },
    };
    connectAgain();
    ASSERT_TRUE(metersMove()) << "first connect";
    for (int round = 0; round < 10; ++round) {
        const auto& way = ways[round % 3];
        SCOPED_TRACE(testing::Message() << "after " << way.how << ", round " << round);
        way.drop();
        ASSERT_FALSE(HasFatalFailure());
        // Offline the meters are dark, so moving ones came over the new link.
        EXPECT_LT(level(), 40);
        connectAgain();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(metersMove());
    }
}

// Another program holds the meter port: the attempt says so, in one box, instead of ONLINE with
// dark meters; once the port is free, the next connect shows the meters.
TEST_F(MetersAfterEveryConnectTest, ALinkWhoseMetersCannotBeReceivedSaysSoInsteadOfOnline)
{
    const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(KMDP::meterPort(true));
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    connectTo("127.0.0.1");
    ASSERT_TRUE(answerPreparation(0));
    ASSERT_TRUE(endsIdle(1));
    ASSERT_TRUE(offline());
    TestConsoleGUI::spin(50);
    const QStringList shown(m_messages.begin(), m_messages.end());
    ASSERT_EQ(m_messages.size(), 1u) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(m_messages[0],
        QStringLiteral("Connection Failed!\nThis computer cannot receive the console's level meters on port %1.")
            .arg(KMDP::meterPort(true)));
    EXPECT_NE(panel()->editorState(), 6u);
    ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return !m_console->isConnected(); }));

    ::close(holder);
    m_messages.clear();
    connectAgain();
    EXPECT_TRUE(metersMove());
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
} // namespace EditorTest
