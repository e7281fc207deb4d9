/*
 * Tests the debug console's line editing, command dispatch, help, log listing and set-up without a
 * real terminal. Text typed into an in-memory channel goes through the console, whose echo and
 * answers collect in the channel's output, while RecordingModule keeps the argument lists that
 * reached a module. The fixture connects a new console for each test, so the greeting is already
 * in the output when the test body starts; tests that compare later output clear it first.
 */
#include "dbgc/dbgc_DataLogger.h"
#include "dbgc/dbgc_DebugConsole.h"

#include "TmsTestSupport.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "support/MemoryLowIO.h"
#include "support/RecordingModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DbgcTest::MemoryLowIO;
using DbgcTest::RecordingModule;
using Calls = std::vector<std::vector<std::string>>;

// As a signed number this is -2147483648, the value the module error line prints.
constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

// Counts the requests the console passes on, so that a test can see them arrive.
class Owner : public DBGC::IDebugConsoleCallback {
public:
    int32_t requestService(DBGC::DebugConsole*) override
    {
        ++requests;
        return 0;
    }
    int requests = 0;
};

// Makes a line of distinct arguments: words(3) gives "w0 w1 w2", without a blank at either end.
std::string words(int count)
{
    std::string line;
    for (int i = 0; i < count; ++i)
        line += (i == 0 ? "w" : " w") + std::to_string(i);
    return line;
}

class ConsoleTest : public TmsTest::TmsFixture {
protected:
    static void SetUpTestSuite() { ZEPHRA::ZephraProductInfo::getInstance().initialize(); }
    static void TearDownTestSuite() { ZEPHRA::ZephraProductInfo::getInstance().finalize(); }

    void SetUp() override
    {
        TmsFixture::SetUp();
        // These members are static and outlive a test, so calls or a failing result from an
        // earlier test would otherwise leak into this one.
        RecordingModule::calls.clear();
        RecordingModule::result = 0;
        ASSERT_EQ(m_console.initialize(&m_owner, &m_channel, DbgcTest::kTestModules, 3), 0);
        // Connecting is what prints the greeting; initialize alone does not start a session for
        // the user.
        m_console.onConnect(&m_channel);
    }

    Owner m_owner;
    MemoryLowIO m_channel;
    DBGC::DebugConsole m_console;
};

