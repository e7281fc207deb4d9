/*
 * Points the editor at loopback ports and a test interface list, runs a console as a child
 * process, and works the connect views until both are synchronized. The setup object holds the
 * redirections for its lifetime and undoes them in its destructor, including the console port that
 * the linking function sets. It therefore has to exist before linking starts and outlive the link.
 * The console's port is known only once the child process has printed it.
 */
#include "ConsoleLink.h"

#include "RunningEditor.h"
#include "UserInput.h"
#include "support/SyncTestConsole.h"

#include "KMDP/kmdp_ports.h"
#include "KSDP/ksdp_ports.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_LineEditIPAddress.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "editor/View_EditorConnect.h"
#include "editor/View_EditorPopupConnect.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSyncThread.h"
#include "vcom/vsock.h"

#include <QLineEdit>
#include <QTest>

#include <sys/socket.h>

#include <atomic>

namespace EditorTest {

namespace {

    using ZEPHRA::View_EditorConnect;
    using ZEPHRA::View_EditorPopupConnect;

    const QString kPopupLayer = QStringLiteral("LayerEditorPopup");
    const QString kLinkInterface = QStringLiteral("lan");

    // The interfaces of the setup alive now, for the editor's interface choice.
    std::atomic<const OSSUPPORT::NetworkInterfaces*> g_linkInterfaces { nullptr };

    // Installed as a plain function, so it has no object of its own and reaches the setup through
    // the global pointer. With no setup alive it reports failure.
    int32_t readLinkInterfaces(std::vector<OSSUPPORT::InterfaceName>* list)
    {
        // Loaded once, so that the null check and the call use the same pointer.
        const OSSUPPORT::NetworkInterfaces* interfaces = g_linkInterfaces;
        return interfaces != nullptr ? interfaces->getInterfaceList(list) : OSSUPPORT::NetworkInterfaces::kFailed;
    }

