// The edges of the console link as a user meets them in the whole editor: the disconnect popup's
// buttons and keys, the boxes that say why an attempt was refused, the event log of a failed
// attempt and the meters of a synchronising link.
#include "EditorLinkFixture.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "editor/EditorIdentity.h"
#include "editor/View_EditorPopupDisconnect.h"
#include "dbgc/dbgc_DataLogger.h"
#include "wmsg/WarningManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace EditorTest {
namespace {

using ZEPHRA::View_EditorPopupDisconnect;

const QString kDisconnectPopup = QStringLiteral("View_EditorPopupDisconnect");

class LeavingTheConsoleTest : public EditorLinkFixture {
protected:
    // Where the widget shows in the main window, which shows the editor window through a scene.
    static QPoint placeOnScreen(QWidget* widget, QWidget** top)
    {
        QWidget* editorWindow = widget->window();
        QPointF at = widget->mapTo(editorWindow, widget->rect().center());
        *top = editorWindow;
        if (const QGraphicsProxyWidget* proxy = editorWindow->graphicsProxyWidget()) {
            QGraphicsView* view = proxy->scene()->views().first();
            *top = view->window();
            return view->viewport()->mapTo(*top, view->mapFromScene(proxy->mapToScene(at)));
        }
        return at.toPoint();
    }
    // A press and a release at the widget's place on the screen, given to the desktop window, so
    // that whatever lies on top there takes them, as with a real mouse.
    static void clickOnScreen(QWidget* widget, bool twice = false)
    {
        ASSERT_NE(widget, nullptr);
        QWidget* top = nullptr;
        const QPoint at = placeOnScreen(widget, &top);
        ASSERT_NE(top->windowHandle(), nullptr);
        if (twice)
            QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void pressKey(Qt::Key key)
    {
        QWidget* top = m_gui.mainWindow();
        ASSERT_NE(top->windowHandle(), nullptr);
        QTest::keyClick(top->windowHandle(), key);
    }

    View_EditorPopupDisconnect* disconnectPopup()
    {
        UIWidgets::ViewHolder* holder = m_gui.holder(kDisconnectPopup);
        return holder != nullptr ? qobject_cast<View_EditorPopupDisconnect*>(holder->instance()) : nullptr;
    }
    UIWidgets::PAButton* disconnectButton(const char* name)
    {
        return disconnectPopup()->findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
    }
    // ONLINE, as the user presses it.
    void openDisconnectPopup()
    {
        clickOnScreen(panel()->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonConnect")));
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return popupShown() == kDisconnectPopup; }));
        EXPECT_EQ(disconnectPopup()->message(), QStringLiteral("Disconnect 127.0.0.1?"));
    }

    // The user's Disconnect went through: offline, the console saw the connection close, and no
    // connect popup was offered for the link the user ended.
    void expectLinkEndedByTheUser()
    {
        EXPECT_TRUE(TestConsoleGUI::spinUntil(
            [this] { return panel()->editorState() == 0u && !m_console->isConnected(); }));
        EXPECT_EQ(editorState(), 0);
        TestConsoleGUI::spin(50);
        EXPECT_TRUE(popupShown().isEmpty()) << popupShown().toStdString();
    }
    void expectLinkKept()
    {
        EXPECT_TRUE(TestConsoleGUI::spinUntil([this] { return popupShown().isEmpty(); }));
        TestConsoleGUI::spin(50);
        EXPECT_EQ(panel()->editorState(), 6u);
        EXPECT_EQ(editorState(), 6);
        EXPECT_TRUE(m_console->isConnected());
    }

    QWidget* banner()
    {
        UIWidgets::ViewHolder* holder = m_gui.holder(QStringLiteral("View_SystemMessage"));
        return holder != nullptr ? holder->instance() : nullptr;
    }
    bool bannerIn()
    {
        QWidget* shown = banner();
        return shown != nullptr && shown->isVisible() && shown->property("opacity").toDouble() == 1.0
            && shown->y() == 427;
    }
};

