// The application object and its parts inside one process.
#include "KeepPlatformScreens.h"
#include "core/PeerCredentials.h"
#include "core/ProjectFileCheck.h"
#include "core/ProjectHandOverClient.h"
#include "core/ProjectHandOverServer.h"
#include "core/SingleInstanceLock.h"
#include "core/ZephraApplication.h"
#include "core/ZephraEventFilter.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace ZEPHRA;

namespace {

// One application object for the program, started without arguments in a runtime folder of
// its own.
QTemporaryDir* g_Runtime = nullptr;
ZephraApplication* g_Application = nullptr;

// Builds the one application object before the first test and removes it after the last. A failed
// assertion in SetUp leaves g_Application null, which TearDown may still delete.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_Runtime = new QTemporaryDir;
        ASSERT_TRUE(g_Runtime->isValid());
        // Set before the application is constructed, so that its files go to this folder and not
        // to that of the user's session; the take-over test looks for the socket here.
        qputenv("XDG_RUNTIME_DIR", g_Runtime->path().toUtf8());
        // Qt keeps references to argc and argv for as long as the application object lives, so
        // they are static and not locals of SetUp.
        static int argc = 1;
        static char name[] = "test_core_application";
        static char* argv[] = { name, nullptr };
        g_Application = new ZephraApplication(argc, argv);
        keepPlatformScreensReachable();
    }
    void TearDown() override
    {
        // The application goes first, while its runtime folder still exists; deleting the
        // QTemporaryDir removes the folder from disk.
        delete g_Application;
        delete g_Runtime;
    }
};

// Registered during static initialization, before the tests run. GoogleTest owns the environment
// and deletes it; the variable is there to make the call happen.
const auto* const g_Environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

class FilesTest : public ::testing::Test {
protected:
    // Opening for writing creates an empty file, so the tests that accept it do so without any
    // project content. EXPECT is used because ASSERT cannot return from a function that has a
    // result.
    QString file(const QString& name)
    {
        const QString path = m_Files.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir m_Files;
};

// The suffix counts in any letter case and only as the last one: "a.b.Tz8f" passes,
// "song.tz8f.bak" does not. "tz8f" alone has no dot and therefore no suffix, and a folder fails
// even with the right name.
TEST_F(FilesTest, ProjectFileCheck)
{
    QDir(m_Files.path()).mkdir("x.tz8f");
    EXPECT_TRUE(isAcceptableProjectFile(file("song.tz8f")));
    EXPECT_TRUE(isAcceptableProjectFile(file("SONG.TZ8F")));
    EXPECT_TRUE(isAcceptableProjectFile(file("a.b.Tz8f")));
    EXPECT_FALSE(isAcceptableProjectFile(m_Files.filePath("x.tz8f"))) << "a folder";
    EXPECT_FALSE(isAcceptableProjectFile(m_Files.filePath("gone.tz8f")));
    EXPECT_FALSE(isAcceptableProjectFile(file("scene.tz8s")));
    EXPECT_FALSE(isAcceptableProjectFile(file("tz8f")));
    EXPECT_FALSE(isAcceptableProjectFile(file("song.tz8f.bak")));
    EXPECT_FALSE(isAcceptableProjectFile(QString()));
}

TEST(EventFilter, PassesEverythingAndNamesPowerEvents)
{
    ZephraEventFilter filter;
    long result = 0;
    // False tells Qt to go on handling the event. The message is null, so the filter has to answer
    // here without reading it.
    EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", nullptr, &result));
    // 6, 9 and 0 lie between or below the named numbers and show that a gap gives "Unknown" rather
    // than a neighbour's name.
    const std::vector<std::pair<uint32_t, const char*>> rows
        = { { 4, "PBT_APMSUSPEND" }, { 5, "PBT_APMSTANDBY" }, { 7, "PBT_APMRESUMESUSPEND" },
              { 8, "PBT_APMRESUMESTANDBY" }, { 10, "PBT_APMPOWERSTATUSCHANGE" }, { 18, "PBT_APMRESUMEAUTOMATIC" },
              { 0x8013, "PBT_POWERSETTINGCHANGE" }, { 6, "Unknown" }, { 9, "Unknown" }, { 0, "Unknown" } };
    for (const auto& [event, name] : rows)
        EXPECT_STREQ(ZephraEventFilter::powerEventName(event), name) << event;
}

TEST(PeerCredentials, SameUserOnBothEnds)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of the pair were made by this process, so the peer is bound to have the same user.
    EXPECT_TRUE(isPeerOfSameUser(pair[0]));
    close(pair[0]);
    close(pair[1]);
    EXPECT_FALSE(isPeerOfSameUser(-1));
    // Unlike -1, a pipe end is a valid open descriptor, but it has no peer whose user could be
    // asked for.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_FALSE(isPeerOfSameUser(pipeEnds[0])) << "not a socket";
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST(SingleInstanceLock, OneHolderAtATime)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("editor.lock");
    auto first = std::make_unique<SingleInstanceLock>(path);
    EXPECT_EQ(first->tryAcquire(), SingleInstanceLock::kAcquired);
    EXPECT_EQ(first->tryAcquire(), SingleInstanceLock::kAcquired) << "asking again keeps it";
    // The lock belongs to the object, not to the process: a second object on the same path is
    // refused although both live in this test.
    SingleInstanceLock second(path);
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::kHeldElsewhere);
    // Destroying the holder releases the lock, and the object refused before can then acquire it
    // by simply asking again.
    first.reset();
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::kAcquired);
    EXPECT_TRUE(second.isHeld());

    // The parent folder does not exist, so no lock file can be made; this is reported apart from a
    // lock that somebody else holds.
    SingleInstanceLock nowhere(folder.filePath("missing/editor.lock"));
    EXPECT_EQ(nowhere.tryAcquire(), SingleInstanceLock::kUnavailable);
}

