/*
 * Tests the warning manager through the showWarning functions, with a fake clock, a recording
 * observer, a captured log and a captured console. The fixture gives the manager singleton the
 * application's table and the observer, and TearDown releases it so that its state does not reach
 * the next test. Tests post warnings, move g_nowMs forward and call onTimer, which drops expired
 * warnings and answers whether the set changed since the last poll. What the observer, the log and
 * the getters then report is compared with fixed values.
 */
#include "wmsg/ApplicationWarningRecords.h"
#include "wmsg/IWarningMessageCallback.h"
#include "wmsg/ShowWarning.h"
#include "wmsg/WarningManager.h"
#include "wmsg/WarningMessageRecord.h"
#include "wmsg/WarningMessageTableStatic.h"

#include "klib/ConsoleCapture.h"
#include "klib/DataLogger.h"
#include "klib/KVariant.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using WMSG::WarningManager;
using WMSG::WarningMessageRecord;
using WMSG::WarningMessageTableStatic;

namespace {

// The int32_t with just the top bit set, -2147483648. Tests compare with this exact value, so
// another negative result does not pass as the expected failure.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// Stands still until a test moves it, which makes expiry exact to the millisecond. Atomic because
// the threaded test advances it while other threads post warnings.
std::atomic<uint32_t> g_nowMs { 0 };

int32_t fakeClock(uint32_t* milliseconds)
{
    *milliseconds = g_nowMs.load();
    return 0;
}

// The lock and the console need the operating-system layer.
class OsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(osInitialize(), 0);
        osSetTimeHook(&fakeClock);
    }
    void TearDown() override
    {
        osSetTimeHook(nullptr);
        // The manager outlives the tests and keeps its lock.
        WarningManager::getInstance()->release();
    }
};

// Registered during static initialization, so it is in place before the tests run. GoogleTest
// takes ownership of the object and deletes it.
const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new OsEnvironment);

struct Notification {
    // True for onWarningShown, false for onWarningRemoved; both land in one list, which keeps
    // their relative order.
    bool shown;
    std::string key;
    int32_t code;
    uint32_t displayTimeMs;
    std::string text;
};

class RecordingObserver : public WMSG::IWarningMessageCallback {
public:
    void onWarningShown(const char* key, int32_t code, uint32_t displayTimeMs, const char* text) override
    {
        calls.push_back({ true, key, code, displayTimeMs, text });
    }
    void onWarningRemoved(const char* key, int32_t code, uint32_t displayTimeMs, const char* text) override
    {
        calls.push_back({ false, key, code, displayTimeMs, text });
    }
    std::vector<Notification> calls;
};

struct LogRecord {
    uint32_t kind;
    uint32_t level;
    // Keeps whether a file name was passed, not the pointer, which may not outlive the call.
    bool hasFile;
    int32_t line;
    std::string message;
};

class CapturingLogStore : public DBGC::ILogStore {
public:
    int32_t append(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* message) override
    {
        // Warnings posted from several threads can log at the same time. Tests read records
        // without this lock, so they must do so while no poster thread runs.
        std::lock_guard<std::mutex> guard(m_mutex);
        records.push_back({ kind, level, file != nullptr, line, message });
        return 0;
    }
    std::vector<LogRecord> records;

private:
    std::mutex m_mutex;
};

// The console line of a warning: an empty source name padded to 23, line 0.
std::string consoleLine(const std::string& text)
{
    return std::string(23, ' ') + "\t[    0]:\t" + text + "\n";
}

class WarningManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each fixture test starts from the same time, whatever an earlier test added to the
        // clock.
        g_nowMs = 100000;
        uint32_t count = 0;
        const WarningMessageRecord* records = WMSG::getApplicationWarningRecords(&count);
        ASSERT_EQ(table.setTable(WMSG::kApplicationTableName, records, count), 0);
        // The table has to come before the observer: addCallback fails while the manager has no
        // table.
        ASSERT_EQ(manager->setMessageTable(&table), 0);
        ASSERT_EQ(manager->addCallback(&observer), 0);
        DBGC::DataLogger::getInstance().attachStore(&logStore);
        ASSERT_TRUE(console.isActive());
    }
    void TearDown() override
    {
        DBGC::DataLogger::getInstance().detachStore();
        // Runs while the fixture's members still exist. The manager was given the addresses of
        // table and observer and must let go of them before they are destroyed with the fixture.
        manager->release();
    }

    std::string activeText(const char* key)
    {
        char text[WMSG::kWarningTextCapacity];
        // Code and display time are not wanted here, so null is passed for both. The marker in
        // angle brackets keeps "not active" apart from a warning whose text is empty.
        if (manager->getActiveText(nullptr, nullptr, text, sizeof text, key) != 0)
            return "<not active>";
        return text;
    }
    std::string currentLow()
    {
        char name[64];
        return manager->getCurrentLowName(name, sizeof name) == 0 ? name : "<none>";
    }
    std::string currentHigh()
    {
        char name[64];
        return manager->getCurrentHighName(name, sizeof name) == 0 ? name : "<none>";
    }
    size_t shownCount(const std::string& key) const
    {
        size_t n = 0;
        // && binds tighter than the conditional, so this adds 1 for a shown call with this key and
        // 0 for removals and other keys.
        for (const Notification& call : observer.calls)
            n += call.shown && call.key == key ? 1 : 0;
        return n;
    }

    WarningManager* manager = WarningManager::getInstance();
    WarningMessageTableStatic table;
    RecordingObserver observer;
    CapturingLogStore logStore;
    DBGC::ConsoleCapture console;
};

// Uses no fixture, because the fixture would set a table. The release at the start brings the
// singleton to the state without one, whatever ran before.
TEST(WarningManagerSetUp, EverythingFailsUntilATableIsSet)
{
    WarningManager* manager = WarningManager::getInstance();
    manager->release();
    RecordingObserver observer;
    // Filled beforehand to prove that a failing getter empties the buffer instead of leaving old
    // text in it.
    char name[64] = "stale";
    EXPECT_EQ(showWarning("WMID_PERMISSION_DENIED"), kFailed);
    EXPECT_EQ(manager->addCallback(&observer), kFailed);
    EXPECT_FALSE(manager->onTimer());
    EXPECT_FALSE(manager->hasWarnings());
    EXPECT_EQ(manager->getCurrentLowName(name, sizeof name), kFailed);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(manager->closeCurrentHigh(), kFailed);

    EXPECT_EQ(manager->setMessageTable(nullptr), kFailed);
    const WarningMessageRecord records[] = { { "WMID_A", 1, 0, 1, 0, 0, nullptr, "a" } };
    // The array holds one record but the count says 0; a table without records is refused like a
    // null one, and the manager stays without a table.
    WarningMessageTableStatic empty("E", records, 0);
    EXPECT_EQ(manager->setMessageTable(&empty), kFailed);
    EXPECT_EQ(showWarning("WMID_A"), kFailed);
}

// The clock runs from 100000: shown there, shown again at 100600, polled at 101600 when the age is
// exactly 1000, and polled at 101601 when it is 1001. Expiry therefore needs an age greater than
// the display time, counted from the latest show.
TEST_F(WarningManagerTest, ShownTwiceIsOneEntryLoggedTwiceAndExpiresAfterItsTime)
{
    EXPECT_EQ(showWarning("WMID_PERMISSION_DENIED"), 0);
    g_nowMs += 600;
    EXPECT_EQ(showWarning("WMID_PERMISSION_DENIED"), 0);
    EXPECT_TRUE(manager->onTimer()); // the shows changed the set
    EXPECT_EQ(shownCount("WMID_PERMISSION_DENIED"), 2u);
    EXPECT_EQ(logStore.records.size(), 2u);

    // The second show restarted the 1000 ms: still there at exactly 1000.
    g_nowMs += 1000;
    EXPECT_FALSE(manager->onTimer());
    EXPECT_EQ(currentLow(), "WMID_PERMISSION_DENIED");
    g_nowMs += 1;
    EXPECT_TRUE(manager->onTimer());
    EXPECT_FALSE(manager->hasWarnings());
    EXPECT_EQ(currentLow(), "<none>");
    ASSERT_FALSE(observer.calls.empty());
    const Notification& removed = observer.calls.back();
    EXPECT_FALSE(removed.shown);
    EXPECT_EQ(removed.key, "WMID_PERMISSION_DENIED");
    EXPECT_EQ(removed.code, 3);
    EXPECT_EQ(removed.displayTimeMs, 1000u);
    EXPECT_EQ(removed.text, "Permission Denied!");
    // The poll before this one already reported the removal, and nothing has changed since.
    EXPECT_FALSE(manager->onTimer());
}

