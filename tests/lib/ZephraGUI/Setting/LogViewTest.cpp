/*
 * Tests the log screen from the record store through to the exported file. Records go into a fake
 * store attached to the logger singleton; the view reads them into a sorted list, and saveLog
 * writes them out. With application type "none" the file goes to the configured storage folder,
 * with "EDITOR" to the path the fake save dialog answers. Logger and product settings outlive a
 * test, so the fixture attaches and detaches the store, and tests that switch to the editor load
 * the "none" settings again at their end.
 */
#include "ConsoleScreen.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Service/LogItemCacheList.h"
#include "ZephraGUI/Setting/util_LogText.h"
#include "ZephraGUI/Setting/view_SettingLog.h"
#include "ZephraGUI/Setting/widget_LogListCell.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "klib/DataLogger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using ZEPHRA::LogItemCache;
using ZEPHRA::LogItemCacheList;
using ZEPHRA::View_SettingLog;
using ZEPHRA::Widget_LogListCell;
namespace LogText = ZEPHRA::LogText;

namespace {

// The lowest int32_t, with just the sign bit set, so a check for a negative result covers it too.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
const QRect kServiceRect(0, 46, 800, 434);
const char* const kDateFormat = "/StaticSetup/DateTime:0/DateFormat:0";
const char* const kTimeFormat = "/StaticSetup/DateTime:0/TimeFormat:0";
const char* const kStorage = "/Status/USBStorage:0/ConnectStatus:0";
const char* const kTransport = "/Status/Recorder:0/Transport:0/State:0";
const char* const kPlayContinue = "/Status/Recorder:0/Transport:0/PlayContinue:0";

// The casts to uint8_t cut off larger values without notice, so pass calendar numbers, with months
// counted from 1. Callers give string literals, which stay valid however the record holds its
// message.
DBGC::LogRecord makeRecord(uint32_t kind, int32_t level, int32_t year, int month, int day, int hour, int minute,
    int second, const char* message)
{
    DBGC::LogRecord record;
    record.kind = kind;
    record.level = level;
    record.year = year;
    record.month = static_cast<uint8_t>(month);
    record.day = static_cast<uint8_t>(day);
    record.hour = static_cast<uint8_t>(hour);
    record.minute = static_cast<uint8_t>(minute);
    record.second = static_cast<uint8_t>(second);
    record.message = message;
    return record;
}

// Two rings filled by the test; every event also lands in the debug ring.
class FixtureLogStore : public DBGC::ILogStore {
public:
    // Drops whatever the running code logs, so the rings hold just the records a test adds and the
    // row counts stay exact.
    int32_t append(uint32_t, uint32_t, const char*, int32_t, const char*) override { return 0; }
    uint32_t getCount(uint32_t buffer) override { return buffer < 2 ? static_cast<uint32_t>(rings[buffer].size()) : 0; }
    uint32_t getTotalCount(uint32_t buffer) override { return getCount(buffer); }
    int32_t getRecord(uint32_t buffer, uint32_t index, DBGC::LogRecord& record) override
    {
        // Index 0 is the record added first. A bad buffer or index leaves the caller's record
        // untouched.
        if (buffer >= 2 || index >= rings[buffer].size())
            return kFailed;
        record = rings[buffer][index];
        return 0;
    }
    void add(const DBGC::LogRecord& record)
    {
        // Kind 0 is an event and goes into both rings; other kinds go into ring 1 alone. The three
        // records of SetUp therefore give two entries in ring 0 and three in ring 1.
        if (record.kind == 0)
            rings[0].push_back(record);
        rings[1].push_back(record);
    }

    std::vector<DBGC::LogRecord> rings[2];
};

// The editor's save dialog answered by the test.
class DialogAnswerGUI : public ZEPHRA::ZephraGUISystem {
public:
    // Answers at once without showing a dialog, so a test has to set the answer before it triggers
    // a save.
    QString getLogFilePath(const QString& proposedName) const override
    {
        proposals.push_back(proposedName);
        return answer;
    }
    int32_t setLogFolder(const QString& folder) override
    {
        folders.push_back(folder);
        return 0;
    }