// Runs the event loop until the spy has a signal or the time is up.
bool waitFor(QSignalSpy& spy, int timeoutMs = 3000)
{
    // The list is looked at first because QSignalSpy::wait counts only signals that arrive after
    // it is called; for one already recorded it would sit out the whole timeout.
    return !spy.isEmpty() || spy.wait(timeoutMs);
}

class HandOverTest : public FilesTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_Server.listen(m_Socket)); }

    // Hands the message over and lets the server take it.
    void handOver(const QByteArray& message)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(handProjectOver(m_Socket, QString::fromUtf8(message), 2000));
        waitFor(m_Activations);
        // A path, if any, follows the activation in the same step.
        QCoreApplication::processEvents();
    }

    // The order of these members matters: the socket path is built from the folder, and the spies
    // connect to the server. Destruction runs backwards, so the server is gone before its folder
    // is removed.
    QTemporaryDir m_Folder;
    const QString m_Socket = m_Folder.filePath("handover.socket");
    ProjectHandOverServer m_Server;
    QSignalSpy m_Activations { &m_Server, &ProjectHandOverServer::activationRequested };
    QSignalSpy m_Passed { &m_Server, &ProjectHandOverServer::projectFileReceived };
};

TEST_F(HandOverTest, AcceptsOnlyAbsolutePathsOfProjectFiles)
{
    QDir(m_Files.path()).mkdir("x.tz8f");
    const QString song = file("song.tz8f");
    struct Row {
        QString path;
        bool passedOn;
    };
    // The last row names the song only after its text is tidied up, since no folder "sub" is made;
    // as it stands it must be refused.
    const std::vector<Row> rows = { { song, true }, { QString(), false }, { "song.tz8f", false },
        { m_Files.filePath("x.tz8f"), false }, { file("notes.txt"), false }, { m_Files.filePath("gone.tz8f"), false },
        { m_Files.filePath("sub/../song.tz8f"), false } };
    for (const Row& row : rows) {
        // The spies keep adding up over the rows, so both are emptied to let the counts below
        // speak for one message.
        m_Activations.clear();
        m_Passed.clear();
        handOver(row.path.toUtf8());
        // A refused path still activates once: raising the window does not depend on the file
        // being accepted.
        EXPECT_EQ(m_Activations.size(), 1) << row.path.toStdString();
        // Fatal on a mismatch, because at(0) below needs an entry.
        ASSERT_EQ(m_Passed.size(), row.passedOn ? 1 : 0) << row.path.toStdString();
        if (row.passedOn) {
            EXPECT_EQ(m_Passed.at(0).at(0).toString(), row.path);
        }
    }
}

TEST_F(HandOverTest, DropsMessagesThatAreTooLong)
{
    QLocalSocket socket;
    socket.connectToServer(m_Socket);
    ASSERT_TRUE(socket.waitForConnected(2000));
    // One byte over the limit. Such a message is dropped as a whole, without even the activation
    // that a refused path gets.
    socket.write(QByteArray(ProjectHandOverServer::kMaxMessageBytes + 1, 'a'));
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    EXPECT_FALSE(waitFor(m_Activations, 500));
    EXPECT_TRUE(m_Passed.isEmpty());
}

TEST_F(HandOverTest, DropsAConnectionThatStaysOpen)
{
    const QString song = file("song.tz8f");
    QLocalSocket socket;
    socket.connectToServer(m_Socket);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(song.toUtf8());
    socket.waitForBytesWritten(2000);
    // The path itself would be accepted, so the open connection is what keeps it from being passed
    // on. The wait outlasts the server's own timeout by 500 ms to catch a signal sent when that
    // runs out.
    EXPECT_FALSE(waitFor(m_Activations, ProjectHandOverServer::kConnectionTimeoutMs + 500));
    EXPECT_TRUE(m_Passed.isEmpty());
}

TEST(HandOverClient, FailsWithoutARunningEditor)
{
    QTemporaryDir folder;
    EXPECT_FALSE(handProjectOver(folder.filePath("nobody.socket"), "/tmp/x.tz8f", 200));
}

TEST_F(FilesTest, TheRunningApplicationTakesAProjectOverAndRaisesItsMainWindow)
{
    EXPECT_STREQ(g_Application->metaObject()->className(), "ZEPHRA::ZephraApplication");
    EXPECT_TRUE(g_Application->projectFilePath().isEmpty());
    ASSERT_TRUE(g_Application->checkStartup());
    ASSERT_TRUE(g_Application->checkStartup()) << "the instance keeps its lock";

    QMainWindow mainWindow;
    mainWindow.show();
    QWidget other;
    other.show();
    // The other window takes the activation, so that the main window being active at the end is
    // the work of the hand-over.
    other.activateWindow();
    QSignalSpy handedOver(g_Application, &ZephraApplication::projectFileHandedOver);
    const QString song = file("song.tz8f");
    ASSERT_TRUE(handProjectOver(g_Runtime->filePath("TROVEditorMutexName.socket"), song, 2000));
    ASSERT_TRUE(waitFor(handedOver));
    EXPECT_EQ(handedOver.at(0).at(0).toString(), song);
    // Activation reaches the windows through later events, so the loop lets them run for up to 50
    // x 20 ms, about one second, before the final check.
    for (int i = 0; i < 50 && QApplication::activeWindow() != &mainWindow; ++i)
        QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), &mainWindow);
}

} // namespace