// Observers hear of both shows, but the log gets one line while the warning stays active. Once it
// has expired at 1001 ms, the next show counts as new and is logged again.
TEST_F(WarningManagerTest, LogOnceWarningIsLoggedOnlyWhenNew)
{
    EXPECT_EQ(showWarning("WMID_UNAVAILABLE_KNOB"), 0);
    EXPECT_EQ(showWarning("WMID_UNAVAILABLE_KNOB"), 0);
    EXPECT_EQ(shownCount("WMID_UNAVAILABLE_KNOB"), 2u);
    EXPECT_EQ(logStore.records.size(), 1u);

    g_nowMs += 1001;
    EXPECT_TRUE(manager->onTimer());
    EXPECT_EQ(showWarning("WMID_UNAVAILABLE_KNOB"), 0);
    EXPECT_EQ(logStore.records.size(), 2u);
}

TEST_F(WarningManagerTest, NeverLoggedForOtherLogModes)
{
    // The third value, 2, is what sets this record apart from the other hand-made ones, which have
    // 0 there. The warning becomes active as usual but reaches neither the log store nor the
    // console.
    const WarningMessageRecord records[] = { { "WMID_QUIET", 1, 2, 1, 0, 0, nullptr, "quiet" } };
    WarningMessageTableStatic quiet("Q", records, 1);
    ASSERT_EQ(manager->setMessageTable(&quiet), 0);
    EXPECT_EQ(showWarning("WMID_QUIET"), 0);
    EXPECT_TRUE(manager->hasWarnings());
    EXPECT_TRUE(logStore.records.empty());
    EXPECT_TRUE(console.text().empty());
}

TEST_F(WarningManagerTest, EventLogLineCarriesTheTextAsData)
{
    // The argument contains printf conversions on purpose. They must come out unchanged in the log
    // and on the console, which fails if the finished text is ever used as a format string.
    const KVariant name("%s%d Ch", 1023);
    EXPECT_EQ(showWarningWithArgs("WMID_MENU_COPY", &name), 0);
    ASSERT_EQ(logStore.records.size(), 1u);
    const LogRecord& record = logStore.records[0];
    EXPECT_EQ(record.kind, 0u);
    EXPECT_EQ(record.level, 1u);
    EXPECT_FALSE(record.hasFile);
    EXPECT_EQ(record.line, 0);
    EXPECT_EQ(record.message, "%s%d Ch Parameters Copied");
    EXPECT_EQ(console.text(), consoleLine("%s%d Ch Parameters Copied"));

    EXPECT_EQ(showWarning("WMID_WRONG_WC"), 0);
    ASSERT_EQ(logStore.records.size(), 2u);
    EXPECT_EQ(logStore.records[1].level, 3u);
    // The capture accumulates, so the second check expects both lines, one after the other.
    EXPECT_EQ(console.text(),
        consoleLine("%s%d Ch Parameters Copied") + consoleLine("Wrong Word Clock sample rate! (Dante)"));
}

struct ArgumentsRow {
    const char* name;
    const char* key;
    std::vector<KVariant> values; // up to three; an empty value stands for a null pointer
    int32_t result;
    const char* text;
};

class WarningArguments : public WarningManagerTest, public ::testing::WithParamInterface<ArgumentsRow> { };

TEST_P(WarningArguments, FillThePlaceholdersInOrder)
{
    const ArgumentsRow& row = GetParam();
    const KVariant* values[3] = {};
    // An invalid KVariant in a row becomes a null pointer, and positions beyond the row's values
    // stay null from the initializer. A row may hold three values at most, the size of the array.
    for (size_t i = 0; i < row.values.size(); ++i)
        values[i] = row.values[i].isValid() ? &row.values[i] : nullptr;
    // Rows with one value go through showWarningWithArgs and longer ones through
    // showWarningWithValues, so the table covers both entry points.
    const int32_t result = row.values.size() == 1 ? showWarningWithArgs(row.key, values[0])
                                                  : showWarningWithValues(row.key, values[0], values[1], values[2]);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(activeText(row.key), row.text);
    ASSERT_FALSE(observer.calls.empty());
    // Checked for the kFailed rows as well: a failed substitution still shows the warning and
    // tells the observers.
    EXPECT_EQ(observer.calls.back().text, row.text);
}

