// The editor's "DebugConsole": its window wiring and its TCP console following "DebugState".
#include "EditorTestSupport.h"

#include "MMSFunc/mmsf_MMSAddress.h"
#include "TMS/AbstractMessage.h"
#include "TMS/SystemThread.h"
#include "ZephraCore/ZephraSystemInfoItems.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/ZephraDebugConsoleWindow.h"
#include "dbgc/modules/dbgc_ModuleMMS.h"
#include "editor/ZephraDebugConsoleThread.h"
#include "klib/KVariant.h"
#include "support/TcpClient.h"
#include "vcom/vsock.h"

#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using ConsoleGUITest::TestConsoleGUI;
using DbgcTest::freeLoopbackPort;

// Records the TCP console's starts and stops instead of making them, and the "DebugState" it
// has handled last.
class RecordingConsoleThread : public ZEPHRA::ZephraDebugConsoleThread {
public:
    // The port goes to the base constructor only; start and stop are overridden below, so the
    // assertions look at recorded calls and not at a connection.
    RecordingConsoleThread()
        : ZEPHRA::ZephraDebugConsoleThread(freeLoopbackPort(), "127.0.0.1")
    {
    }
    // Releasing here, and not leaving it to the base destructor, keeps the overrides and the
    // members they lock and fill alive while the thread ends. Once this destructor has finished,
    // virtual calls would reach the base versions.
    ~RecordingConsoleThread() override
    {
        if (getTaskId() != kNoId)
            release();
    }

    int32_t startEtherConsole() override { return record("start"); }
    int32_t stopEtherConsole() override { return record("stop"); }

    // Returns a copy made under the lock, so the test can compare it while the console thread goes
    // on recording.
    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    int32_t handledDebugState() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_handled;
    }

protected:
    // The base handler runs first and the state is stored last. Once handledDebugState() shows a
    // value, any start or stop made inside the base handler for it is therefore already in
    // m_calls.
    int32_t onChangeSystemInfo() override
    {
        const int32_t result = ZEPHRA::ZephraDebugConsoleThread::onChangeSystemInfo();
        KVariant value;
        getSystemInfo(value, "DebugState", 0);
        // Locked only after the base handler has returned: that handler can end up in record(),
        // which takes the same non-recursive mutex and would deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handled = value.getInteger();
        return result;
    }

private:
    int32_t record(const char* call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.emplace_back(call);
        return 0;
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    // -1 matches none of the announced states 0, 1 and 2, so a wait cannot succeed before the
    // first change is handled.
    int32_t m_handled = -1;
};

// A root with the product's shared items and the console thread as its stage-1 child.
class ConsoleRoot : public TMS::SystemThread {
public:
    explicit ConsoleRoot(TMS::AbstractThread& console)
        : TMS::SystemThread(1)
        , m_console(console)
    {
    }
    ~ConsoleRoot() override
    {
        if (getTaskId() != kNoId)
            release();
    }

protected:
    // The shared items are declared before the console is initialized and added, and the base
    // initialization comes last. If the declaration fails, the result is negative (0x80000000 as a
    // signed value) and the console stays uninitialized.
    int32_t onInitialize(const TMS::ParameterMap& parameters) override
    {
        if (ZEPHRA::declareSystemInfoItems(*this) != 0)
            return static_cast<int32_t>(0x80000000);
        m_console.initialize("DebugConsole", 0, 1, 20000, 20000, 100, 100, TMS::AbstractMessage::emptyParameters());
        addChildThread(&m_console);
        return TMS::SystemThread::onInitialize(parameters);
    }

private:
    // Only a reference is kept, so the console has to be declared before the root: locals are
    // destroyed in reverse order, and the root then goes first.
    TMS::AbstractThread& m_console;
};

