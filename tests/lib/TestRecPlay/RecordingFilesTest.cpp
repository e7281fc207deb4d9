/*
 * Checks how a recording is stored as sibling files with one base name: a .cnt contents file that
 * names the .tz8s snapshot and the .csv event file. The fixture gives each test a fresh temporary
 * folder, and its create() hands in a callback that plays the snapshot writer and notes the path
 * it was given. Log lines go through a plain function into a global list that SetUp empties. File
 * contents are compared byte by byte, so line ends and separators count.
 */
#include "TestRecPlay/RecordingFiles.h"

#include "klib/Report.h"

#include "RecPlayTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

namespace Files = UI::RecordingFiles;

// Global because recordReport() is a free function without a context argument, so it cannot reach
// the fixture.
std::vector<std::string> g_reports;
void recordReport(const char* line)
{
    g_reports.emplace_back(line);
}

QByteArray contentOf(const QString& path)
{
    // The marker tells an absent file from an empty one, which would otherwise both read as no
    // bytes.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // A failed ASSERT leaves just this helper, not the calling test. The file is flushed and
    // closed when it goes out of scope, so callers can read it at once.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

using RecPlayTest::eventOf;

class RecordingFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        g_reports.clear();
        setThreadLogSink(recordReport);
    }
    void TearDown() override { setThreadLogSink(nullptr); }

    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // Creates the contents file and remembers where the snapshot was asked for.
    int32_t create(const QString& contentsPath, QString* failedPath)
    {
        // The callback writes a real file, so the snapshot exists under the path that was asked
        // for; the result code passes through unchanged.
        return Files::createContentsFile(contentsPath,
            [this](const QString& snapshotPath) {
                m_snapshots.append(snapshotPath);
                writeFile(snapshotPath, "snap");
            },
            failedPath);
    }

    QTemporaryDir m_dir;
    QStringList m_snapshots;
};

TEST_F(RecordingFiles, NewRecordingIsNamedByItsLocalTime)
{
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(Files::newRecordingFileName(at), QStringLiteral("20260304050607.cnt"));
}

TEST_F(RecordingFiles, NewContentsFileNamesItsSnapshotAndEmptyEventFile)
{
    QString failed;
    ASSERT_EQ(create(path("20260304050607.cnt"), &failed), 0);
    EXPECT_EQ(contentOf(path("20260304050607.cnt")), QByteArray("20260304050607.tz8s\r\n20260304050607.csv\r\n"));
    // An empty result means the event file was created, since contentOf() would give its marker
    // for a missing one.
    EXPECT_EQ(contentOf(path("20260304050607.csv")), QByteArray());
    EXPECT_EQ(m_snapshots, QStringList { path("20260304050607.tz8s") });

    // The file holds bare names; reading it back puts them into the folder of the contents file.
    const Files::ContentsNames names = Files::readContentsFile(path("20260304050607.cnt"));
    EXPECT_EQ(names.snapshotPath, path("20260304050607.tz8s"));
    EXPECT_EQ(names.eventPath, path("20260304050607.csv"));
}

TEST_F(RecordingFiles, NameWithTwoDotsLeavesTheShorterRecordingAlone)
{
    QString failed;
    ASSERT_EQ(create(path("mix.cnt"), &failed), 0);
    writeFile(path("mix.csv"), "1,/A/B:0,0,1\r\n");
    // Only the last suffix may come off. Cutting at the first dot would turn mix.take2 into mix
    // and overwrite the event line written just above.
    ASSERT_EQ(create(path("mix.take2.cnt"), &failed), 0);
    EXPECT_EQ(contentOf(path("mix.take2.cnt")), QByteArray("mix.take2.tz8s\r\nmix.take2.csv\r\n"));
    EXPECT_EQ(contentOf(path("mix.csv")), QByteArray("1,/A/B:0,0,1\r\n"));
    EXPECT_EQ(contentOf(path("mix.cnt")), QByteArray("mix.tz8s\r\nmix.csv\r\n"));
}

// A plain file in place of a folder, and a folder in place of the event file: neither can be
// written, whoever runs the test.
TEST_F(RecordingFiles, UnwritableFolderReportsTheContentsPath)
{
    writeFile(path("notAFolder"), "x");
    QString failed;
    EXPECT_EQ(create(path("notAFolder/a.cnt"), &failed), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(failed, path("notAFolder/a.cnt"));
    // The snapshot callback must not run when the contents file cannot be created.
    EXPECT_TRUE(m_snapshots.isEmpty());
}

TEST_F(RecordingFiles, UnwritableEventFileIsReportedAndTheContentsFileStays)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("a.csv")));
    QString failed;
    EXPECT_EQ(create(path("a.cnt"), &failed), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(failed, path("a.csv"));
    // The failure does not roll back: the contents file remains and still names both siblings.
    EXPECT_EQ(contentOf(path("a.cnt")), QByteArray("a.tz8s\r\na.csv\r\n"));
}

