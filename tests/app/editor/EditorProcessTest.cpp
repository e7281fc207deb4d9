// The real tz8-editor on the offscreen platform, in a fresh home, started from a folder that is
// not its own, ended by the signals a session sends.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace {

// Bounds only a hang reaches: on a busy machine (ctest -j24 on eight cores with every core loaded)
// a whole start to the first screen takes minutes, not the seconds it takes alone. Every wait
// ends as soon as its condition holds.
constexpr int kStartTimeoutMs = 240000;
constexpr int kEndTimeoutMs = 120000;

QString editorProgram()
{
    return QString::fromUtf8(TZ8_EDITOR_PROGRAM);
}

class EditorProcess {
public:
    EditorProcess(const QString& home, const QString& runtime, const QString& mixerType)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "TZ8_EDITOR_MIXER_TYPE" })
            environment.remove(QString::fromLatin1(name));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", home);
        environment.insert("XDG_DATA_HOME", home + "/.local/share");
        environment.insert("XDG_CONFIG_HOME", home + "/.config");
        environment.insert("XDG_CACHE_HOME", home + "/.cache");
        environment.insert("XDG_RUNTIME_DIR", runtime);
        if (!mixerType.isEmpty())
            environment.insert("TZ8_EDITOR_MIXER_TYPE", mixerType);
        // A sanitizer build would end with a leak report: Qt's offscreen platform never frees its
        // screen. Leaks are the unit tests' business; here the exit code is the program's.
        const QString sanitizer = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0");
        m_Process.setProcessEnvironment(environment);
        // Standard error carries the run log the tests follow.
        m_Process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    }
    ~EditorProcess()
    {
        if (m_Process.state() != QProcess::NotRunning) {
            m_Process.kill();
            m_Process.waitForFinished(kEndTimeoutMs);
        }
    }

    bool start(const QString& folder, const QStringList& arguments = QStringList())
    {
        m_Process.setWorkingDirectory(folder);
        m_Process.start(editorProgram(), arguments);
        return m_Process.waitForStarted(kStartTimeoutMs);
    }

    bool hasThread(const QString& name) const
    {
        QDirIterator tasks(QString("/proc/%1/task").arg(m_Process.processId()), QDir::Dirs | QDir::NoDotAndDotDot);
        while (tasks.hasNext()) {
            QFile comm(tasks.next() + "/comm");
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toUtf8())
                return true;
        }
        return false;
    }

    // False when the process ended or the time ran out first.
    bool waitForThread(const QString& name, int timeoutMs = kStartTimeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (m_Process.state() != QProcess::Running)
                return false;
            if (hasThread(name))
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    // Waits for a whole line of the run log ("tz8-editor: <step>"); false when the process ended
    // or the time ran out first.
    bool waitForLog(const QString& step, int timeoutMs = kStartTimeoutMs)
    {
        const QString line = "tz8-editor: " + step;
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            m_Log += QString::fromUtf8(m_Process.processChannelMode() == QProcess::MergedChannels
                    ? m_Process.readAllStandardOutput()
                    : m_Process.readAllStandardError());
            if (m_Log.split('\n').contains(line))
                return true;
            if (deadline.hasExpired() || m_Process.state() != QProcess::Running)
                return false;
            m_Process.waitForReadyRead(50);
        }
    }
    const QString& log() const { return m_Log; }

    QString workingFolder() const
    {
        return QFileInfo(QString("/proc/%1/cwd").arg(m_Process.processId())).symLinkTarget();
    }

    void signal(int number) { ::kill(static_cast<pid_t>(m_Process.processId()), number); }

    // Before start: standard output is kept for standardOutput instead of forwarded.
    void keepStandardOutput() { m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    QByteArray standardOutput() { return m_Process.readAllStandardOutput(); }
    // Before start: both channels are kept, merged in the order written, for allOutput.
    void keepAllOutput() { m_Process.setProcessChannelMode(QProcess::MergedChannels); }
    QString allOutput()
    {
        m_Log += QString::fromUtf8(m_Process.readAllStandardOutput());
        return m_Log;
    }

    // The exit code of a normal end; -1 after a crash, a signal's end or no end in time.
    int finish()
    {
        if (!m_Process.waitForFinished(kEndTimeoutMs))
            return -1;
        return m_Process.exitStatus() == QProcess::NormalExit ? m_Process.exitCode() : -1;
    }

private:
    QProcess m_Process;
    QString m_Log;
};