class DebugConsoleThreadTest : public EditorTest::EditorFixture {
protected:
    // Starts the root with its console child and waits until the console runs.
    static void run(ConsoleRoot& root, TMS::AbstractThread& console)
    {
        ASSERT_EQ(root.initialize("System", 0, 0, 20000, 20000, 100, 100, TMS::AbstractMessage::emptyParameters()), 0);
        // A result of 0 from initialize() is not taken as readiness; start() is called only after
        // the running phase has been seen.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return root.getPhase() == TMS::SystemThread::PHASE_RUNNING; }));
        ASSERT_EQ(root.start(TMS::AbstractMessage::emptyParameters()), 0);
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return console.getStatus() == TMS::AbstractThread::RUN; }));
    }

    // ASSERT_* needs a function returning void, and a failure leaves only this helper, not the
    // test that called it.
    static void announce(TMS::AbstractThread& writer, uint32_t debugState)
    {
        ASSERT_EQ(writer.setSystemInfo("DebugState", 0, KVariant(debugState)), 0);
        ASSERT_EQ(writer.commitSystemInfo(), 0);
    }
};

TEST_F(DebugConsoleThreadTest, WithoutAWindowTheTcpConsoleFollowsDebugStateFromZeroToNonZeroAndBack)
{
    // A GUI system that is still registered would make this a different case, so its absence is
    // checked before the console exists.
    ASSERT_EQ(ZEPHRA::findGUISystem(), nullptr);
    RecordingConsoleThread console;
    ConsoleRoot root(console);
    run(root, console);

    struct Step {
        uint32_t state;
        // The whole log since the console was created, not just what this step adds.
        std::vector<std::string> calls;
    };
    // Neighbouring states differ, so the wait below cannot be met by the previous step's value.
    // Going 2, 1, 2 stays non-zero and adds no call after the first start; 0 adds one stop, and
    // the next 1 adds a second start.
    const Step steps[] = {
        { 2, { "start" } },
        { 1, { "start" } },
        { 2, { "start" } },
        { 0, { "start", "stop" } },
        { 1, { "start", "stop", "start" } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        announce(console, step.state);
        // Waits for the handled state and not for the calls, because steps such as 2 to 1 leave
        // the log unchanged and would give nothing to wait for.
        ASSERT_TRUE(TestConsoleGUI::spinUntil(
            [&] { return console.handledDebugState() == static_cast<int32_t>(step.state); }));
        EXPECT_EQ(console.calls(), step.calls);
    }
}

// The real TCP console on a free port of 127.0.0.1.
TEST_F(DebugConsoleThreadTest, AClientIsServedWhileDebugStateIsNonZero)
{
    ASSERT_EQ(vsockStart(), 0);
    {
        // Kept in a variable because the clients below must connect to the same port the console
        // was given.
        const uint16_t port = freeLoopbackPort();
        ZEPHRA::ZephraDebugConsoleThread console(port, "127.0.0.1");
        ConsoleRoot root(console);
        run(root, console);
        // No non-zero state has been announced yet, so nothing may be listening on the port.
        EXPECT_FALSE(DbgcTest::TcpClient().connectTo("127.0.0.1", port));

        announce(console, 1);
        DbgcTest::TcpClient client;
        // Connecting is retried, since the listener comes up some time after the announcement.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return client.connectTo("127.0.0.1", port); }));
        ASSERT_TRUE(client.readUntil("== [?]  Help Display\n\nTop>")) << client.received();

        // Going from 1 to 2 must leave the open connection alone; the same client sends its
        // commands afterwards.
        announce(console, 2);
        // Drops the greeting, so the text matched below comes from the answers to these commands.
        client.clearReceived();
        ASSERT_TRUE(client.send("thread\rtlist\r"));
        EXPECT_TRUE(client.readUntil("[Status]\n")) << client.received();
        // Matches only if the last listed row ends in RUN and the module's prompt follows
        // directly.
        EXPECT_TRUE(client.readUntil("RUN\nThread>")) << client.received();

        // Back at zero the server side has to close the client that is still connected, not merely
        // refuse new ones.
        announce(console, 0);
        EXPECT_TRUE(client.waitForClose());
    }
    // Comes after the inner scope, so client, root and console are gone before the sockets are
    // shut down.
    EXPECT_EQ(vsockStop(), 0);
}

TEST_F(DebugConsoleThreadTest, TheWindowAnswersTlist)
{
    // Declared before the GUI, so the settings are in place while it is built and are destroyed
    // after it.
    ConsoleGUITest::SettingsScope settings("[ProductInfo]\nApplicationType=Editor\n[Setting]\nUseDebugConsole=1\n");
    TestConsoleGUI gui;
    ZEPHRA::ZephraDebugConsoleWindow* window = gui.debugConsoleWindow();
    ASSERT_NE(window, nullptr);
    ZEPHRA::ZephraDebugConsoleThread console(freeLoopbackPort(), "127.0.0.1");
    ASSERT_EQ(console.initialize("DebugConsole", 0, 0, 20000, 20000, 100, 100, TMS::AbstractMessage::emptyParameters()),
        0);
    ASSERT_EQ(console.start(TMS::AbstractMessage::emptyParameters()), 0);
    // The prompt at the end of the pane shows that the greeting is complete and input can be
    // typed.
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return window->outputPane()->toPlainText().endsWith("Top>"); }))
        << window->outputPane()->toPlainText().toStdString();
    EXPECT_TRUE(window->outputPane()->toPlainText().contains("Debug Monitor"));

    // "tlist" belongs to the module "Thread": switch to it, then list.
    window->keyInput(QByteArray("thread\r"));
    window->keyInput(QByteArray("tlist\r"));
    // The name, three numeric columns and the status, each separated by at least one space, as in
    // "DebugConsole 7 1 0 RUN".
    const QRegularExpression row(QStringLiteral("DebugConsole +\\d+ +\\d+ +\\d+ +RUN"));
    EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return window->outputPane()->toPlainText().contains(row); }))
        << window->outputPane()->toPlainText().toStdString();
}