TEST_F(RecordingFiles, NamesInsideAContentsFileStayInItsFolder)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* snapshot; // file name inside the folder, "" for none
        const char* events;
    };
    // Each line is cut to its last path component, with both slash kinds as separators:
    // "..\..\a.csv" becomes a.csv, while "." and ".." give no name. The overlong first line is
    // dropped without shifting the second, so a.csv is still taken as the event file.
    const Case cases[] = {
        { "plain", "a.tz8s\r\na.csv\r\n", "a.tz8s", "a.csv" },
        { "LF only, no last line end", "a.tz8s\na.csv", "a.tz8s", "a.csv" },
        { "absolute paths", "/etc/a.tz8s\r\n/tmp/x/a.csv\r\n", "a.tz8s", "a.csv" },
        { "parent folders", "../a.tz8s\r\n..\\..\\a.csv\r\n", "a.tz8s", "a.csv" },
        { "dot names", "..\r\n.\r\n", "", "" },
        { "empty second line", "a.tz8s\r\n\r\n", "a.tz8s", "" },
        { "one line", "a.tz8s", "a.tz8s", "" },
        { "empty file", "", "", "" },
        { "overlong name", QByteArray(5000, 'n') + "\r\na.csv\r\n", "", "a.csv" },
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const Files::ContentsNames names = Files::readContentsNames(&buffer, m_dir.path());
        // An empty expected name stands for an empty path, not for the folder itself.
        EXPECT_EQ(names.snapshotPath, *c.snapshot ? path(c.snapshot) : QString()) << c.name;
        EXPECT_EQ(names.eventPath, *c.events ? path(c.events) : QString()) << c.name;
    }
    EXPECT_EQ(Files::readContentsFile(path("missing.cnt")).eventPath, QString());
    EXPECT_EQ(Files::readContentsFile(QString()).eventPath, QString());
}

TEST_F(RecordingFiles, EventFileKeepsParsableLinesInOrder)
{
    // Six lines go in and three come out: the line without fields, the one without a time and the
    // one over the length limit are dropped, and reading goes on after them. The comma in "x,y"
    // belongs to the value, and the last line counts without a line end.
    QByteArray bytes = "1,/A/B:0,0,1\r\n"
                       "bad line\r\n"
                       ",/A/B:0,0,2\r\n"
                       + QByteArray(Files::kMaxEventLineLength + 10, 'x') + "\r\n"
                       "3,/A/C:0,2,x,y\n"
                       "4,/A/TestRecPlay:0,3,0.5";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QVector<UI::MMSEvent> events = Files::readEvents(&buffer);
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].time, 1);
    EXPECT_STREQ(events[1].value.getString(), "x,y");
    EXPECT_TRUE(events[2].isMark);
    EXPECT_TRUE(Files::readEventFile(path("missing.csv")).isEmpty());
}

TEST_F(RecordingFiles, EventFileWritesCrLfLinesAndLeavesOutLineBreaks)
{
    // The file has to exist first, because writeEventFile() refuses a path with no file.
    writeFile(path("a.csv"), "");
    // The value with a line feed would split into two lines of the file, so that event is left out
    // and logged: four events give three lines and one report.
    const QVector<UI::MMSEvent> events {
        eventOf(1, "/A/B:0", KVariant(int32_t(5))),
        eventOf(2, "/A/Name:0", KVariant("two\nlines", 32)),
        eventOf(3, "/A/Name:0", KVariant("a,b", 32)),
        eventOf(4, "/A/Gain:0", KVariant(0.25f)),
    };
    ASSERT_EQ(Files::writeEventFile(path("a.csv"), events), 0);
    EXPECT_EQ(contentOf(path("a.csv")), QByteArray("1,/A/B:0,0,5\r\n3,/A/Name:0,2,a,b\r\n4,/A/Gain:0,3,0.25\r\n"));
    ASSERT_EQ(g_reports.size(), 1u);
    // rfind() with position 0 tests for a prefix without searching the rest of the line.
    EXPECT_EQ(g_reports[0].rfind("[E] ", 0), 0u) << g_reports[0];

    const QVector<UI::MMSEvent> back = Files::readEventFile(path("a.csv"));
    ASSERT_EQ(back.size(), 3);
    EXPECT_STREQ(back[1].value.getString(), "a,b");
}

TEST_F(RecordingFiles, EventFileIsWrittenOnlyWhenThereIsSomethingAndSomewhere)
{
    const QVector<UI::MMSEvent> one { eventOf(1, "/A/B:0", KVariant(int32_t(5))) };
    EXPECT_EQ(Files::writeEventFile(path("missing.csv"), one), static_cast<int32_t>(0x80000000));
    EXPECT_FALSE(QFile::exists(path("missing.csv")));
    writeFile(path("a.csv"), "keep");
    // An empty list counts as a failure and must not truncate what the file already holds.
    EXPECT_EQ(Files::writeEventFile(path("a.csv"), {}), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(contentOf(path("a.csv")), QByteArray("keep"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.csv")));
    EXPECT_EQ(Files::writeEventFile(path("folder.csv"), one), static_cast<int32_t>(0x80000000));
}

} // namespace