    // Left empty, it plays the part of a cancelled dialog.
    QString answer;
    // Mutable because getLogFilePath is const and still has to record what it was offered.
    mutable QStringList proposals;
    QStringList folders;
};

// The product settings of one application type with the storage folder given.
void loadProduct(const char* applicationType, const QString& storage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before load() runs.
    std::ofstream(QDir(folder.path()).filePath(QStringLiteral("SystemSetting.ini")).toStdString())
        << "[ProductInfo]\nApplicationType = " << applicationType << "\n[Setting]\nStoragePath = "
        << storage.toStdString() << "\n";
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // Not a fatal assertion, so the working directory is restored even when loading fails.
    EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().load(), 0);
    QDir::setCurrent(previous);
}

// The LOG screen over fixture log records and a fake model of its parameters.
class LogViewTest : public ::testing::Test {
protected:
    // Runs before the first fixture is constructed, because m_screen brings up widgets and Qt
    // needs its application object first.
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_storage.isValid());
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        for (const char* path : { kDateFormat, kTimeFormat, kStorage, kTransport, kPlayContinue,
                 "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0" })
            m_model.addParameter(path);
        // 2 is the state in which the tests expect saving to work; with 0 saveLog is expected to
        // fail.
        m_model.parameter(kStorage)->value = KVariant(int32_t { 2 });
        // The records are added oldest first. The middle one is of kind 1, so the event list shows
        // two rows, not three.
        m_records.add(makeRecord(0, 1, 2024, 3, 5, 13, 0, 0, "started, with a comma"));
        m_records.add(makeRecord(1, 3, 2024, 3, 5, 0, 5, 9, "two\nlines"));
        m_records.add(makeRecord(0, 3, 2025, 2, 1, 12, 0, 0, "last event"));
        DBGC::DataLogger::getInstance().attachStore(&m_records);
        loadProduct("none", m_storage.path());
    }
    void TearDown() override
    {
        // The view goes before the store is detached, so it can't ask the logger for records in
        // between.
        m_view.reset();
        DBGC::DataLogger::getInstance().detachStore();
    }
    // Builds and opens a fresh view in place of any earlier one. The returned reference ends with
    // the next open() or with TearDown, so tests that open again must use the new view.
    View_SettingLog& open()
    {
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", "View_SettingLog");
        m_view = std::make_unique<View_SettingLog>(m_info.get(), &m_screen.screen());
        EXPECT_EQ(m_view->open(kServiceRect, QVariantMap()), 0);
        return *m_view;
    }
    // Gives the messages in the order the list shows them, so a comparison checks both content and
    // sorting.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> shown;
        for (const LogItemCache& row : m_view->list().rows())
            shown.push_back(row.message);
        return shown;
    }
    // Clicks a column header and waits for the sort to change. A click either flips the direction
    // or moves to another column, so the state before the click is kept and a difference in either
    // one ends the wait.
    void releaseHeader(const char* name)
    {
        auto* header = m_view->findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
        ASSERT_NE(header, nullptr);
        const bool descending = m_view->list().sortDescending();
        const int32_t column = m_view->list().sortColumn();
        QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The header's release is queued.
        spinUntil([&] { return m_view->list().sortDescending() != descending || m_view->list().sortColumn() != column; });
    }
    QStringList logFiles() const
    {
        return QDir(m_storage.path()).entryList(QStringList { QStringLiteral("*.log") }, QDir::Files);
    }

    QTemporaryDir m_storage;
    FixtureLogStore m_records;
    FakeCollection m_model;
    DialogAnswerGUI m_guiSystem;
    // Takes m_guiSystem in its constructor, so that member must be declared before it. m_model
    // also stands earlier and so outlives the screen that is given its address.
    ConsoleScreen m_screen { m_guiSystem };
    ConsoleTest::WarningRecorder m_warnings;
    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    std::unique_ptr<View_SettingLog> m_view;
};