class EditorProcessTest : public ::testing::Test {
protected:
    // The editor's settings files below the fresh home.
    QStringList settingsFiles() const
    {
        QStringList found;
        QDirIterator files(m_Home.path(), { "TZ8Editor.ini" }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            found << files.next();
        return found;
    }

    bool instanceFilesLeft() const
    {
        const QDir runtime(m_Runtime.path());
        return runtime.exists("TROVEditorMutexName.lock") || runtime.exists("TROVEditorMutexName.socket");
    }

    QTemporaryDir m_Home;
    QTemporaryDir m_Runtime;
    QTemporaryDir m_StartFolder;
};

TEST_F(EditorProcessTest, AnUnattendedStartShowsTheMainWindowAndEndsInOrderOnSIGTERM)
{
    EditorProcess editor(m_Home.path(), m_Runtime.path(), "TZ8");
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(editor.start(m_StartFolder.path()));
    // "Sync" starts only once the main window is up.
    ASSERT_TRUE(editor.waitForThread("Sync"));
    std::cout << "[ timing ] start to main window: " << clock.elapsed() << " ms" << std::endl;
    for (const char* name : { "System", "DebugConsole", "DeviceControl", "GUIBridge" })
        EXPECT_TRUE(editor.hasThread(name)) << name;
    EXPECT_EQ(editor.workingFolder(), QFileInfo(editorProgram()).absolutePath());

    editor.signal(SIGTERM);
    EXPECT_EQ(editor.finish(), 0);
    EXPECT_FALSE(instanceFilesLeft());
    const QStringList settings = settingsFiles();
    ASSERT_EQ(settings.size(), 1);
    EXPECT_EQ(QSettings(settings[0], QSettings::IniFormat).value("MixerType/type").toString(), "TZ8");
}

TEST_F(EditorProcessTest, ThreadLogLinesReachStandardOutput)
{
    EditorProcess editor(m_Home.path(), m_Runtime.path(), "TZ8");
    editor.keepStandardOutput();
    ASSERT_TRUE(editor.start(m_StartFolder.path()));
    ASSERT_TRUE(editor.waitForThread("Sync"));
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.finish(), 0);
    const QByteArray output = editor.standardOutput();
    EXPECT_TRUE(output.contains("[i] AbstractThread[DebugConsole] - onChangeStatus(RUN)")) << output.left(2000).constData();
}

TEST_F(EditorProcessTest, TheNormalScreenFollowsTheSplashAndProjectsAreLoadedAndAskedFor)
{
    const QDir start(m_StartFolder.path());
    for (const char* name : { "Show.tz8f", "Handed.tz8f" }) {
        QFile project(start.filePath(name));
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    }
    EditorProcess editor(m_Home.path(), m_Runtime.path(), "TZ8");
    ASSERT_TRUE(editor.start(m_StartFolder.path(), { "Show.tz8f" }));
    const QString show = QFileInfo(start.filePath("Show.tz8f")).absoluteFilePath();
    const QStringList steps = { "ProductState 1", "GUI mode 1", "open View_ToolBar: 0x00000000",
        "open View_Overview: 0x00000000", "open View_EditorConnect: 0x00000000",
        "open View_EditorLibraryHome: 0x00000000", "open View_EditorFaderBank: 0x00000000",
        "open View_EditorMute: 0x00000000", "open View_EditorMenu: 0x00000000",
        "open View_EditorSendsOnFader: 0x00000000", "open View_EditorChStrip: 0x00000000",
        "open View_EditorMasterStrip: 0x00000000", "open View_EditorChNames: 0x00000000",
        "open View_EditorFxEdit: 0x00000000", "load " + show + ": 0x00000000" };
    for (const QString& step : steps)
        ASSERT_TRUE(editor.waitForLog(step)) << step.toStdString() << "\n" << editor.log().toStdString();
    // The empty file is no project: its completion arrives as a format failure.
    ASSERT_TRUE(editor.waitForLog("loaded " + show + ": 0x80000003")) << editor.log().toStdString();

    // The failure's box holds the input as a modal dialog does: a file handed over meanwhile is
    // not taken, and the second start still ends.
    EditorProcess second(m_Home.path(), m_Runtime.path(), "TZ8");
    ASSERT_TRUE(second.start(m_StartFolder.path(), { "Handed.tz8f" }));
    EXPECT_EQ(second.finish(), 0);
    EXPECT_FALSE(editor.waitForLog("prompt: Save to a File before Loading TZ8F File ?", 2000))
        << editor.log().toStdString();

    editor.signal(SIGTERM);
    EXPECT_EQ(editor.finish(), 0);
    EXPECT_EQ(settingsFiles().size(), 1);
    EXPECT_EQ(editor.log().count("prompt:"), 0);
}

TEST_F(EditorProcessTest, AKilledEditorDoesNotStopTheNextStart)
{
    {
        EditorProcess killed(m_Home.path(), m_Runtime.path(), "TZ8S");
        ASSERT_TRUE(killed.start(m_StartFolder.path()));
        ASSERT_TRUE(killed.waitForThread("Sync"));
        killed.signal(SIGKILL);
        EXPECT_EQ(killed.finish(), -1);
    }
    EditorProcess next(m_Home.path(), m_Runtime.path(), "TZ8S");
    ASSERT_TRUE(next.start(m_StartFolder.path()));
    ASSERT_TRUE(next.waitForThread("Sync"));
    next.signal(SIGHUP);
    EXPECT_EQ(next.finish(), 0);
    EXPECT_FALSE(instanceFilesLeft());
}