TEST_F(LeavingTheConsoleTest, DisconnectByAClickEndsTheLinkWhateverTheUserDidBefore)
{
    const struct {
        const char* before;
        std::function<void()> prepare;
    } rows[] = {
        { "nothing", [] {} },
        { "a banner showing",
            [this] {
                WMSG::WarningManager::getInstance()->show("WMID_GENERIC_DONE");
                ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return bannerIn(); }));
            } },
        { "the overview and the scene screen used",
            [this] {
                // The overview under them, as after the start.
                ASSERT_EQ(m_gui.doOpenView(QStringLiteral("View_Overview"), QVariantMap()), 0);
                ASSERT_EQ(m_gui.doOpenView(QStringLiteral("View_ServiceScene"), QVariantMap()), 0);
                ASSERT_TRUE(TestConsoleGUI::spinUntil(
                    [this] { return m_gui.layer(QStringLiteral("LayerService")).currentView() == "View_ServiceScene"; }));
                m_gui.doCloseLayer(QStringLiteral("LayerService"), QString());
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.before);
        connectFully("127.0.0.1");
        row.prepare();
        openDisconnectPopup();
        if (banner() != nullptr && bannerIn()) {
            // The banner's strip crosses the buttons' row; the banner shows above the dimmed editor.
            QWidget* area = m_gui.mainWindow()->getEditorArea();
            QWidget* shown = banner();
            QWidget* top = area->childAt(shown->mapTo(area, QPoint(40, 20)));
            EXPECT_TRUE(top == shown || shown->isAncestorOf(top));
        }
        clickOnScreen(disconnectButton("DisonnectButton"));
        expectLinkEndedByTheUser();
    }
}

TEST_F(LeavingTheConsoleTest, CancelByAClickKeepsTheLinkAlsoWithABannerShowing)
{
    connectFully("127.0.0.1");
    for (bool withBanner : { false, true }) {
        SCOPED_TRACE(withBanner ? "banner" : "no banner");
        if (withBanner) {
            WMSG::WarningManager::getInstance()->show("WMID_GENERIC_DONE");
            ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return bannerIn(); }));
        }
        openDisconnectPopup();
        clickOnScreen(disconnectButton("Cancel"));
        expectLinkKept();
    }
    // Pressed twice in a row, Disconnect still goes once and the panel stays offline.
    openDisconnectPopup();
    clickOnScreen(disconnectButton("DisonnectButton"), true);
    expectLinkEndedByTheUser();
}

TEST_F(LeavingTheConsoleTest, EscapeCancelsAndReturnConfirms)
{
    connectFully("127.0.0.1");
    openDisconnectPopup();
    pressKey(Qt::Key_Escape);
    expectLinkKept();

    // Tab does not take the keyboard away from the question.
    openDisconnectPopup();
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Return);
    expectLinkEndedByTheUser();
}

// A box that stays open while the user reads it: the attempt's end comes meanwhile.
class RefusalBoxesTest : public LeavingTheConsoleTest {
protected:
    void SetUp() override
    {
        LeavingTheConsoleTest::SetUp();
        ZEPHRA::setConnectionMessageSink([this](QWidget*, const QString& text, Qt::TextFormat) {
            m_messages.push_back(text);
            m_open.push_back(text);
            TestConsoleGUI::spinUntil([this] { return popup() != nullptr && !popup()->isConnecting(); });
            if (m_seenFirst.isEmpty())
                m_seenFirst = m_open.back();
            m_open.pop_back();
        });
    }

    std::vector<QString> m_open;
    QString m_seenFirst;
};

TEST_F(RefusalBoxesTest, EachRefusalShowsItsReasonOnTop)
{
    const struct {
        const char* what;
        const char* path;
        uint32_t session;
        const char* value;
        const char* password;
        QString reason;
    } rows[] = {
        { "wrong password", nullptr, 0, nullptr, "wrong123", kWrongPassword },
        { "another editor", "Status/CommSession/ClientType", 3, "Editor", kPassword,
            QStringLiteral("Connection Refused.<br>The selected mixer has already reached the maximum number of "
                           "connected devices.") },
        { "wrong product", "Specification/Unit/ProductName", 0, "TZ8", kPassword,
            QStringLiteral("Connection Refused!\nThe console's product name \"TZ8\" does not match this editor's "
                           "\"TZ8S\".") },
        { "wrong protocol", "Specification/Unit/ProtocolVersion", 0, "2.0", kPassword,
            QStringLiteral("Connection Refused!\nThe console's protocol version \"2.0\" does not match this "
                           "editor's \"1.0\".") },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        m_console.reset();
        m_console = std::make_unique<SyncTest::SyncTestConsole>();
        ASSERT_TRUE(m_console->ready());
        ASSERT_TRUE(m_console->setProperty("Specification/Unit/ProductName", 0, "TZ8S"));
        if (row.path != nullptr)
            ASSERT_TRUE(m_console->setProperty(row.path, row.session, row.value));
        ZephraClientSyncThread::setConsolePortForTests(m_console->port());
        m_messages.clear();
        m_seenFirst.clear();
        if (popupShown().isEmpty())
            openPopupFromThePanel();
        typeDirectAddress("127.0.0.1", row.password);
        click(button("Connect"));
        ASSERT_TRUE(endsIdle(1));
        // The link is let go in full before the next attempt.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return editorState() == 0; }, 10000));
        TestConsoleGUI::spin(50);
        const QStringList shown(m_messages.begin(), m_messages.end());
        // One failure, one box: the reason, never a bare "Connection Failed!" after it.
        EXPECT_EQ(m_seenFirst, row.reason);
        EXPECT_EQ(m_messages.size(), 1u) << shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(popupShown(), QStringLiteral("View_EditorPopupConnect")) << "no second popup";
    }
}

