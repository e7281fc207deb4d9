/*
 * Sets up the editor's connection views, the "Sync" and "GUIBridge" threads and a test console,
 * and offers steps that connect them as a user would. A click in the popup sends "Sync" to the
 * console; "Sync" then asks "DeviceControl" to prepare, a part played here by a recording thread,
 * and goes on when the test sends the reply. SetUp() must put the ports, the clock, the network
 * interfaces and the message sink in place before the threads start, and TearDown() stops the
 * threads before it takes these away. State is read from the root's system information, the panel
 * and the recorded messages.
 */
#pragma once

// The whole editor's connection views over the real "Sync" thread and "GUIBridge" under one root,
// against a test console on the loopback network, driven as a user would.
#include "EditorTestSupport.h"
#include "support/LoopbackInterfaces.h"
#include "support/ShiftedClock.h"
#include "support/SyncTestConsole.h"

#include "KMDP/kmdp_ports.h"
#include "KSDP/ksdp_ports.h"
#include "TMS/AbstractMessage.h"
#include "TMS/SystemThread.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraSystemInfoItems.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_LineEditIPAddress.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "editor/EditorConnectInputs.h"
#include "editor/View_EditorConnect.h"
#include "editor/View_EditorPopupConnect.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSyncThread.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "os/os.h"
#include "vcom/vsock.h"

#include <QDir>
#include <QTest>

#include <sys/socket.h>

#include <memory>

namespace EditorTest {

using ConsoleGUITest::TestConsoleGUI;
using ZEPHRA::View_EditorConnect;
using ZEPHRA::View_EditorPopupConnect;
using ZEPHRA::ZephraClientSyncThread;

inline const QString kPopupLayer = QStringLiteral("LayerEditorPopup");
inline const QString kConnectionFailed = QStringLiteral("Connection Failed!");
inline const QString kWrongPassword = QStringLiteral("Wrong Password!");
inline constexpr const char* kPassword = "abcd1234";

// The program's root with its two children of the link: "Sync" and "GUIBridge".
class LinkRoot : public TMS::SystemThread {
public:
    // Both threads are borrowed: they belong to the fixture and have to outlive this root.
    LinkRoot(ZephraClientSyncThread& sync, ZEPHRA::ZephraGUIBridgeThread& bridge)
        : TMS::SystemThread(1)
        , m_sync(sync)
        , m_bridge(bridge)
    {
    }
    // Releases the thread only while it still has a task id, so a root that was never initialized
    // is left alone.
    ~LinkRoot() override
    {
        if (getTaskId() != kNoId)
            release();
    }

protected:
    // The items are declared before the children are added, and the base class comes last so that
    // it finds both children in place.
    int32_t onInitialize(const TMS::ParameterMap& parameters) override
    {
        // The code has its top bit set and is therefore negative as an int32_t, unlike the 0 of
        // success.
        if (ZEPHRA::declareSystemInfoItems(*this) != 0)
            return static_cast<int32_t>(0x80000000u);
        m_sync.initialize("Sync", 0, 1, 20000, 20000, 100, 10, TMS::AbstractMessage::emptyParameters());
        addChildThread(&m_sync);
        m_bridge.initializeBridge(TMS::AbstractMessage::emptyParameters());
        addChildThread(&m_bridge);
        return TMS::SystemThread::onInitialize(parameters);
    }

private:
    ZephraClientSyncThread& m_sync;
    ZEPHRA::ZephraGUIBridgeThread& m_bridge;
};

// Builds a user message that carries only its command name; callers add further parameters before
// sending it.
inline TMS::AbstractMessage command(const char* name)
{
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, 0);
    message.setStringParameter("CommandName", name);
    return message;
}

class EditorLinkFixture : public EditorFixture {
protected:
    static void SetUpTestSuite()
    {
        EditorFixture::SetUpTestSuite();
        // Each bank's folder is created under the test's user data folder, so it exists before a
        // case starts "Sync".
        for (const ZephraClientSyncThread::BankRow& row : ZephraClientSyncThread::kBanks)
            QDir().mkpath(QDir(userDataFolder()).filePath(QString::fromLatin1(row.folder)));
        ASSERT_EQ(vsockStart(), VSOCK_OK);
        // Ports that are free at the moment replace the regular ones, which keeps a run apart from
        // other programs on the machine. The 0 in TearDownTestSuite() ends the override.
        KSDP::setDiscoveryPortForTests(SyncTest::freeLoopbackPort(SOCK_DGRAM));
        KMDP::setMeterPortsForTests(SyncTest::freeLoopbackPort(SOCK_DGRAM), SyncTest::freeLoopbackPort(SOCK_DGRAM));
    }
    static void TearDownTestSuite()
    {
        KMDP::setMeterPortsForTests(0, 0);
        KSDP::setDiscoveryPortForTests(0);
        EXPECT_EQ(vsockStop(), VSOCK_OK);
    }