TEST(LogTextTest, TimeStampsFollowTheDateAndTimeFormats)
{
    LogItemCache item;
    item.year = 2024;
    item.month = 3;
    item.day = 5;
    // Date format 0 puts the month first, 1 the day, 2 the year, and the unknown 7 falls back to
    // 0. Time format 1 uses the 12-hour clock: hour 0 becomes 12 AM, 12 stays 12 PM and 21 becomes
    // 9 PM. Hours carry no leading zero, minutes and seconds do.
    const struct {
        int32_t hour, minute, second, dateFormat, timeFormat;
        const char* expected;
    } rows[] = {
        { 21, 7, 3, 0, 0, "03/05/2024 21:07:03" },
        { 21, 7, 3, 1, 0, "05/03/2024 21:07:03" },
        { 21, 7, 3, 2, 1, "2024/03/05 9:07:03 PM" },
        { 0, 5, 9, 0, 1, "03/05/2024 12:05:09 AM" },
        { 12, 0, 0, 0, 1, "03/05/2024 12:00:00 PM" },
        { 13, 0, 0, 1, 1, "05/03/2024 1:00:00 PM" },
        { 9, 0, 0, 7, 0, "03/05/2024 9:00:00" },
    };
    for (const auto& row : rows) {
        item.hour = row.hour;
        item.minute = row.minute;
        item.second = row.second;
        EXPECT_EQ(LogText::timeStamp(item, row.dateFormat, row.timeFormat).toStdString(), row.expected);
    }
    item.message = "a\nb\nc, d";
    // Line breaks vanish without a space in their place, which keeps a record on one line; commas
    // stay.
    EXPECT_EQ(LogText::comment(item), QStringLiteral("abc, d"));
    // Unlike in the time stamp, the hour is padded here, so names have a fixed width and sort by
    // time. The extension is not part of the base name.
    EXPECT_EQ(LogText::exportBaseName(2025, 2, 1, 9, 5, 7), QStringLiteral("TZ8_20250201_090507"));
}

TEST(LogTextTest, SeverityColoursByKindAndLevel)
{
    // For levels 1 to 3, kind 1 gets a darker shade than kind 0. Its levels 4 and 5 use the full
    // red of kind 0 at level 3, and levels outside the range, such as 0 and 9, fall back to grey.
    const struct {
        int32_t kind, level;
        const char* colour;
    } rows[] = { { 0, 1, "#808080" }, { 1, 1, "#404040" }, { 0, 2, "#ffff60" }, { 1, 2, "#aaaa40" },
        { 0, 3, "#ff6060" }, { 1, 3, "#aa4040" }, { 1, 4, "#ff6060" }, { 1, 5, "#ff6060" }, { 0, 9, "#808080" },
        { 1, 0, "#808080" } };
    for (const auto& row : rows)
        EXPECT_EQ(Widget_LogListCell::severityColour(row.kind, row.level).name().toStdString(), row.colour)
            << row.kind << "/" << row.level;
}