// "Sync" reports an attempt's end by a message of its own, which can come after the user started
// the next attempt: it ends none but its own.
TEST_F(LeavingTheConsoleTest, ALateEndOfTheAttemptBeforeLeavesTheNextOneRunning)
{
    connectTo("127.0.0.1", "wrong123");
    ASSERT_TRUE(endsIdle(1));
    ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return editorState() == 0; }));
    m_messages.clear();

    const size_t asked = preparationsAsked();
    typeDirectAddress("127.0.0.1");
    click(button("Connect"));
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return preparationsAsked() > asked; }));
    // As the bridge hands it over: the first attempt's end, late.
    TMS::AbstractMessage late = command("ConnectFailed");
    ASSERT_EQ(late.setStringParameter("Attempt", "1"), 0);
    m_gui.onReceiveMessage(late);
    EXPECT_TRUE(popup()->isConnecting());
    EXPECT_TRUE(m_messages.empty()) << m_messages.front().toStdString();

    ASSERT_TRUE(answerPreparation(asked));
    EXPECT_TRUE(TestConsoleGUI::spinUntil([this] { return panel()->editorState() == 6u; }));
    EXPECT_TRUE(TestConsoleGUI::spinUntil([this] { return popupShown().isEmpty(); }));
}

TEST_F(LeavingTheConsoleTest, TheEditorsBoxesCarryItsNameAndIcon)
{
    ZEPHRA::setConnectionMessageSink(nullptr);
    struct Seen {
        QString title;
        QImage icon;
        QString text;
        bool onDesktop;
    };
    std::vector<Seen> seen;
    // The user reads each box and presses its OK.
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        // Not drawn inside the scene that shows the editor window, with the toolkit's frame.
        const bool onDesktop = box->graphicsProxyWidget() == nullptr && box->windowHandle() != nullptr;
        seen.push_back({ box->windowTitle(), box->windowIcon().pixmap(32).toImage(), box->text(), onDesktop });
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    reader.start(20);
    connectTo("127.0.0.1", "wrong123");
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return !seen.empty() && !popup()->isConnecting(); }));
    reader.stop();

    const QImage editorIcon = ZEPHRA::editorIcon().pixmap(32).toImage();
    ASSERT_FALSE(editorIcon.isNull()) << "the editor has an icon of its own";
    ASSERT_EQ(seen.size(), 1u) << "one failure, one box";
    for (const Seen& box : seen) {
        SCOPED_TRACE(box.text.toStdString());
        EXPECT_EQ(box.title, QStringLiteral("TZ8 Editor"));
        EXPECT_EQ(box.icon, editorIcon);
        EXPECT_TRUE(box.onDesktop);
    }
}