    void SetUp() override
    {
        EditorFixture::SetUp();
        SyncTest::g_clockOffset = 0;
        osSetTimeHook(&SyncTest::shiftedClock);
        // Collects the texts in place of showing message boxes, which would wait for a user. The
        // function captures this fixture, so TearDown() has to put the previous sink back.
        m_previousSink = ZEPHRA::setConnectionMessageSink(
            [this](QWidget*, const QString& text, Qt::TextFormat) { m_messages.push_back(text); });
        ZEPHRA::ZephraEditorSetting::getInstance().lastDirectIPAddress = QStringLiteral("0.0.0.0");
        // Runs before the root does, so that "Sync" finds a receiver from its first message on.
        ASSERT_TRUE(m_deviceControl.run("DeviceControl"));
        // A console of the editor's model (TZ8S) unless a case says otherwise.
        m_console = std::make_unique<SyncTest::SyncTestConsole>();
        ASSERT_TRUE(m_console->ready());
        ASSERT_TRUE(m_console->setProperty("Specification/Unit/ProductName", 0, "TZ8S"));
        // The port and the interfaces are set before the root is initialized, because that
        // initializes "Sync".
        ZephraClientSyncThread::setConsolePortForTests(m_console->port());
        ZephraClientSyncThread::setNetworkInterfacesForTests(&m_interfaces);
        ASSERT_EQ(m_root.initialize("System", 0, 0, 20000, 20000, 100, 10, TMS::AbstractMessage::emptyParameters()), 0);
        // start() is called only once the root has reached its running phase.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return m_root.getPhase() == TMS::SystemThread::PHASE_RUNNING; }));
        ASSERT_EQ(m_root.start(TMS::AbstractMessage::emptyParameters()), 0);
        ASSERT_EQ(m_gui.attachSystemThread(&m_root, &m_root.getLogger()), 0);
        // Chosen already: the interface poll leaves "Sync" alone.
        m_gui.setNetworkInterfaceName(QStringLiteral("lan"));
        ASSERT_EQ(m_root.setSystemInfo("MMSState", 0, KVariant(static_cast<uint32_t>(1))), 0);
        ASSERT_EQ(m_root.commitSystemInfo(), 0);
        // The GUI's model appears some time after the state above is committed, and the view
        // opened below is built on it.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return m_gui.modelCore(15) != nullptr; }));
        if (startsClient())
            startClient();
        ASSERT_EQ(m_gui.doOpenView(QStringLiteral("View_EditorConnect"), QVariantMap()), 0);
    }

    // The root is released while the console, the interfaces and the clock hook still exist,
    // because its threads use them until they stop.
    void TearDown() override
    {
        m_gui.doCloseLayer(kPopupLayer, QString());
        m_root.release();
        m_console.reset();
        ZephraClientSyncThread::setConsolePortForTests(0);
        ZephraClientSyncThread::setNetworkInterfacesForTests(nullptr);
        osSetTimeHook(nullptr);
        ZEPHRA::setConnectionMessageSink(m_previousSink);
        ZEPHRA::ZephraEditorSetting::getInstance().directAddressMode = false;
    }

    // Without a "SetInterface" the client of "Sync" never starts.
    virtual bool startsClient() const { return true; }
    // Names the interface "lan", the one that m_query offers.
    void startClient()
    {
        TMS::AbstractMessage message = command("SetInterface");
        message.setStringParameter("Interface", "lan");
        ASSERT_EQ(message.sendWithWaitingTo("Sync"), 0);
    }

    // Reads the root's own value, or -1 if it cannot be read. The panel's editorState() is the
    // value that has reached the GUI and may lag behind.
    int32_t editorState()
    {
        KVariant value;
        return m_root.getSystemInfo(value, "EditorState", 0) == 0 ? value.getInteger() : -1;
    }

    // Relies on SetUp() having opened the view, so the holder is used without a check. popup() may
    // be called earlier and returns null until its view exists.
    View_EditorConnect* panel()
    {
        return qobject_cast<View_EditorConnect*>(m_gui.holder(QStringLiteral("View_EditorConnect"))->instance());
    }
    View_EditorPopupConnect* popup()
    {
        UIWidgets::ViewHolder* holder = m_gui.holder(QStringLiteral("View_EditorPopupConnect"));
        return holder != nullptr ? qobject_cast<View_EditorPopupConnect*>(holder->instance()) : nullptr;
    }
    QString popupShown() const { return m_gui.layer(kPopupLayer).currentView(); }
    UIWidgets::PAButton* button(const char* name) { return popup()->findChild<UIWidgets::PAButton*>(name); }