// A null value is skipped without an error, so "%2" stays while "%3" is filled. In "TooLong", 90
// letters plus the 18 characters of " Parameters Copied" would make 108, more than the 100
// characters a text keeps; the placeholder then stays whole instead of being filled in part. The
// lambda makes the row name part of the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, WarningArguments,
    ::testing::Values(
        ArgumentsRow { "Integer", "WMID_MENU_COPY", { KVariant(int32_t(12)) }, 0, "12 Parameters Copied" },
        ArgumentsRow { "Text", "WMID_MENU_COPY", { KVariant("abc", 1023) }, 0, "abc Parameters Copied" },
        ArgumentsRow { "SceneNumberText", "WMID_RECALLED_SCENE", { KVariant("A05", 1023) }, 0, "SCENE #A05 Recalled" },
        ArgumentsRow {
            "Percent", "WMID_RECORDER_UPDATE_PROGRESS", { KVariant(int32_t(50)) }, 0, "PZREC UPDATING ... 50%" },
        ArgumentsRow { "ThreeValues", "WMID_RECALLED_LIBRARY",
            { KVariant(int32_t(3)), KVariant("Ch 1", 1023), KVariant("Ch 2", 1023) }, 0,
            "3 Parameters are Recalled from Ch 1 to Ch 2" },
        ArgumentsRow { "NullValueSkipped", "WMID_RECALLED_LIBRARY",
            { KVariant(int32_t(3)), KVariant(), KVariant("Ch 2", 1023) }, 0,
            "3 Parameters are Recalled from %2 to Ch 2" },
        ArgumentsRow { "NoArgumentLeavesPlaceholder", "WMID_MENU_COPY", { KVariant() }, 0, "%1 Parameters Copied" },
        // Shown all the same; the result tells that the argument had no place.
        ArgumentsRow {
            "NoPlaceholder", "WMID_PERMISSION_DENIED", { KVariant(int32_t(1)) }, kFailed, "Permission Denied!" },
        ArgumentsRow { "TooLong", "WMID_MENU_COPY", { KVariant(std::string(90, 'n').c_str(), 1023) }, kFailed,
            "%1 Parameters Copied" },
        // A failure stops the substitution: "%3" keeps its place.
        ArgumentsRow { "StopsAtFailure", "WMID_RECALLED_LIBRARY",
            { KVariant(int32_t(3)), KVariant(std::string(90, 'n').c_str(), 1023), KVariant("Ch 2", 1023) }, kFailed,
            "3 Parameters are Recalled from %2 to %3" }),
    [](const ::testing::TestParamInfo<ArgumentsRow>& info) { return info.param.name; });

TEST_F(WarningManagerTest, GivenTextReplacesTheMessageWithoutSubstitution)
{
    EXPECT_EQ(showWarningWithText("WMID_SYNC_ERROR", "Console says %1 and %s"), 0);
    EXPECT_EQ(activeText("WMID_SYNC_ERROR"), "Console says %1 and %s");
    EXPECT_EQ(logStore.records.back().message, "Console says %1 and %s");

    // Given text that is too long is cut from 150 to 100 characters and still succeeds, unlike an
    // argument that is too long, which fails and is left out.
    EXPECT_EQ(showWarningWithText("WMID_SYNC_ERROR", std::string(150, 't').c_str()), 0);
    EXPECT_EQ(activeText("WMID_SYNC_ERROR"), std::string(100, 't'));

    EXPECT_EQ(showWarningWithText("WMID_SYNC_ERROR", nullptr), kFailed);
    EXPECT_EQ(showWarningWithText("WMID_NOT_THERE", "text"), kFailed);
}