    // Null when the view has no holder, no instance, or an instance of another type, so callers
    // can poll it while a view is still opening.
    template <typename View> View* shownView(ZEPHRA::ZephraClientGUI& gui, const char* name)
    {
        UIWidgets::ViewHolder* holder = gui.holder(QString::fromLatin1(name));
        return holder != nullptr ? qobject_cast<View*>(holder->instance()) : nullptr;
    }


} // namespace

// One setup at a time: the pointer and the ports are global, and the destructor resets them
// whichever setup wrote them last.
ConsoleLinkSetup::ConsoleLinkSetup()
    : m_interfaces(m_query, &vsockGetInterfaces, &SyncTest::editorApplication)
    , m_meterPort(SyncTest::freeLoopbackPort(SOCK_DGRAM))
{
    KSDP::setDiscoveryPortForTests(SyncTest::freeLoopbackPort(SOCK_DGRAM));
    KMDP::setMeterPortsForTests(SyncTest::freeLoopbackPort(SOCK_DGRAM), m_meterPort);
    ZEPHRA::ZephraClientSyncThread::setNetworkInterfacesForTests(&m_interfaces);
    // Set before the source is installed, so that the first read through it already finds the
    // interfaces.
    g_linkInterfaces = &m_interfaces;
    m_previousSource = ZEPHRA::setInterfaceListSource(&readLinkInterfaces);
}

ConsoleLinkSetup::~ConsoleLinkSetup()
{
    // The previous source comes back before the pointer is cleared; the other way round, a read in
    // between would get a failure.
    ZEPHRA::setInterfaceListSource(m_previousSource);
    g_linkInterfaces = nullptr;
    ZEPHRA::ZephraClientSyncThread::setNetworkInterfacesForTests(nullptr);
    ZEPHRA::ZephraClientSyncThread::setConsolePortForTests(0);
    KMDP::setMeterPortsForTests(0, 0);
    KSDP::setDiscoveryPortForTests(0);
}

// The child's first output line carries its port: "listening 40123" loses its 10 leading
// characters and leaves 40123. On a failed start, silence or another line, the port is not
// assigned here. Starting and the first output each have their own 60-second limit.
ConsoleProgram::ConsoleProgram(uint16_t meterPort, const QStringList& options)
{
    constexpr int kStartMs = 60000;
    m_process.start(QStringLiteral(TZ8_TEST_CONSOLE_PROGRAM),
        QStringList { QStringLiteral("--meter-port"), QString::number(meterPort) } + options);
    if (!m_process.waitForStarted(kStartMs) || !m_process.waitForReadyRead(kStartMs))
        return;
    const QByteArray line = m_process.readLine().trimmed();
    if (line.startsWith("listening "))
        m_port = static_cast<uint16_t>(line.mid(10).toUInt());
}

// Ends the console abruptly, without closing its input first, and waits so that the process is
// normally gone on return.
void ConsoleProgram::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

ConsoleProgram::~ConsoleProgram()
{
    // Its input ends: it leaves by itself.
    m_process.closeWriteChannel();
    // Without an argument the wait is limited to 30 seconds; a console that ignores the end of its
    // input is then killed.
    if (!m_process.waitForFinished())
        m_process.kill();
}

// Goes through the steps in the order a user would and returns false at the first one that fails.
// The port is set first, since the connection made further down needs it.
bool linkToConsole(ZEPHRA::ZephraClientGUI& gui, uint16_t consolePort, FirstSync direction)
{
    ZEPHRA::ZephraClientSyncThread::setConsolePortForTests(consolePort);
    // The editor picks its interface by itself, as on a machine with one adapter.
    if (!spinUntil([&] { return gui.networkInterfaceName() == kLinkInterface; }))
        return false;
    auto* panel = shownView<View_EditorConnect>(gui, "View_EditorConnect");
    // Clicked where the view shows each key, at whatever zoom.
    const auto click = [&gui](QWidget* widget) {
        if (widget == nullptr)
            return false;
        // Qualified because the lambda of the same name hides the function here.
        EditorTest::click(gui, widget);
        return true;
    };
    if (panel == nullptr || !click(panel->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonConnect"))))
        return false;
    // Assigned inside the polled condition and used by all later steps. The instance alone is not
    // enough: the popup must also be the current view of its layer.
    View_EditorPopupConnect* popup = nullptr;
    if (!spinUntil([&] {
            popup = shownView<View_EditorPopupConnect>(gui, "View_EditorPopupConnect");
            return popup != nullptr && gui.layer(kPopupLayer).currentView() == "View_EditorPopupConnect";
        }))
        return false;
    const auto button = [popup](const char* name) { return popup->findChild<UIWidgets::PAButton*>(name); };
    // By default the editor's show goes to the console, so that the editor shows what it showed
    // offline.
    const char* const directionButton
        = direction == FirstSync::kEditorToConsole ? "Button_PC_Console" : "Button_Console_PC";
    click(button(directionButton));
    // Unicast and Direct IP are clicked only when not already chosen. The check after them
    // confirms that all three choices took effect before anything is typed.
    if (!button("Unicast")->isOn())
        click(button("Unicast"));
    if (!popup->isDirectIP())
        click(button("Direct IP"));
    if (!popup->isDirectIP() || !button("Unicast")->isOn() || !button(directionButton)->isOn())
        return false;
    popup->addressBox()->setText(QStringLiteral("127.0.0.1"));
    QLineEdit* password = &popup->passwordBox()->lineEdit()->edit();
    // Emptied first, as typed keys would otherwise join any text already there.
    password->clear();
    QTest::keyClicks(password, QString::fromLatin1("abcd1234"));
    if (!spinUntil([&] { return button("Connect")->isEnabled(); }) || !click(button("Connect")))
        return false;
    // Synchronization comes first, then the popup layer has to empty, so on success no popup is
    // left on that layer to cover the editor for the clicks that follow.
    return spinUntil([&] { return panel->editorState() == ZEPHRA::ZephraClientSyncThread::kSynchronized; })
        && spinUntil([&] { return gui.layer(kPopupLayer).currentView().isEmpty(); });
}

} // namespace EditorTest