    // A failed ASSERT leaves only this helper: the caller goes on unless it checks the effect of
    // the click itself.
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    // As the user does it: the panel's button, "Direct IP", the address and the password.
    void openPopupFromThePanel()
    {
        click(panel()->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonConnect")));
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return popupShown() == QStringLiteral("View_EditorPopupConnect"); }));
        ASSERT_NE(popup(), nullptr);
    }
    void typeDirectAddress(const char* address, const char* password = kPassword)
    {
        // Clicked only when the mode is off, since a popup opened again may already be in direct
        // mode.
        if (!popup()->isDirectIP())
            click(button("Direct IP"));
        ASSERT_TRUE(popup()->isDirectIP());
        popup()->addressBox()->setText(QString::fromLatin1(address));
        QLineEdit* box = &popup()->passwordBox()->lineEdit()->edit();
        // Emptied first, so that the typed password replaces a remembered one instead of being
        // appended to it.
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(password));
    }
    void connectTo(const char* address, const char* password = kPassword)
    {
        openPopupFromThePanel();
        typeDirectAddress(address, password);
        // The button has to be enabled by the typed input, because a click on a disabled one would
        // do nothing.
        ASSERT_TRUE(button("Connect")->isEnabled());
        click(button("Connect"));
        ASSERT_TRUE(popup()->isConnecting());
    }

    // Counts over the whole record, which keeps growing during a case. A new request therefore
    // shows as a higher count than one taken earlier.
    size_t preparationsAsked()
    {
        size_t count = 0;
        for (const std::string& line : m_deviceControl.received())
            count += line.find("CommandName=PrepareToSync") != std::string::npos ? 1 : 0;
        return count;
    }
    // Plays "DeviceControl": answers the next preparation once asked for.
    bool answerPreparation(size_t askedBefore)
    {
        // With askedBefore at 1, for example, the old request does not count and the wait ends at
        // the second. Without a new request no reply is sent.
        const bool asked
            = TestConsoleGUI::spinUntil([&] { return preparationsAsked() > askedBefore; });
        return asked && command("Re:PrepareToSync").sendWithWaitingTo("Sync") == 0;
    }
    void connectFully(const char* address)
    {
        // Taken before the click: the request may arrive while connectTo() is still running, and a
        // later count would include it and wait for one more.
        const size_t asked = preparationsAsked();
        connectTo(address);
        ASSERT_TRUE(answerPreparation(asked));
        // The panel has to show state 6 first; the popup closing by itself is then awaited
        // separately.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return panel()->editorState() == 6u; }));
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return popupShown().isEmpty(); }));
    }

    // "DeviceControl" was told "Synchronized": a link ending now is a disconnection, not a put-back.
    bool showArrived()
    {
        return TestConsoleGUI::spinUntil([this] {
            // Both texts must be in the same recorded line, so a command with another status does
            // not count.
            for (const std::string& line : m_deviceControl.received())
                if (line.find("CommandName=Synchronize") != std::string::npos
                    && line.find("Status=Synchronized") != std::string::npos)
                    return true;
            return false;
        });
    }

    // The attempt ended as the user sees it: its boxes shown, the popup open and idle again.
    bool endsIdle(size_t boxes)
    {
        // Waits for at least this number of texts over the whole case, so a second attempt has to
        // include those of the first.
        return TestConsoleGUI::spinUntil(
                   [&] { return m_messages.size() >= boxes && popup() != nullptr && !popup()->isConnecting(); })
            && popupShown() == QStringLiteral("View_EditorPopupConnect");
    }

    std::vector<QString> m_messages;
    ZEPHRA::ConnectionMessageSink m_previousSink;
    ConsoleGUITest::RecordingThread m_deviceControl;
    std::unique_ptr<SyncTest::SyncTestConsole> m_console;
    // Declared before m_interfaces, which is built from it; members are constructed in the order
    // they are declared.
    SyncTest::LoopbackQuery m_query { { "lan" } };
    OSSUPPORT::NetworkInterfaces m_interfaces { m_query, &vsockGetInterfaces, &SyncTest::editorApplication };
    // The bridge finds the GUI system it serves when it is built.
    ZEPHRA::ZephraClientGUI m_gui;
    ZEPHRA::ZephraGUIBridgeThread m_bridge;
    ZephraClientSyncThread m_sync;
    // Declared last and so destroyed first, while the threads it refers to still exist.
    LinkRoot m_root { m_sync, m_bridge };
};

} // namespace EditorTest
