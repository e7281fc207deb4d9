/*
 * Tests recording, playing, settings and the contents list with the linked models, real files and
 * the "Mixing" root. Recording tests write a parameter and run the event loop until the drain
 * timer has brought the change into the event list. Play tests load a prepared recording, wait
 * until isPlaying() turns false and then read the root's values. Without these waits the checks
 * would run before the work they look at.
 */
#include "RecorderFixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

using RecPlayTest::RecorderFixture;
using UI::TestRecPlayModel;
using ExplorerTest::spinUntil;

// A file that cannot be opened gives the same empty result as an empty file, so callers compare
// with the content they expect.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Recorder : public RecorderFixture {};

TEST_F(Recorder, ObservesEveryParameterOfTheRoot)
{
    makeModels();
    // InputChannel[4] x (Fader Level and On, ToMix[16] Level, Name) + Setting's six.
    EXPECT_EQ(m_model->observerCount(), 4 * (2 + 16 + 1) + 6);
    EXPECT_EQ(m_model->addModel(nullptr), static_cast<int32_t>(0x80000000));
}

TEST_F(Recorder, RecordingWritesTheContentsAndEventFiles)
{
    makeModels();
    ASSERT_EQ(m_model->record(), 0);
    EXPECT_TRUE(m_model->isRecording());
    ASSERT_EQ(recordings(".cnt").size(), 1);
    const QString base = recordings(".cnt").first().section(QLatin1Char('.'), 0, 0);
    EXPECT_EQ(base.size(), 14) << "yyyyMMddhhmmss";
    // The contents file must be complete as soon as record() returns, before any event has
    // arrived.
    EXPECT_EQ(contentOf(QDir(recordingsFolder()).filePath(base + ".cnt")), (base + ".tz8s\r\n" + base + ".csv\r\n").toUtf8());

    // One change per drain: the model hands out the latest value of a parameter.
    ASSERT_GE(writeDelay(100), 0);
    ASSERT_TRUE(spinUntil([&] { return m_events->count() == 1; }));
    ASSERT_GE(writeDelay(200), 0);
    ASSERT_TRUE(spinUntil([&] { return m_events->count() == 2; }));
    ASSERT_GE(m_mixing->writeElsewhere("Setting/Source", { 0, 0 }, KVariant(uint32_t(7))), 0);
    ASSERT_TRUE(spinUntil([&] { return m_events->count() == 3; }));
    EXPECT_GT(m_events->recordingSize(), 0);

    ASSERT_EQ(m_model->stop(), 0);
    EXPECT_FALSE(m_model->isRecording());
    const QList<QByteArray> lines = contentOf(QDir(recordingsFolder()).filePath(base + ".csv")).split('\n');
    // Splitting three lines at their LF gives four pieces, the last one empty. The CR stays at the
    // end of each line, which is why the expected endings below carry it.
    ASSERT_EQ(lines.size(), 4) << "three CR LF lines";
    EXPECT_TRUE(lines[0].endsWith(",/Mixing/Setting:0/Delay:0,0,100\r")) << lines[0].constData();
    EXPECT_TRUE(lines[2].endsWith(",/Mixing/Setting:0/Source:0,1,7\r")) << lines[2].constData();
    EXPECT_EQ(m_events->currentRow(), 0);
}

TEST_F(Recorder, NothingIsRecordedWhileIdle)
{
    makeModels();
    ASSERT_GE(writeDelay(100), 0);
    // The condition is never true, so this just lets the event loop run up to the limit, long
    // enough for the 30 ms drain timer to deliver the change.
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(m_events->count(), 0);
}

