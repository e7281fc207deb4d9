/*
 * Sends reports through the console layer and checks what arrives at its three ends: console text
 * with a location prefix, a record in the log store, and a bare line in the thread log sink. The
 * fixture installs a recording sink for each test and removes it afterwards. A report is made
 * either by setReportLocation followed by reportError, or by reportErrorAt in one call. Later
 * tests cover the console printer and the logger on their own, and the last one runs without the
 * fixture to see every path with no console.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ConsoleFixture.h"
#include "klib/DebugConsole.h"
#include "klib/Report.h"
#include "klib/VersionWord.h"

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

// Global because the sink is a plain function without a context argument. It has no lock, so
// reports from several threads must not reach it.
std::vector<std::string> g_threadLog;
void recordThreadLog(const char* line)
{
    g_threadLog.push_back(line);
}

// A thread log that copies its lines to the console as the thread system does.
void reportingThreadLog(const char* line)
{
    // Stored before the nested report, so a second entry would appear here if the sink were called
    // again.
    g_threadLog.push_back(line);
    reportErrorAt("ThreadLogger", 107, "%s", line);
}

class ReportTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        g_threadLog.clear();
        setThreadLogSink(recordThreadLog);
    }
    // A null sink switches the thread log off, so reports made after the test no longer end up in
    // g_threadLog.
    void TearDown() override { setThreadLogSink(nullptr); }

    // Each test gets a new fixture object and with it an empty store.
    RecordingStore m_store;
};

TEST_F(ReportTest, DebugBreakGoesToConsoleStoreAndThreadLog)
{
    EXPECT_EQ(debugBreakReport("lib/TMS/TMSMutex", 57), 0);
    // The same text takes three forms: the console puts stars in front and ends the line, the
    // store keeps it without the line end, and the thread log keeps the line end without the
    // stars. Unlike reportErrorAt, a break report keeps the directories in the file name.
    EXPECT_EQ(m_console.text(), "****** K_DBGBRK lib/TMS/TMSMutex:[57]\n");
    const auto records = m_store.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, 1u);
    EXPECT_EQ(records[0].level, 5u);
    EXPECT_EQ(records[0].file, "lib/TMS/TMSMutex");
    EXPECT_EQ(records[0].line, 57);
    EXPECT_EQ(records[0].message, "K_DBGBRK lib/TMS/TMSMutex:[57]");
    EXPECT_EQ(g_threadLog, (std::vector<std::string>{"K_DBGBRK lib/TMS/TMSMutex:[57]\n"}));
}

TEST_F(ReportTest, MacroNamesThisFile)
{
    // The macro must stay on the very next line; anything put between the two makes the expected
    // number wrong.
    const int line = __LINE__ + 1;
    K_DBGBRK();
    EXPECT_EQ(m_console.text(), "****** K_DBGBRK ReportTest.cpp:[" + std::to_string(line) + "]\n");
}

TEST_F(ReportTest, MissingVersionOutputIsReported)
{
    EXPECT_EQ(makeVersionWord(nullptr, 1, 1, 2, 3, 'a'), kFailure);
    // The null output is both refused and reported. Place and number are compared literally, so
    // the reported pair must keep them.
    EXPECT_EQ(m_console.text(), "****** K_DBGBRK lib/klib/klib_makeVersion:[30]\n");
}

TEST_F(ReportTest, PairWritesLocationPrefixAndLevel)
{
    struct Row
    {
        const char* format;
        uint32_t level;
    };
    // The tag at the start of the text sets the level: [E] gives 3, [W] gives 2, and [i] or no tag
    // gives 1.
    for (const Row& row : {Row{"[E] Foo::bar - failed %d\n", 3}, Row{"[W] Foo::bar - odd %d\n", 2},
                           Row{"[i] Foo::bar - note %d\n", 1}, Row{"plain %d\n", 1}}) {
        m_console.clear();
        // The directories are cut at backslashes, leaving "Foo.cpp" for the console and the store.
        EXPECT_EQ(setReportLocation("C:\\work\\src\\Foo.cpp", 42), 0);
        EXPECT_EQ(reportError(row.format, 3), 0);
        char text[64];
        std::snprintf(text, sizeof(text), row.format, 3);
        // The name is padded to 23 columns and the line number to 5, so 42 prints as "[   42]".
        EXPECT_EQ(m_console.text(), std::string("Foo.cpp                \t[   42]:\t") + text);
        const auto records = m_store.records();
        ASSERT_FALSE(records.empty());
        // The console is cleared in each round but the store keeps growing, so the newest record
        // is the one to check.
        EXPECT_EQ(records.back().level, row.level) << row.format;
        EXPECT_EQ(records.back().file, "Foo.cpp");
        EXPECT_EQ(records.back().line, 42);
        EXPECT_EQ(records.back().message, text);
        EXPECT_EQ(g_threadLog.back(), text);
    }
}

TEST_F(ReportTest, AReportWithoutItsLineEndStillEndsItsConsoleLine)
{
    for (const char* format : { "[W] Foo::bar - no line end %d", "[W] Foo::bar - with line end %d\n" }) {
        m_console.clear();
        EXPECT_EQ(reportErrorAt("Foo.cpp", 7, format, 5), 0);
        const std::string console = m_console.text();
        ASSERT_FALSE(console.empty());
        EXPECT_EQ(console.back(), '\n') << format;
        // Together with the check of the last character this proves a line end is added when
        // missing and not doubled when present.
        EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << format;
    }
}

TEST_F(ReportTest, LevelComesFromTheFormattedText)
{
    // The thread log passes its lines on as "%s".
    EXPECT_EQ(reportErrorAt("lib/TMS/ThreadLogger", 107, "%s", "[E] AbstractThread[x] - bad\n"), 0);
    EXPECT_EQ(m_store.records().back().level, 3u);
    // Forward slashes are cut like backslashes.
    EXPECT_EQ(m_store.records().back().file, "ThreadLogger");
}

TEST_F(ReportTest, LocationAloneHoldsNoLock)
{
    EXPECT_EQ(setReportLocation("Foo.cpp", 1), 0);
    // The console lock is free: a second call of the pair never came.
    ASSERT_EQ(dbgc_lock(), 0);
    EXPECT_EQ(dbgc_unlock(), 0);
    // Setting a location prints nothing by itself; the prefix waits for the report.
    EXPECT_EQ(m_console.text(), "");
}

TEST_F(ReportTest, LinesOfThreadsNeverInterleave)
{
    constexpr int kLines = 100;
    // Needs no capture, since kLines is a constant expression. Both threads set their own location
    // before each report, so a shared location would mix up their prefixes.
    auto reporter = [](const char* file) {
        for (int i = 0; i < kLines; ++i) {
            setReportLocation(file, i);
            reportError("[i] %s line %d\n", file, i);
        }
    };
    // The recording sink appends to an unlocked vector, so it has to go before the threads start.
    setThreadLogSink(nullptr);
    std::thread first(reporter, "A.cpp");
    std::thread second(reporter, "B.cpp");
    first.join();
    second.join();

    // Every line is one whole report: the prefix of a file and line followed by that report's text.
    std::istringstream lines(m_console.text());
    int count = 0;
    for (std::string text; std::getline(lines, text); ++count) {
        // Both file names are five characters long.
        const std::string file = text.substr(0, 5);
        const size_t open = text.find('[');
        ASSERT_NE(open, std::string::npos) << text;
        // atoi skips the padding blanks after the bracket, so "[    7]" reads as 7.
        const int number = std::atoi(text.c_str() + open + 1);
        char expected[96];
        // File and number occur in the prefix and again in the text. Rebuilding the line from the
        // prefix therefore exposes a prefix that was joined to the other thread's text.
        std::snprintf(expected, sizeof(expected), "%-23s\t[%5d]:\t[i] %s line %d", file.c_str(), number,
                      file.c_str(), number);
        EXPECT_EQ(text, expected);
    }
    // The order between the threads is free, but no line may be missing or split.
    EXPECT_EQ(count, 2 * kLines);
}

TEST_F(ReportTest, ThreadLogSinkIsNotReentered)
{
    // This sink reports from inside a report. The nested report must still reach the console but
    // not the sink, or the two would call each other without end.
    setThreadLogSink(reportingThreadLog);
    EXPECT_EQ(reportErrorAt("Foo.cpp", 9, "[W] once\n"), 0);
    EXPECT_EQ(g_threadLog, (std::vector<std::string>{"[W] once\n"}));
    EXPECT_EQ(m_console.text(), "Foo.cpp                \t[    9]:\t[W] once\n"
                                "ThreadLogger           \t[  107]:\t[W] once\n");
}

TEST_F(ReportTest, ConsoleOutputOffSilencesPrintfOnly)
{
    // The channels are one shared instance, so the switch has to be turned back on for whatever
    // runs next.
    DBGC::ConsoleChannels::getInstance().setOutputOn(false);
    EXPECT_EQ(dbgc_printf("hidden %d\n", 1), 0);
    // The count covers the line end: "shown 2\n" has 8 characters.
    EXPECT_EQ(dbgc_printfNoLock("shown %d\n", 2), 8);
    DBGC::ConsoleChannels::getInstance().setOutputOn(true);
    EXPECT_EQ(dbgc_printf("shown %d\n", 3), 8);
    EXPECT_EQ(m_console.text(), "shown 2\nshown 3\n");
}

TEST_F(ReportTest, ConsoleTextIsCutAt400Bytes)
{
    const std::string longText(600, 'x');
    // One of the 400 bytes is for the terminator, which leaves 399 of the 600 characters.
    EXPECT_EQ(dbgc_printf("%s", longText.c_str()), 399);
    EXPECT_EQ(m_console.text(), std::string(399, 'x'));
}

class FailingOutput : public DBGC::IConsoleOutput
{
public:
    int32_t write(const char*, uint32_t) override { return static_cast<int32_t>(0x80000042); }
};

// A failing output loses the text; the printer still answers the characters printed.
TEST_F(ReportTest, PrintfAnswersTheCharactersDespiteAFailingOutput)
{
    FailingOutput failing;
    auto& channels = DBGC::ConsoleChannels::getInstance();
    ASSERT_EQ(channels.addOutput(&failing), 0);
    EXPECT_EQ(dbgc_printf("x"), 1);
    EXPECT_EQ(m_console.text(), "x");  // the other outputs still get the text
    // The output is a local object, so it must be taken out before it goes out of scope. Removing
    // it again fails because it is no longer listed.
    EXPECT_EQ(channels.removeOutput(&failing), 0);
    EXPECT_EQ(channels.removeOutput(&failing), kFailure);
}

TEST_F(ReportTest, LoggerRefusesBadKindAndFormat)
{
    auto& logger = DBGC::DataLogger::getInstance();
    // Kinds 0 and 1 are accepted and 2 is refused. The null file is stored as "(none)".
    EXPECT_EQ(logger.log(0, 2, nullptr, 0, "event %d", 1), 0);
    EXPECT_EQ(logger.log(2, 2, nullptr, 0, "kind %d", 2), kFailure);
    const char* noFormat = nullptr;
    // with an argument: a lone text as the format reads as printing untrusted text
    EXPECT_EQ(logger.log(1, 2, nullptr, 0, noFormat, 1), kFailure);
    const auto records = m_store.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, 0u);
    EXPECT_EQ(records[0].file, "(none)");
    EXPECT_EQ(records[0].message, "event 1");
}

// Without a debug console every path answers as "not initialised" and nothing breaks.
TEST(ReportWithoutConsoleTest, NothingIsSetUp)
{
    // The checks below mean something only while no console exists, so the test stops here if one
    // is still set up.
    ASSERT_FALSE(DBGC::ConsoleChannels::getInstance().isSetUp());
    ASSERT_FALSE(DBGC::DataLogger::getInstance().isInitialized());
    EXPECT_EQ(dbgc_printf("x"), 0);
    EXPECT_EQ(dbgc_printfNoLock("x"), 0);
    EXPECT_EQ(dbgc_lock(), kFailure);
    EXPECT_EQ(DBGC::DataLogger::getInstance().log(1, 1, "f", 1, "x"), kFailure);
    // The report calls answer 0 even so, while the lock and the logger answer failure.
    EXPECT_EQ(debugBreakReport("f", 1), 0);
    EXPECT_EQ(setReportLocation("f", 1), 0);
    EXPECT_EQ(reportError("[E] x\n"), 0);
}

} // namespace