// A record with a null message is refused even when the caller brings its own text, and nothing
// becomes active.
TEST_F(WarningManagerTest, RecordWithoutTextIsRefused)
{
    const WarningMessageRecord records[] = { { "WMID_NO_TEXT", 1, 0, 1, 0, 0, nullptr, nullptr } };
    WarningMessageTableStatic noText("N", records, 1);
    ASSERT_EQ(manager->setMessageTable(&noText), 0);
    EXPECT_EQ(showWarning("WMID_NO_TEXT"), kFailed);
    EXPECT_EQ(showWarningWithText("WMID_NO_TEXT", "given"), kFailed);
    EXPECT_FALSE(manager->hasWarnings());
}

// Appends the argument in angle brackets; despite its name it changes no letter case. Any index
// but 1 is refused before the text is touched, which lets the test below provoke a failure with a
// second argument.
int32_t upperCaseSubstitution(char* text, uint32_t capacity, uint32_t index, const KVariant* value)
{
    if (capacity != WMSG::kWarningTextCapacity || index != 1)
        return kFailed;
    bool ok = false;
    const char* argument = value->getString(&ok);
    if (!ok)
        return kFailed;
    std::string replaced = std::string(text) + "<" + argument + ">";
    std::memcpy(text, replaced.c_str(), replaced.size() + 1);
    return 0;
}

TEST_F(WarningManagerTest, RecordsOwnSubstitutionIsCalledPerArgument)
{
    const WarningMessageRecord records[] = { { "WMID_OWN", 1, 0, 1, 0, 0, &upperCaseSubstitution, "own" } };
    WarningMessageTableStatic own("O", records, 1);
    ASSERT_EQ(manager->setMessageTable(&own), 0);
    const KVariant first("x", 1023);
    EXPECT_EQ(showWarningWithValues("WMID_OWN", &first, nullptr, nullptr), 0);
    EXPECT_EQ(activeText("WMID_OWN"), "own<x>");
    // This show starts again from the record's "own", or the text would grow to "own<x><x>". Index
    // 1 succeeds, index 2 is refused, and the result of the first substitution stays.
    EXPECT_EQ(showWarningWithValues("WMID_OWN", &first, &first, nullptr), kFailed);
    EXPECT_EQ(activeText("WMID_OWN"), "own<x>");
}

TEST_F(WarningManagerTest, DisplayTimeZeroStaysUntilClosed)
{
    EXPECT_EQ(showWarning("WMID_FILE_FORMAT_ERROR"), 0);
    EXPECT_TRUE(manager->onTimer());
    // A jump of 2147483647 ms from 100000 gives 2147583647, which still fits the unsigned clock.
    // Even that age does not expire a warning with display time 0.
    g_nowMs += 0x7FFFFFFF;
    EXPECT_FALSE(manager->onTimer());
    EXPECT_EQ(currentHigh(), "WMID_FILE_FORMAT_ERROR");
    EXPECT_EQ(currentLow(), "<none>");

    const size_t calls = observer.calls.size();
    EXPECT_EQ(manager->closeCurrentHigh(), 0);
    EXPECT_EQ(observer.calls.size(), calls); // closing tells no observer
    // Observers were not told, but the close still counts as a change for the next poll.
    EXPECT_TRUE(manager->onTimer());
    EXPECT_EQ(currentHigh(), "<none>");
    EXPECT_EQ(manager->closeCurrentHigh(), kFailed);
}

// Low and high warnings have separate current entries. Among the low ones code 5 wins over the
// later code 3, and equal codes go to the one shown last. Among the high ones code 32 stays ahead
// of code 30, although 30 was shown later.
TEST_F(WarningManagerTest, CurrentWarningIsTheHighestCodeThenTheLatest)
{
    EXPECT_EQ(showWarning("WMID_WRONG_WC"), 0); // code 5
    EXPECT_EQ(showWarning("WMID_OPERATION_FAILED"), 0); // code 3
    EXPECT_EQ(currentLow(), "WMID_WRONG_WC");
    EXPECT_EQ(manager->closeCurrentLow(), 0);
    EXPECT_EQ(currentLow(), "WMID_OPERATION_FAILED");

    EXPECT_EQ(showWarning("WMID_CANNOT_STORE"), 0); // code 3, shown last
    EXPECT_EQ(currentLow(), "WMID_CANNOT_STORE");
    EXPECT_EQ(showWarning("WMID_OPERATION_FAILED"), 0); // shown again: last again
    EXPECT_EQ(currentLow(), "WMID_OPERATION_FAILED");

    EXPECT_EQ(showWarning("WMID_MACADDRESS_ERROR"), 0); // code 32
    EXPECT_EQ(showWarning("WMID_LOW_BATTERY"), 0); // code 30
    EXPECT_EQ(currentHigh(), "WMID_MACADDRESS_ERROR");
    EXPECT_EQ(currentLow(), "WMID_OPERATION_FAILED");
}

