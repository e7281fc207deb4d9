/*
 * Tests the log ring that keeps the newest lines of a thread and copies each line to the console.
 * A logger has to be prepared with a lock, a name and a line count before it can store anything,
 * and release takes it back to the unprepared state. The last test shows that reports made on a
 * thread of the system end up in that thread's own log.
 */
#include "TmsTestSupport.h"

#include "TMS/TMSMutex.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadLogger.h"
#include "klib/Report.h"

#include <string>

using namespace TMS;
using namespace TmsTest;

namespace {

class ThreadLoggerTest : public TmsFixture {
protected:
    // Index 0 is the oldest line still held, not the newest.
    std::string line(uint32_t index)
    {
        char text[ThreadLogger::kLineSize];
        EXPECT_EQ(m_Logger.getLine(index, text, sizeof text), 0);
        return text;
    }

    TMSMutex m_Lock { "TMSThread" };
    ThreadLogger m_Logger;
};

TEST_F(ThreadLoggerTest, FullRingKeepsTheNewestLines)
{
    ASSERT_EQ(m_Logger.prepare(&m_Lock, "Logger", 100), 0);
    for (int i = 1; i <= 150; ++i)
        ASSERT_EQ(m_Logger.log("line %d\n", i), 0);
    EXPECT_EQ(m_Logger.getCount(), 100u);
    EXPECT_EQ(line(0), "line 51\n");
    EXPECT_EQ(line(99), "line 150\n");
}

TEST_F(ThreadLoggerTest, LongLinesAreCutTo255Characters)
{
    ASSERT_EQ(m_Logger.prepare(&m_Lock, "Logger", 4), 0);
    const std::string text(300, 'x');
    ASSERT_EQ(m_Logger.log("%s", text.c_str()), 0);
    EXPECT_EQ(line(0), text.substr(0, 255));
}

TEST_F(ThreadLoggerTest, LinesAreCopiedToTheConsoleWithTheLoggersLocation)
{
    ASSERT_EQ(m_Logger.prepare(&m_Lock, "Logger", 4), 0);
    // Drops whatever was printed before, so the whole console text can be compared with one line.
    m_Console.clear();
    ASSERT_EQ(m_Logger.log("[E] Test[%s]::run - failed %d!\n", "T", 3), 0);
    // The file and line belong to the logger's own source. The expected number has to follow when
    // the reporting code in there moves.
    EXPECT_EQ(m_Console.text(), "ThreadLogger.cpp       \t[  107]:\t[E] Test[T]::run - failed 3!\n");
    EXPECT_EQ(m_Logger.getCount(), 1u) << "the console copy is not stored again";
}

TEST_F(ThreadLoggerTest, ClearGetLineAndPrepareResults)
{
    char text[8] = "x";
    EXPECT_EQ(m_Logger.prepare(nullptr, "Logger", 4), TMS_E_NOT_AVAILABLE);
    EXPECT_EQ(m_Logger.prepare(&m_Lock, "Logger", 0), TMS_E_FAILED);
    ASSERT_EQ(m_Logger.prepare(&m_Lock, "Logger", 4), 0);
    EXPECT_EQ(m_Logger.prepare(&m_Lock, "Again", 8), TMS_ALREADY_INITIALIZED);
    EXPECT_STREQ(m_Logger.getName(), "Logger");

    ASSERT_EQ(m_Logger.log("one\n"), 0);
    EXPECT_EQ(m_Logger.getLine(0, nullptr, 8), TMS_E_BAD_ARGUMENT);
    EXPECT_EQ(m_Logger.getLine(0, text, 0), TMS_E_BAD_ARGUMENT);
    // Index 4 lies behind the single stored line. The buffer held "x" and comes back as an empty
    // string, so the caller does not read old text.
    EXPECT_EQ(m_Logger.getLine(4, text, sizeof text), TMS_E_EMPTY);
    EXPECT_STREQ(text, "");
    // Three bytes leave room for two characters and the terminator, so "one" is cut to "on" and
    // the call still succeeds.
    EXPECT_EQ(m_Logger.getLine(0, text, 3), 0);
    EXPECT_STREQ(text, "on");

    EXPECT_EQ(m_Logger.clear(), 0);
    EXPECT_EQ(m_Logger.getCount(), 0u);

    EXPECT_EQ(m_Logger.release(), 0);
    EXPECT_EQ(m_Logger.getName(), nullptr);
    EXPECT_EQ(m_Logger.log("lost\n"), TMS_E_FAILED);
    EXPECT_EQ(m_Logger.clear(), TMS_E_FAILED);
}

TEST_F(ThreadLoggerTest, ReportsOfAThreadReachItsOwnLog)
{
    TestThread thread;
    ASSERT_EQ(thread.init("Reporter"), 0);
    ASSERT_TRUE(eventually([&] { return thread.getStatus() == AbstractThread::STOP; }));
    // The lines of the start-up are removed once STOP is reached, so only the two reports are left
    // to compare.
    thread.getLogger().clear();
    ASSERT_TRUE(thread.runOnThread([] {
        debugBreakReport("lib/TMS/Test", 12);
        reportErrorAt("Test.cpp", 34, "[W] Test - warned\n");
    }));
    EXPECT_EQ(logLines(thread), (std::vector<std::string> { "K_DBGBRK lib/TMS/Test:[12]\n", "[W] Test - warned\n" }));
    ASSERT_EQ(thread.release(), 0);
}

} // namespace