// A load a kill cut short is undone at the next start, and the user is told so in a box before
// the project named on the command line loads: its busy screen never takes the box's place.
TEST_F(EditorProcessTest, ALoadCutShortIsToldAtTheNextStartBeforeTheCommandLinesProjectLoads)
{
    {
        EditorProcess first(m_Home.path(), m_Runtime.path(), "TZ8");
        ASSERT_TRUE(first.start(m_StartFolder.path()));
        ASSERT_TRUE(first.waitForLog("open View_Overview: 0x00000000")) << first.log().toStdString();
        first.signal(SIGTERM);
        ASSERT_EQ(first.finish(), 0);
    }
    // What a load killed midway leaves beside the memories' folder: the folder it replaced, kept
    // under the load's marker.
    QDirIterator images(
        m_Home.path(), { "CurrentBackupFile.bup" }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    ASSERT_TRUE(images.hasNext());
    const QFileInfo image(images.next());
    const QDir parent(image.dir().absolutePath() + "/..");
    const QString name = image.dir().dirName();
    ASSERT_TRUE(parent.mkdir("." + name + ".aside.kept"));
    ASSERT_TRUE(QFile::copy(image.filePath(), parent.filePath("." + name + ".aside.kept/" + image.fileName())));
    QFile marker(parent.filePath("." + name + ".aside.loading"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    QFile project(QDir(m_StartFolder.path()).filePath("Show.tz8f"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();

    EditorProcess next(m_Home.path(), m_Runtime.path(), "TZ8");
    ASSERT_TRUE(next.start(m_StartFolder.path(), { "Show.tz8f" }));
    ASSERT_TRUE(next.waitForLog("notice: Loading Aborted")) << next.log().toStdString();
    const QString show = QFileInfo(project).absoluteFilePath();
    EXPECT_FALSE(next.waitForLog("load " + show + ": 0x00000000", 2000)) << "the load waits for the box";
    next.signal(SIGTERM);
    EXPECT_EQ(next.finish(), 0);
    EXPECT_FALSE(QFileInfo::exists(parent.filePath("." + name + ".aside.loading")));
}

TEST_F(EditorProcessTest, ASecondStartHandsItsProjectOverAndEnds)
{
    EditorProcess first(m_Home.path(), m_Runtime.path(), "TZ8");
    ASSERT_TRUE(first.start(m_StartFolder.path()));
    ASSERT_TRUE(first.waitForThread("Sync"));

    QFile project(QDir(m_StartFolder.path()).filePath("Live Show.tz8f"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();
    EditorProcess second(m_Home.path(), m_Runtime.path(), "TZ8");
    ASSERT_TRUE(second.start(m_StartFolder.path(), { "Live Show.tz8f" }));
    EXPECT_EQ(second.finish(), 0);
    EXPECT_TRUE(first.hasThread("Sync")) << "the first editor goes on";

    first.signal(SIGTERM);
    EXPECT_EQ(first.finish(), 0);
}

TEST_F(EditorProcessTest, SIGTERMDuringTheModelChoiceEndsWithoutSettings)
{
    EditorProcess editor(m_Home.path(), m_Runtime.path(), QString());
    ASSERT_TRUE(editor.start(m_StartFolder.path()));
    // The socket task starts just before the question is asked.
    ASSERT_TRUE(editor.waitForThread("VSOCK"));
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.finish(), 0);
    EXPECT_TRUE(settingsFiles().isEmpty());
    EXPECT_FALSE(instanceFilesLeft());
}

// What a user sees in the terminal: a start to the first screen writes no warning of its own (no Qt
// warning, no "[W]", no "[E]": a fresh home's missing backups are simply not there yet) and every
// report ends its line.
TEST_F(EditorProcessTest, AStartToTheFirstScreenPrintsNoWarningsAndEndsEveryLine)
{
    EditorProcess editor(m_Home.path(), m_Runtime.path(), "TZ8S");
    editor.keepAllOutput();
    ASSERT_TRUE(editor.start(m_StartFolder.path()));
    for (const char* step : { "open View_Overview: 0x00000000", "open View_EditorChStrip: 0x00000000",
             "open View_EditorFxEdit: 0x00000000" })
        ASSERT_TRUE(editor.waitForLog(step)) << step << "\n" << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForThread("Sync"));
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.finish(), 0);

    const QRegularExpression qtWarning(QStringLiteral("^Q[A-Za-z]+::[A-Za-z]+: "));
    const QRegularExpression location(QStringLiteral("\\[\\s*\\d+\\]:\\t"));
    int lines = 0;
    for (const QString& line : editor.allOutput().split('\n')) {
        ++lines;
        for (const char* text : { "QTimeLine", "QCssParser", "cannot bind", "cannot load \"\"", "edit: index was invalid", "[W]", "[E]" })
            EXPECT_FALSE(line.contains(QLatin1String(text))) << line.toStdString();
        EXPECT_FALSE(qtWarning.match(line).hasMatch()) << line.toStdString();
        // Two reports on one line: the first lacked its line end.
        EXPECT_LE(line.count(location), 1) << line.toStdString();
    }
    EXPECT_GT(lines, 20) << "the run log was read";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