// A page's menu results leave with the page: only low warnings of the prefix go, quietly.
TEST_F(WarningManagerTest, LowWarningsCloseByTheirKeysPrefix)
{
    const KVariant module("Gate", 1023);
    EXPECT_EQ(showWarningWithValues("WMID_MENU_PASTE", &module, nullptr, nullptr), 0);
    EXPECT_EQ(showWarningWithValues("WMID_MENU_COPY", &module, nullptr, nullptr), 0);
    EXPECT_EQ(showWarning("WMID_OPERATION_FAILED"), 0);
    EXPECT_EQ(showWarning("WMID_FILE_FORMAT_ERROR"), 0); // high
    // Uses up the change left by the shows, so the next true answer can come from the prefix close
    // alone.
    EXPECT_TRUE(manager->onTimer());
    const size_t calls = observer.calls.size();
    // The result is the number of warnings closed. Closing none gives 0 and leaves the poll answer
    // false, while a null prefix is a failure.
    EXPECT_EQ(manager->closeLowStartingWith("WMID_MENU_"), 2);
    EXPECT_EQ(observer.calls.size(), calls);
    EXPECT_TRUE(manager->onTimer());
    EXPECT_EQ(currentLow(), "WMID_OPERATION_FAILED");
    EXPECT_EQ(currentHigh(), "WMID_FILE_FORMAT_ERROR");
    EXPECT_EQ(manager->closeLowStartingWith("WMID_MENU_"), 0);
    EXPECT_FALSE(manager->onTimer());
    EXPECT_EQ(manager->closeLowStartingWith(nullptr), kFailed);
}

TEST_F(WarningManagerTest, CurrentNameMustFitTheBuffer)
{
    EXPECT_EQ(showWarning("WMID_WRONG_WC"), 0); // 13 characters
    // Room for the 13 characters and the terminator, an exact fit.
    char name[14];
    EXPECT_EQ(manager->getCurrentLowName(name, 14), 0);
    EXPECT_STREQ(name, "WMID_WRONG_WC");
    // Asks for the text, not the name: "Wrong Word Clock sample rate! (Dante)" has 37 characters.
    // The getters for the current warning fail and empty the buffer when the string does not fit,
    // while getActiveText cuts it.
    EXPECT_EQ(manager->getCurrentLowText(name, 13), kFailed);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(manager->getCurrentLowName(nullptr, 14), kFailed);
    EXPECT_EQ(manager->getCurrentLowName(name, 0), kFailed);
}