TEST_F(LogViewTest, RowsShowNewestFirstAndTheHeadersToggleTheSort)
{
    View_SettingLog& view = open();
    QString title;
    EXPECT_EQ(view.title(title), 0);
    EXPECT_EQ(title, QStringLiteral("LOG"));
    EXPECT_EQ(messages(), (std::vector<std::string> { "last event", "started, with a comma" }));
    releaseHeader("TitleTimeStamp");
    EXPECT_FALSE(view.list().sortDescending());
    EXPECT_EQ(messages(), (std::vector<std::string> { "started, with a comma", "last event" }));
    releaseHeader("TitleTimeStamp");
    EXPECT_TRUE(view.list().sortDescending());
    // The list was descending before this click, so the ascending result shows that a new column
    // starts with its own direction. In ascending text order "last event" comes before "started".
    releaseHeader("TitleComment");
    EXPECT_EQ(view.list().sortColumn(), LogItemCacheList::kColumnMessage);
    EXPECT_FALSE(view.list().sortDescending());
    EXPECT_EQ(messages(), (std::vector<std::string> { "last event", "started, with a comma" }));
    auto* cell = view.findChild<Widget_LogListCell*>(QStringLiteral("Widget_LogListCell"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->size(), QSize(718, 24));
}

TEST_F(LogViewTest, SaveNeedsRecordsReadyStorageAndAnIdleRecorder)
{
    View_SettingLog& view = open();
    // The model values in this test change without a notify, so the view has to read them again by
    // itself; each check waits for that instead of testing at once.
    EXPECT_TRUE(spinUntil([&] { return view.saveButton()->isEnabled(); }));
    m_model.parameter(kTransport)->value = KVariant(int32_t { 1 });
    EXPECT_TRUE(spinUntil([&] { return !view.saveButton()->isEnabled(); }));
    m_model.parameter(kTransport)->value = KVariant(int32_t { 0 });
    m_model.parameter(kPlayContinue)->value = KVariant(int32_t { 1 });
    EXPECT_TRUE(spinUntil([&] { return !view.saveButton()->isEnabled(); }));
    m_model.parameter(kPlayContinue)->value = KVariant(int32_t { 0 });
    EXPECT_TRUE(spinUntil([&] { return view.saveButton()->isEnabled(); }));
    view.UIWidgets::View::close();

    // Storage is still ready and both recorder values are back at 0, which leaves the missing
    // records as the one unmet condition.
    m_records.rings[0].clear();
    m_records.rings[1].clear();
    open();
    EXPECT_FALSE(m_view->saveButton()->isEnabled());
}

TEST_F(LogViewTest, ARecordAddedWhileOpenAppearsWithinThePoll)
{
    View_SettingLog& view = open();
    ASSERT_EQ(view.list().rowCount(), 2);
    // Dated later than the other records, so the newest-first order must put it at the front; kind
    // 0 gets it into the event ring.
    m_records.add(makeRecord(0, 2, 2026, 1, 1, 8, 0, 0, "arrived"));
    EXPECT_TRUE(spinUntil([&] { return view.list().rowCount() == 3; }));
    EXPECT_EQ(messages().front(), "arrived");
    // The qualified name selects the base class's close and bypasses virtual dispatch.
    view.UIWidgets::View::close();
    EXPECT_FALSE(view.isPolling());
}

TEST_F(LogViewTest, TheExportWritesEveryRecordOldestFirstIntoTheStorageFolder)
{
    m_model.parameter(kDateFormat)->value = KVariant(int32_t { 1 });
    m_model.parameter(kTimeFormat)->value = KVariant(int32_t { 1 });
    View_SettingLog& view = open();
    EXPECT_TRUE(view.isStorageReady());
    EXPECT_EQ(view.saveLog(), 0);
    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1);
    // The name comes from the time of the export, so just its shape can be checked: eight digits,
    // then six.
    EXPECT_TRUE(QRegExp(QStringLiteral("TZ8_\\d{8}_\\d{6}\\.log")).exactMatch(files[0])) << files[0].toStdString();
    QFile file(QDir(m_storage.path()).filePath(files[0]));
    // Opened without QIODevice::Text, so the carriage returns reach the comparison unchanged.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each line is time stamp, comma, message and CRLF. A comma inside the message is written as
    // it is, without quotes. The order is oldest first although the list on screen shows the
    // newest first.
    EXPECT_EQ(file.readAll().toStdString(),
        "05/03/2024 1:00:00 PM,started, with a comma\r\n01/02/2025 12:00:00 PM,last event\r\n");
    EXPECT_EQ(m_warnings.count("WMID_FILE_SAVE_FINISH"), 1);
    EXPECT_EQ(m_warnings.count("WMID_FILE_WRITE_ERROR"), 0);
}