TEST_F(Recorder, UnwritableOutputFolderReportsAndStaysIdle)
{
    // No folder can be created below a plain file, so the output path fails without relying on
    // access rights.
    QFile plain(workPath("plainFile"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    makeModels("[Record]\nOutputFolder=" + workPath("plainFile/rec").toStdString() + "\n");
    EXPECT_EQ(m_model->record(), static_cast<int32_t>(0x80000000));
    EXPECT_FALSE(m_model->isRecording());
    EXPECT_EQ(m_contents->count(), 0);
    ASSERT_EQ(m_fileErrors.size(), 1);
    EXPECT_TRUE(m_fileErrors[0].startsWith(workPath("plainFile/rec/"))) << m_fileErrors[0].toStdString();
}

TEST_F(Recorder, PlayWritesTheRecordedValuesBack)
{
    makeModels();
    // The mark stands between the two writes. Stopping at marks is off without a setting for it,
    // so the run must pass the mark and still write Source.
    m_contents->addContents(QFileInfo(writeRecording("take",
        "1,/Mixing/Setting:0/Delay:0,0,300\r\n"
        "2,/Mixing/TestRecPlay:0,0,0\r\n"
        "3,/Mixing/Setting:0/Source:0,1,9\r\n")));
    ASSERT_EQ(m_events->count(), 3);
    m_model->setPlayMode(TestRecPlayModel::Sequence);
    ASSERT_EQ(m_model->play(), 0);
    EXPECT_TRUE(m_model->isPlaying());
    // play() only starts the run; the values may be read once it has ended.
    ASSERT_TRUE(spinUntil([&] { return !m_model->isPlaying(); }));
    EXPECT_EQ(m_mixing->read("Setting/Delay", { 0, 0 }).toInt(), 300);
    EXPECT_EQ(m_mixing->read("Setting/Source", { 0, 0 }).toInt(), 9);
}

TEST_F(Recorder, PlayWithoutEventsDoesNothing)
{
    makeModels();
    EXPECT_EQ(m_model->play(), 0);
    EXPECT_FALSE(m_model->isPlaying());
}

TEST_F(Recorder, StepAtTheEndSelectsTheNextEntryAndGoesIdle)
{
    makeModels();
    m_contents->addContents(QFileInfo(writeRecording("a", "1,/Mixing/Setting:0/Delay:0,0,11\r\n")));
    m_contents->addContents(QFileInfo(writeRecording("b", "1,/Mixing/Setting:0/Delay:0,0,22\r\n2,/Mixing/Setting:0/Delay:0,0,23\r\n")));
    // Adding "b" selected it, so the selection goes back to "a" and its single event is loaded
    // again.
    m_contents->moveSelectFirst(false);
    ASSERT_EQ(m_events->count(), 1);
    m_model->setPlayMode(TestRecPlayModel::Step);
    // The one row of "a" is also its last, so this step moves on to "b". Delay must be 11 at the
    // end, not 22: the next entry is loaded but not played.
    ASSERT_EQ(m_model->play(), 0);
    ASSERT_TRUE(spinUntil([&] { return !m_model->isPlaying(); }));
    EXPECT_EQ(m_contents->currentRow(), 1);
    EXPECT_EQ(m_events->count(), 2) << "the next entry is loaded";
    EXPECT_EQ(m_mixing->read("Setting/Delay", { 0, 0 }).toInt(), 11);
}

TEST_F(Recorder, RepeatWithOneEntryPlaysTheListAgain)
{
    makeModels();
    m_contents->addContents(QFileInfo(writeRecording("loop", "1,/Mixing/Setting:0/Delay:0,0,5\r\n")));
    m_model->setPlayMode(TestRecPlayModel::Sequence);
    m_model->setRepeat(true);
    int runs = 0;
    // A request that starts at row 0 begins a new pass through the list, so a count of 3 proves
    // two repeats.
    QObject::connect(m_events.get(), &UI::MMSEventTableModel::playAsync, [&runs](int start, int) {
        if (start == 0)
            ++runs;
    });
    ASSERT_EQ(m_model->play(), 0);
    ASSERT_TRUE(spinUntil([&] { return runs >= 3; }));
    EXPECT_TRUE(m_model->isPlaying());
    m_model->stop();
    // The model lives until TearDown() while the lambda refers to the local counter, so playing
    // has to be over before the test returns.
    ASSERT_TRUE(spinUntil([&] { return !m_model->isPlaying(); }));
}

TEST_F(Recorder, SettingsAreReadAndWrittenBack)
{
    struct Case {
        const char* settings;
        int32_t mode;
        int32_t timeFormat;
        bool stopAtMark;
    };
    // Words are matched without regard to case, as "PREEVENT" and "STEP" show. Unknown or absent
    // ones fall back to Time, DateTime and no stop: "fast", "hours" and "yes" are such words. The
    // ErrorStop key is the one that controls stopping at marks.
    const Case cases[] = {
        { "[Play]\nMode=sequence\nTimeFormat=beginning\nErrorStop=On\n", TestRecPlayModel::Sequence, TestRecPlayModel::Beginning, true },
        { "[Play]\nMode=fast\nTimeFormat=PREEVENT\nErrorStop=yes\n", TestRecPlayModel::Time, TestRecPlayModel::PreEvent, false },
        { "[Play]\nMode=STEP\nTimeFormat=hours\n", TestRecPlayModel::Step, TestRecPlayModel::DateTime, false },
        { "", TestRecPlayModel::Time, TestRecPlayModel::DateTime, false },
    };
    for (const Case& c : cases) {
        makeModels(c.settings);
        EXPECT_EQ(m_model->playMode(), c.mode) << c.settings;
        EXPECT_EQ(m_model->timeFormat(), c.timeFormat) << c.settings;
        EXPECT_EQ(m_model->isOnStopAtMark(), c.stopAtMark) << c.settings;
        // Needed before the next round: makeModels() replaces m_model first, while the old tables
        // would still hold its pointer.
        destroyModels();
    }

    makeModels("");
    m_model->setPlayMode(TestRecPlayModel::Step);
    m_model->setTimeFormat(TestRecPlayModel::PreEvent);
    m_model->setStopAtMark(true);
    m_model->setOutputFolder(QDir(workPath("elsewhere")));
    destroyModels();
    // Read only after the models are gone, the point by which changed settings must have reached
    // the file.
    const QByteArray saved = contentOf(workPath(TestRecPlayModel::kSettingsFileName));
    EXPECT_TRUE(saved.contains("Step")) << saved.constData();
    EXPECT_TRUE(saved.contains("PreEvent")) << saved.constData();
    EXPECT_TRUE(saved.contains("on")) << saved.constData();
    EXPECT_TRUE(saved.contains(workPath("elsewhere").toUtf8())) << saved.constData();
}

TEST_F(Recorder, RelativeOutputFolderLiesUnderTheLocalDataFolder)
{
    const QString local = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The C++ literal gives takes\today in the settings, and the expected path shows that the
    // backslash counts as a folder separator. Without an OutputFolder line the folder is
    // TestRecPlay.
    for (const char* setting : { "", "[Record]\nOutputFolder=takes\\today\n" }) {
        makeModels(setting);
        const QString expected = QDir::cleanPath(local + (*setting ? "/takes/today" : "/TestRecPlay"));
        EXPECT_EQ(m_model->outputFolder().path(), expected) << setting;
        EXPECT_TRUE(QDir(expected).exists()) << setting;
        destroyModels();
    }
}

TEST_F(Recorder, ContentsListKeepsFilesOnRemoval)
{
    makeModels();
    const QString a = writeRecording("a", "1,/Mixing/Setting:0/Delay:0,0,11\r\n");
    m_contents->addContents(QFileInfo(a));
    m_contents->addContents(QFileInfo(writeRecording("b", "1,/Mixing/Setting:0/Delay:0,0,22\r\n")));
    EXPECT_EQ(m_contents->currentRow(), 1);
    // Adding a listed file again succeeds, but it moves the selection from row 1 back to row 0
    // instead of adding a third entry.
    EXPECT_EQ(m_contents->addContents(QFileInfo(a)), 0);
    EXPECT_EQ(m_contents->count(), 2) << "a listed file is only selected";
    EXPECT_EQ(m_contents->currentRow(), 0);
    EXPECT_EQ(m_contents->data(m_contents->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("a"));

    // Removing the current entry leaves no row selected, although "b" is still listed, and empties
    // the event list. Removing again and moving to the next entry therefore fail, whereas clearing
    // the list needs no selection.
    EXPECT_EQ(m_contents->removeContents(), 0);
    EXPECT_EQ(m_contents->count(), 1);
    EXPECT_EQ(m_contents->currentRow(), -1);
    EXPECT_EQ(m_events->count(), 0);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(m_contents->removeContents(), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(m_contents->moveSelectNext(false), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(m_contents->clearContentsList(), 0);
    EXPECT_EQ(m_contents->count(), 0);
}

} // namespace