TEST_F(WarningManagerTest, ActiveTextGivesCodeTimeAndCutText)
{
    EXPECT_EQ(showWarning("WMID_DANTE_MODULE_ERROR_WARNING"), 0);
    int32_t code = -1;
    uint32_t displayTime = 1;
    // Holds five characters and the terminator, so the text is cut to "Dante" and the call still
    // succeeds.
    char text[6];
    EXPECT_EQ(manager->getActiveText(&code, &displayTime, text, sizeof text, "WMID_DANTE_MODULE_ERROR_WARNING"), 0);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(displayTime, 5000u);
    EXPECT_STREQ(text, "Dante");

    // The key is in the table but its warning is not active. The outputs are reset to 0 and an
    // empty text, so nothing from the successful call above remains.
    EXPECT_EQ(manager->getActiveText(&code, &displayTime, text, sizeof text, "WMID_WRONG_WC"), kFailed);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(displayTime, 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(manager->getActiveText(&code, &displayTime, text, sizeof text, nullptr), kFailed);
    EXPECT_EQ(manager->getActiveText(&code, &displayTime, nullptr, 6, "WMID_DANTE_MODULE_ERROR_WARNING"), kFailed);
}

TEST_F(WarningManagerTest, UnknownKeyChangesNothing)
{
    EXPECT_EQ(showWarning("WMID_PERMISSION_DENIED"), 0);
    // Takes the change made by the valid show; without this poll the later false answer could not
    // prove that the failed shows changed nothing.
    EXPECT_TRUE(manager->onTimer());
    const size_t calls = observer.calls.size();
    const size_t logged = logStore.records.size();
    // An unknown key, a key in the wrong case and a key one letter short: the lookup needs an
    // exact match.
    for (const char* key : { "WMID_NOT_THERE", "wmid_permission_denied", "WMID_PERMISSION_DENIE" })
        EXPECT_EQ(showWarning(key), kFailed) << key;
    EXPECT_EQ(showWarning(nullptr), kFailed);
    EXPECT_FALSE(manager->onTimer());
    EXPECT_EQ(observer.calls.size(), calls);
    EXPECT_EQ(logStore.records.size(), logged);
}

TEST_F(WarningManagerTest, ObserversAreCalledOncePerRegistrationInOrder)
{
    // Overrides just the shown callback. Ids are appended to the shared vector, so its contents
    // are the order of the calls.
    struct OrderObserver : WMSG::IWarningMessageCallback {
        OrderObserver(std::vector<int>& order, int id)
            : order(order)
            , id(id)
        {
        }
        void onWarningShown(const char*, int32_t, uint32_t, const char*) override { order.push_back(id); }
        std::vector<int>& order;
        int id;
    };
    std::vector<int> order;
    OrderObserver second(order, 2);
    OrderObserver third(order, 3);
    EXPECT_EQ(manager->addCallback(&observer), kFailed); // already registered
    EXPECT_EQ(manager->addCallback(nullptr), kFailed);
    EXPECT_EQ(manager->addCallback(&second), 0);
    EXPECT_EQ(manager->addCallback(&third), 0);
    EXPECT_EQ(manager->addCallback(&second), kFailed);

    EXPECT_EQ(showWarning("WMID_GENERIC_DONE"), 0);
    // The refused second registration of observer must not lead to a second call per show.
    EXPECT_EQ(shownCount("WMID_GENERIC_DONE"), 1u);
    EXPECT_EQ(order, (std::vector<int> { 2, 3 }));
    const Notification& shown = observer.calls.back();
    EXPECT_EQ(shown.code, 1);
    EXPECT_EQ(shown.displayTimeMs, 3000u);
    EXPECT_EQ(shown.text, "Done");
}

TEST_F(WarningManagerTest, ReleaseForgetsTableWarningsAndObservers)
{
    EXPECT_EQ(showWarning("WMID_GENERIC_DONE"), 0);
    manager->release();
    EXPECT_FALSE(manager->hasWarnings());
    EXPECT_EQ(showWarning("WMID_GENERIC_DONE"), kFailed);

    ASSERT_EQ(manager->setMessageTable(&table), 0);
    const size_t calls = observer.calls.size();
    // The table is back and the show succeeds, but the observer has to be registered anew after a
    // release, so it hears nothing.
    EXPECT_EQ(showWarning("WMID_GENERIC_DONE"), 0);
    EXPECT_EQ(observer.calls.size(), calls);
}

TEST_F(WarningManagerTest, NewTableEmptiesTheActiveList)
{
    EXPECT_EQ(showWarning("WMID_FILE_FORMAT_ERROR"), 0);
    EXPECT_TRUE(manager->onTimer());
    // Setting the very same table again also empties the list. The poll above took the earlier
    // change, so the true answer below comes from this call.
    ASSERT_EQ(manager->setMessageTable(&table), 0);
    EXPECT_FALSE(manager->hasWarnings());
    EXPECT_TRUE(manager->onTimer());
}

TEST_F(WarningManagerTest, EveryRecordCanBeActiveAtOnce)
{
    // The first round makes every record active, and the second shows them all again while the
    // list is full; neither may be refused for lack of room.
    for (uint32_t round = 0; round < 2; ++round) {
        for (uint32_t i = 0; i < table.getRecordCount(); ++i) {
            const WarningMessageRecord* record = WMSG::getApplicationWarningRecords(nullptr) + i;
            EXPECT_EQ(showWarning(record->name), 0) << record->name;
        }
    }
    g_nowMs += 10001;
    EXPECT_TRUE(manager->onTimer());
    // Only the warnings that stay until closed are left: 14 of the table.
    uint32_t closed = 0;
    // Closes the current high warning until none is left and the call fails. That hasWarnings is
    // then false shows that no low warning outlived the clock step.
    while (manager->closeCurrentHigh() == 0)
        ++closed;
    EXPECT_EQ(closed, 14u);
    EXPECT_FALSE(manager->hasWarnings());
}

TEST_F(WarningManagerTest, ObserverMayPostFromItsRemovalCallback)
{
    // Posting from inside the callback calls back into the manager while onTimer is still running.
    // The key test limits the repost to one warning, and result starts at -1 so that 0 proves the
    // callback ran and the post succeeded.
    struct Reposter : WMSG::IWarningMessageCallback {
        void onWarningRemoved(const char* key, int32_t, uint32_t, const char*) override
        {
            if (std::strcmp(key, "WMID_PERMISSION_DENIED") == 0)
                result = showWarning("WMID_OPERATION_FAILED");
        }
        int32_t result = -1;
    } reposter;
    ASSERT_EQ(manager->addCallback(&reposter), 0);
    EXPECT_EQ(showWarning("WMID_PERMISSION_DENIED"), 0);
    EXPECT_TRUE(manager->onTimer());
    g_nowMs += 1001;
    EXPECT_TRUE(manager->onTimer());
    EXPECT_EQ(reposter.result, 0);
    EXPECT_EQ(currentLow(), "WMID_OPERATION_FAILED");
    EXPECT_TRUE(manager->onTimer()); // the post from the callback counts for the next poll
}

TEST_F(WarningManagerTest, ThreadsPostWhileTheGuiPolls)
{
    uint32_t count = 0;
    const WarningMessageRecord* records = WMSG::getApplicationWarningRecords(&count);
    std::atomic<bool> failed { false };
    std::vector<std::thread> posters;
    for (uint32_t t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while the threads
        // start; the rest is captured by reference and outlives the joins below.
        posters.emplace_back([&, t] {
            const KVariant value(static_cast<int32_t>(t));
            for (uint32_t i = 0; i < 300; ++i) {
                // Each thread walks the table from its own offset, 0, 37, 74 or 111, wrapping at
                // the end, so the threads post a mix of different and equal keys.
                const char* key = records[(t * 37 + i) % count].name;
                const int32_t result = showWarningWithArgs(key, &value);
                // Texts without "%1" answer the substitution failure.
                if (result != 0 && result != kFailed)
                    failed = true;
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        // Moves the clock 300 times 50 ms, 15000 ms in all, so warnings can expire while others
        // are being posted. The getter's result is ignored, since there may be no current low
        // warning at that moment.
        g_nowMs += 50;
        manager->onTimer();
        char name[64];
        manager->getCurrentLowName(name, sizeof name);
    }
    for (std::thread& poster : posters)
        poster.join();
    EXPECT_FALSE(failed);
    // Holds after 15 seconds of fake time because nothing here closes the warnings that stay until
    // closed.
    EXPECT_TRUE(manager->hasWarnings());
}

struct LevelRow {
    int32_t code;
    int32_t level;
};

class LevelOfCode : public ::testing::TestWithParam<LevelRow> { };

TEST_P(LevelOfCode, FollowsTheGroupBands)
{
    EXPECT_EQ(WarningManager::levelOfCode(GetParam().code), GetParam().level);
}

// The rows sit at the band edges: codes 0 to 2 give level 0, 3 and 4 give 1, 5 to 9 give 2. The
// levels then start over with 10 to 19 at 0, 20 to 29 at 1, and 30 upwards at 2. The code forms
// the test name, so two rows must not share one.
INSTANTIATE_TEST_SUITE_P(Bands, LevelOfCode,
    ::testing::Values(LevelRow { 0, 0 }, LevelRow { 2, 0 }, LevelRow { 3, 1 }, LevelRow { 4, 1 }, LevelRow { 5, 2 },
        LevelRow { 9, 2 }, LevelRow { 10, 0 }, LevelRow { 19, 0 }, LevelRow { 20, 1 }, LevelRow { 29, 1 },
        LevelRow { 30, 2 }, LevelRow { 32, 2 }, LevelRow { 1000, 2 }),
    [](const ::testing::TestParamInfo<LevelRow>& info) { return "Code" + std::to_string(info.param.code); });

} // namespace