// Checked in the model, not in the printed answers: those go through the process's debug output,
// which the end of any earlier debug console thread of this process has closed for good.
TEST_F(DebugConsoleThreadTest, TheWindowReachesTheModelThroughMms)
{
    ConsoleGUITest::SettingsScope settings("[ProductInfo]\nApplicationType=Editor\n[Setting]\nUseDebugConsole=1\n");
    TestConsoleGUI gui;
    ZEPHRA::ZephraDebugConsoleWindow* window = gui.debugConsoleWindow();
    ASSERT_NE(window, nullptr);
    ZEPHRA::ZephraDebugConsoleThread console(freeLoopbackPort(), "127.0.0.1");
    ASSERT_EQ(
        console.initialize("DebugConsole", 0, 0, 20000, 20000, 100, 100, TMS::AbstractMessage::emptyParameters()), 0);
    ASSERT_EQ(console.start(TMS::AbstractMessage::emptyParameters()), 0);
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return window->outputPane()->toPlainText().endsWith("Top>"); }));

    // One index per level of the path: channel, fader, level.
    MMSFUNC::MMSAddress level(ConsoleGUITest::shippedField(0), nullptr, "InputChannel/Fader/Level");
    ASSERT_EQ(level.setIndices(0, 0, 0, 0, 0), 0);
    KVariant before;
    ASSERT_EQ(level.getValue(before), 0);
    // Picks a value that differs from the current one, so the check cannot pass before the write:
    // 250 becomes 300, anything else becomes 250.
    const int32_t written = before.getInteger() == 250 ? 300 : 250;
    // A failed read counts as no match, so the wait goes on instead of comparing an unset value.
    const auto levelIs = [&level](int32_t expected) {
        KVariant value;
        return level.getValue(value) == 0 && value.getInteger() == expected;
    };

    window->keyInput(QByteArray("/mms facade -s Mixing\r"));
    // The indices 0,0,0 address the same element that "level" reads directly.
    window->keyInput(QByteArray("/mms set -ad InputChannel/Fader/Level:0,0,0 " + QByteArray::number(written) + "\r"));
    EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return levelIs(written); }))
        << window->outputPane()->toPlainText().toStdString();
    DBGC::mmsReleaseFacade();
    // Puts the original level back for later users of the model; a failed EXPECT above does not
    // return, so this line is still reached.
    EXPECT_EQ(level.setValue(before, 0), 0);
}

} // namespace