// Whatever ended it, an attempt that never reached "Synchronized" is logged as a failed
// connection; only a link that was up is logged as "Disconnected".
TEST_F(LeavingTheConsoleTest, TheEventLogTellsAFailedAttemptFromAnEndedLink)
{
    // The debug console's store, as the running editor's console thread attaches it.
    DBGC::DataLoggerStore store;
    ASSERT_EQ(store.initialize(0, 300, 1000), 0);
    DBGC::DataLogger& log = DBGC::DataLogger::getInstance();
    log.attachStore(&store);
    struct Detach {
        ~Detach() { DBGC::DataLogger::getInstance().detachStore(); }
    } detach;
    const auto entries = [&log](const char* text) {
        int count = 0;
        const uint32_t total = log.getCount(DBGC::DataLogger::kEventLog);
        for (uint32_t i = 0; i < total; ++i) {
            DBGC::LogRecord record;
            if (log.getRecord(DBGC::DataLogger::kEventLog, i, record) == 0 && record.message == text)
                ++count;
        }
        return count;
    };
    const int failedBefore = entries("Connection Failed!");
    const int disconnectedBefore = entries("Disconnected");

    // Nothing listening.
    ZephraClientSyncThread::setConsolePortForTests(SyncTest::freeLoopbackPort(SOCK_STREAM));
    connectTo("127.0.0.1");
    ASSERT_TRUE(endsIdle(1));
    EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return entries("Connection Failed!") == failedBefore + 1; }));
    // A wrong password.
    ZephraClientSyncThread::setConsolePortForTests(m_console->port());
    typeDirectAddress("127.0.0.1", "wrong123");
    click(button("Connect"));
    ASSERT_TRUE(endsIdle(2));
    EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return entries("Connection Failed!") == failedBefore + 2; }));
    EXPECT_EQ(entries("Disconnected"), disconnectedBefore);

    // A link that was up and is ended by the user, to a console of its own.
    m_console.reset();
    m_console = std::make_unique<SyncTest::SyncTestConsole>();
    ASSERT_TRUE(m_console->ready());
    ASSERT_TRUE(m_console->setProperty("Specification/Unit/ProductName", 0, "TZ8S"));
    ZephraClientSyncThread::setConsolePortForTests(m_console->port());
    typeDirectAddress("127.0.0.1");
    const size_t asked = preparationsAsked();
    click(button("Connect"));
    ASSERT_TRUE(answerPreparation(asked));
    ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return panel()->editorState() == 6u; }));
    ASSERT_TRUE(showArrived());
    ASSERT_EQ(command("Disconnect").sendWithWaitingTo("Sync"), 0);
    EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return entries("Disconnected") == disconnectedBefore + 1; }));
    EXPECT_EQ(entries("Connection Failed!"), failedBefore + 2);
}

TEST_F(LeavingTheConsoleTest, MetersAreAskedForOnlyOnceSynchronized)
{
    MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress unicast(
        &fields, MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, "StaticSetup", "Editor/LevelMeter/Unicast/On");
    ASSERT_EQ(unicast.setValue(KVariant(static_cast<uint32_t>(1)), 0), 0);
    const auto count = [this](const char* name) {
        const std::vector<std::string> events = m_console->events();
        return std::count(events.begin(), events.end(), name);
    };

    // The clock moves on; the thread's timers have run on the moved clock once the console has
    // two keep-alives more: the one a moved clock brings, at the latest, is the second.
    const auto timersRunAfterMoving = [&](uint32_t ms) {
        const auto keepAlives = count("KeepAlive");
        SyncTest::g_clockOffset += ms;
        return TestConsoleGUI::spinUntil([&] { return count("KeepAlive") >= keepAlives + 2; });
    };
    // A meter request period passes while the link synchronises, in two halves on two steps (before
    // the preparation is answered, before the console answers the client type): a link whose
    // synchronisation stands still for ten seconds is dropped, and a busy machine's real time
    // counts as well.
    constexpr uint32_t kHalfPeriod = ZephraClientSyncThread::kMeterRequestPeriodMs / 2 + 100;
    m_console->answerClientType(false);
    const size_t asked = preparationsAsked();
    connectTo("127.0.0.1");
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return preparationsAsked() > asked; }));
    ASSERT_TRUE(timersRunAfterMoving(kHalfPeriod));
    ASSERT_EQ(command("Re:PrepareToSync").sendWithWaitingTo("Sync"), 0);
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return count("SetClientType") == 1; }));
    ASSERT_TRUE(timersRunAfterMoving(kHalfPeriod));
    EXPECT_EQ(count("RequestMeter"), 0) << "asked for while synchronising";

    m_console->answerClientType(true);
    ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return panel()->editorState() == 6u; }));
    EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return count("RequestMeter") == 1; }));

    ASSERT_EQ(command("Disconnect").sendWithWaitingTo("Sync"), 0);
    ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return panel()->editorState() == 0u; }));
    ASSERT_EQ(unicast.setValue(KVariant(static_cast<uint32_t>(0)), 0), 0);
}

} // namespace
} // namespace EditorTest