TEST_F(LogViewTest, OutsideTheEditorOnlyAnExistingStorageFolderTakesTheFile)
{
    // This path exists but is a plain file, so a check for mere existence would not be enough to
    // refuse it.
    const QString notAFolder = QDir(m_storage.path()).filePath(QStringLiteral("plain.txt"));
    QFile plain(notAFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString& storage : { QDir(m_storage.path()).filePath(QStringLiteral("missing")), notAFolder }) {
        loadProduct("none", storage);
        View_SettingLog& view = open();
        EXPECT_EQ(view.saveLog(), kFailed);
        view.UIWidgets::View::close();
    }
    // logFiles() filters on *.log, so plain.txt doesn't count here.
    EXPECT_TRUE(logFiles().isEmpty());
    EXPECT_EQ(m_warnings.count("WMID_FILE_SAVE_FINISH"), 0);

    // Storage not connected.
    loadProduct("none", m_storage.path());
    // The storage folder is a good one again, so the refusal must come from the connect state
    // alone.
    m_model.parameter(kStorage)->value = KVariant(int32_t { 0 });
    EXPECT_EQ(open().saveLog(), kFailed);
    EXPECT_TRUE(logFiles().isEmpty());
}

TEST_F(LogViewTest, InTheEditorTheChosenPathTakesTheDebugLogWhenAsked)
{
    loadProduct("EDITOR", QString());
    const QString chosen = QDir(m_storage.path()).filePath(QStringLiteral("chosen.log"));
    m_guiSystem.answer = chosen;
    View_SettingLog& view = open();
    EXPECT_TRUE(spinUntil([&] { return view.saveButton()->isEnabled(); }));
    QTest::mouseClick(view.saveButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(m_guiSystem.proposals.size(), 1);
    // The dialog is offered the base name without its extension.
    EXPECT_TRUE(m_guiSystem.proposals[0].startsWith(QStringLiteral("TZ8_")));
    EXPECT_FALSE(m_guiSystem.proposals[0].endsWith(QStringLiteral(".log")));
    // The folder of the chosen file, not the file path itself, is handed on to the GUI system.
    EXPECT_EQ(m_guiSystem.folders, QStringList { m_storage.path() });
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Two line ends mean that the two event records were exported; the debug ring holds three
    // records.
    EXPECT_EQ(file.readAll().count('\n'), 2);
    EXPECT_TRUE(view.isPolling());

    // Cancelled: nothing written, nothing posted.
    m_guiSystem.answer.clear();
    // Cancelling counts as success with code 0. The finish count of 1 below is still the one from
    // the click.
    EXPECT_EQ(view.saveLog(), 0);
    EXPECT_EQ(m_warnings.count("WMID_FILE_SAVE_FINISH"), 1);
    // The product settings are a singleton, so the editor type would otherwise carry over into
    // whatever runs next.
    loadProduct("none", m_storage.path());
}

TEST_F(LogViewTest, AFailedWriteReportsTheErrorAndNoSuccess)
{
    loadProduct("EDITOR", QString());
    View_SettingLog& view = open();
    // On Linux this device can be opened, but writing to it fails as if the disk were full. That
    // tests an error that appears after the file was opened.
    m_guiSystem.answer = QStringLiteral("/dev/full");
    EXPECT_LT(view.saveLog(), 0);
    EXPECT_EQ(m_warnings.count("WMID_FILE_WRITE_ERROR"), 1);
    EXPECT_EQ(m_warnings.count("WMID_FILE_SAVE_FINISH"), 0);
    EXPECT_TRUE(m_guiSystem.folders.isEmpty());

    // Here the parent folder doesn't exist, so opening the file already fails. The warning counts
    // add up over the test, hence 2.
    m_guiSystem.answer = QDir(m_storage.path()).filePath(QStringLiteral("no/such/folder.log"));
    EXPECT_LT(view.saveLog(), 0);
    EXPECT_EQ(m_warnings.count("WMID_FILE_WRITE_ERROR"), 2);
    EXPECT_EQ(m_warnings.count("WMID_FILE_SAVE_FINISH"), 0);
    loadProduct("none", m_storage.path());
}

} // namespace