TEST_F(ConsoleTest, AUserIsGreetedWithTheBannerAndThePrompt)
{
    const std::string text = m_channel.output();
    // Position 0 means that nothing may come before the banner. Only the labels of the versions
    // are checked, not their values.
    EXPECT_EQ(text.find("\n== KORVAN "), 0u) << text;
    EXPECT_NE(text.find(" Debug Monitor\n==\n== Boot Loader Version : "), std::string::npos);
    EXPECT_NE(text.find("== Kernel Version      : "), std::string::npos);
    EXPECT_NE(text.find("== Program Version     : "), std::string::npos);
    // The size is asserted before the tail is cut out: with a shorter text the subtraction would
    // wrap round and substr would throw.
    const std::string ending = "==\n== [?]  Help Display\n\nTop>";
    ASSERT_GT(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
}

// One editing session: output holds the echo as well as the answers, and calls holds one argument
// list per module run, without the module's name.
struct LineCase {
    const char* name;
    std::string before;  // typed first, its output dropped
    std::string typed;
    std::string output;
    Calls calls;
};

TEST_F(ConsoleTest, LineEditing)
{
    const std::string a80(80, 'a');
    const std::string a85(85, 'a');
    // In the erasing case, "abc" loses two characters, each echoed as backspace, blank, backspace;
    // "a" remains and "d" makes it "ad". That literal is split after \x7f because the d would
    // otherwise be read as another hex digit. The !! cases show that a recall only puts the old
    // line back for editing: "tlist" appears after the prompt and runs when Enter follows. The two
    // argument cases sit on either side of the limit, 19 and 20.
    const LineCase cases[] = {
        { "85 characters run the first 80, all are echoed", "thread\r", a85 + "\r", a85 + "\r\nThread>", { { a80 } } },
        { "backspace on an empty line echoes nothing", "", "\b\x7f", "", {} },
        { "backspace and delete erase", "thread\r", "abc\b\x7f" "d\r", "abc\b \b\b \bd\r\nThread>", { { "ad" } } },
        { "an empty line shows the prompt", "", "\r", "\r\nTop>", {} },
        { "a line feed ends a line too", "", "/sync x\n", "/sync x\nTop>", { { "x" } } },
        { "!! recalls without running", "thread\rtlist\r", "!!\r", "!!\r\nThread>tlist", {} },
        { "!! then Enter runs", "thread\rtlist\r!!\r", "\r", "\r\nThread>", { { "tlist" } } },
        { "20 arguments are refused", "thread\r", words(20) + "\r", words(20) + "\r\nError: too many parameters\nThread>", {} },
        { "19 arguments run", "thread\r", words(19) + "\r", words(19) + "\r\nThread>",
            { { "w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10", "w11", "w12", "w13", "w14", "w15",
                "w16", "w17", "w18" } } },
        { "quotes group and separate", "thread\r", "a\"b c\"d\r", "a\"b c\"d\r\nThread>", { { "a", "b c", "d" } } },
        { "a comment ends the line", "thread\r", "tlog System # x\r", "tlog System # x\r\nThread>",
            { { "tlog", "System" } } },
        { "; and : start comments too", "thread\r", "x ;y\r:z\r", "x ;y\r\nThread>:z\r\nThread>", { { "x" } } },
        { "an unknown module", "", "/nosuch x\r", "/nosuch x\r\nError: command not found!\nTop>", {} },
        { "log refuses arguments", "", "log x\r", "log x\r\nError: argument\nTop>", {} },
        { "/ alone does nothing", "", "/\r", "/\r\nTop>", {} },
        { "a module name switches and ignores the rest", "", "THREAD tlist\r", "THREAD tlist\r\nThread>", {} },
        { "/module runs without switching", "", "/Thread tlist 3\r", "/Thread tlist 3\r\nTop>",
            { { "tlist", "3" } } },
        { ".. returns to Top", "thread\r", "..\r", "..\r\nTop>", {} },
        { "restart returns to Top and forgets the last line", "thread\rtlist\r", "restart\r!!\r",
            "restart\r\nTop>!!\r\nTop>", {} },
        { "other words go to the current module", "sync\r", "disconnect\r", "disconnect\r\nSync>",
            { { "disconnect" } } },
        { "Top ignores what it does not know", "", "whatever\r", "whatever\r\nTop>", {} },
    };
    for (const LineCase& c : cases) {
        // All cases fail on the same lines below, so the name tells which one it was.
        SCOPED_TRACE(c.name);
        // Starting the console anew returns it to Top and drops the remembered line, so the cases
        // do not depend on their order.
        m_console.finalize();
        ASSERT_EQ(m_console.initialize(&m_owner, &m_channel, DbgcTest::kTestModules, 3), 0);
        m_channel.type(c.before);
        m_channel.clearOutput();
        // Cleared after the preparation, so only the typed part counts: where tlist ran before and
        // Enter repeats it, one call is expected, not two.
        RecordingModule::calls.clear();
        m_channel.type(c.typed);
        EXPECT_EQ(m_channel.output(), c.output);
        EXPECT_EQ(RecordingModule::calls, c.calls);
    }
}

TEST_F(ConsoleTest, ANegativeModuleResultPrintsTheErrorLineWithTheNameAsGiven)
{
    RecordingModule::result = kFailure;
    m_channel.clearOutput();
    m_channel.type("/thread x\r");
    EXPECT_EQ(m_channel.output(), "/thread x\r\nError: Module=thread, ResultCode=-2147483648(0x80000000)\nTop>");
    // After a switch the error line takes the module's own spelling, "Thread", although "thread"
    // was typed; the /thread form above repeats the user's spelling.
    m_channel.type("thread\r");
    m_channel.clearOutput();
    m_channel.type("x\r");
    EXPECT_EQ(m_channel.output(), "x\r\nError: Module=Thread, ResultCode=-2147483648(0x80000000)\nThread>");
}

TEST_F(ConsoleTest, TopHelpListsTheCommonCommandsAndTheModules)
{
    m_channel.clearOutput();
    m_channel.type("?\r");
    const std::string text = m_channel.output();
    EXPECT_EQ(text.find("?\r\nTop Command help -----------------\n"), 0u) << text;
    // The leading line feed ties each entry to the start of a line, so a mention inside another
    // help text does not count.
    for (const char* line : { "\n..                  :", "\n; or : or #         :", "\nTop         ",
             "\nThread      ", "\nSync        " })
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The Japanese texts leave in Shift-JIS: no UTF-8 lead bytes of three-byte characters.
    EXPECT_EQ(text.find("\xE3"), std::string::npos);
}

TEST_F(ConsoleTest, LogListsTheDebugLogOldestFirst)
{
    DBGC::DataLoggerStore store;
    ASSERT_EQ(store.initialize(0, 300, 1000), 0);
    DBGC::DataLogger::getInstance().attachStore(&store);
    DBGC::DataLogger::getInstance().log(0, 2, nullptr, 0, "first\n");
    DBGC::DataLogger::getInstance().log(1, 1, "F.cpp", 3, "%s", std::string(255, 'z').c_str());
    m_channel.clearOutput();
    m_channel.type("log\r");
    // The logger is a singleton and the store a local, so it is detached before the store goes out
    // of scope.
    DBGC::DataLogger::getInstance().detachStore();
    // A listing line is cut at 255 characters, never overrun.
    EXPECT_EQ(m_channel.output(), "log\r\n0000) first\n0001) " + std::string(249, 'z') + "Top>");
}

TEST_F(ConsoleTest, InitializeRefusesAndAFailedOpenLeavesTheConsoleDetached)
{
    // The fixture has already initialized this console, and a second initialize without finalize
    // is refused.
    EXPECT_EQ(m_console.initialize(&m_owner, &m_channel, DbgcTest::kTestModules, 3), kFailure);
    DBGC::DebugConsole other;
    MemoryLowIO refusing;
    refusing.openResult = kFailure;
    EXPECT_EQ(other.initialize(&m_owner, &refusing, nullptr, 3), kFailure);
    EXPECT_EQ(other.initialize(&m_owner, &refusing, DbgcTest::kTestModules, 0), kFailure);
    EXPECT_EQ(other.initialize(&m_owner, &refusing, DbgcTest::kTestModules, 3), kFailure);
    EXPECT_NE(m_Console.text().find("[E] DebugConsole::initialize - Cannot initialize 'Low-level I/O'!\n"),
        std::string::npos);
    // After the failed open the console counts as never initialized, so finalize and process fail
    // as well.
    EXPECT_FALSE(other.isRunning());
    EXPECT_EQ(other.finalize(), kFailure);
    EXPECT_EQ(other.process(), kFailure);
    // The same object can be initialized once the channel opens, so the failed attempts left
    // nothing behind that blocks it.
    refusing.openResult = 0;
    EXPECT_EQ(other.initialize(&m_owner, &refusing, DbgcTest::kTestModules, 3), 0);
    EXPECT_EQ(other.finalize(), 0);
}

TEST_F(ConsoleTest, AChannelsServiceRequestReachesTheOwner)
{
    // The test calls the console in the channel's place; the request must reach the owner exactly
    // once.
    m_console.requestService(&m_channel);
    EXPECT_EQ(m_owner.requests, 1);
}

} // namespace
