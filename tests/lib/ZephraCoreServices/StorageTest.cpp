/*
 * Runs storage scripts through ZephraStorageOperator and compares their completions with the
 * expected id, exit code and exit status. A global environment writes a settings file that names a
 * temporary storage folder, loads it, and catches log lines. Calls return at once with acceptance
 * or refusal; the outcome arrives later as an onFinished signal, which the fixture collects by
 * running the event loop. Tests supply shell scripts of their own, except for the last one, which
 * uses the shipped ones.
 */
#include "ZephraCoreServices/ZephraStorageMountChecker.h"
#include "ZephraCoreServices/ZephraStorageOperator.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "klib/Report.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fstream>
#include <mutex>
#include <string>

#include <unistd.h>

namespace {

using ZEPHRA::ZephraStorageMountChecker;
using ZEPHRA::ZephraStorageOperator;
using MountPoint = ZephraStorageMountChecker::MountPoint;

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

std::mutex g_LogMutex;
std::string g_Log;

void recordLog(const char* line)
{
    std::lock_guard<std::mutex> guard(g_LogMutex);
    g_Log += line;
}

std::string takeLog()
{
    std::lock_guard<std::mutex> guard(g_LogMutex);
    std::string log;
    // The swap empties g_Log as it is read, so a later search finds only lines logged since this
    // call.
    log.swap(g_Log);
    return log;
}

// The storage folder of the product settings is this program's own temporary folder.
class StorageEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(osInitialize(), 0);
        // QCoreApplication keeps references to argc and argv, which must live as long as the
        // application; static storage ensures that.
        static int argc = 1;
        static char name[] = "test_ZephraCore_storage";
        static char* argv[] = { name, nullptr };
        m_Application = new QCoreApplication(argc, argv);
        // The completion spies record the exit status only once its type is known.
        qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
        ASSERT_TRUE(m_Settings.isValid());
        ASSERT_TRUE(m_Storage.isValid());
        std::ofstream(m_Settings.filePath("SystemSetting.ini").toStdString())
            << "[ProductInfo]\nApplicationType = editor\n[Setting]\nStoragePath = "
            << m_Storage.path().toStdString() << "\n";
        const QString previous = QDir::currentPath();
        // The settings are loaded with their folder as the current directory, where
        // SystemSetting.ini was just written; the previous directory is restored afterwards.
        ASSERT_TRUE(QDir::setCurrent(m_Settings.path()));
        ZEPHRA::ZephraProductInfo& settings = ZEPHRA::ZephraProductInfo::getInstance();
        ASSERT_EQ(settings.initialize(), 0);
        ASSERT_EQ(settings.load(), 0);
        ASSERT_TRUE(QDir::setCurrent(previous));
        setThreadLogSink(&recordLog);
    }
    void TearDown() override
    {
        setThreadLogSink(nullptr);
        ZEPHRA::ZephraProductInfo::getInstance().finalize();
        delete m_Application;
        osFinalize();
    }

    static QString storage() { return s_Storage; }

private:
    QCoreApplication* m_Application = nullptr;
    QTemporaryDir m_Settings;
    QTemporaryDir m_Storage;
    static QString s_Storage;

public:
    StorageEnvironment() { s_Storage = m_Storage.path(); }
};

// Must be defined above g_Environment. These objects are initialised in the order of their
// definitions, and the environment's constructor assigns to this string.
QString StorageEnvironment::s_Storage;
const auto* const g_Environment = ::testing::AddGlobalTestEnvironment(new StorageEnvironment);

MountPoint storageRoot()
{
    std::vector<MountPoint> points;
    EXPECT_EQ(ZephraStorageMountChecker::getInstance().getMountPoints(points), 0);
    return points.empty() ? MountPoint() : points.front();
}

TEST(StorageMountCheckerTest, TheEditorHasOneFixedRootInTheStorageFolder)
{
    // Starts with three entries so that a size of 1 shows that the list is replaced and not
    // appended to.
    std::vector<MountPoint> points(3);
    ASSERT_EQ(ZephraStorageOperator().getMountPoints(points), 0);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].device, "/dev/pc");
    EXPECT_EQ(points[0].second, "");
    EXPECT_EQ(points[0].folder, StorageEnvironment::storage().toStdString());
    EXPECT_EQ(points[0].fourth, "");
    const uint8_t flags[5] = { 1, 0, 0, 0, 0 };
    EXPECT_EQ(std::string(points[0].flags, points[0].flags + 5), std::string(flags, flags + 5));
    EXPECT_EQ(ZephraStorageMountChecker::getInstance().registerObserver(nullptr), 0);
}

// Completions of one operator, waited for in the event loop.
class StorageOperatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Scripts.isValid());
        m_Operator.setScriptFolder(m_Scripts.path());
        takeLog();
    }

    // A script of the test's own in the script folder.
    void script(const QString& name, const std::string& body, bool executable = true)
    {
        const QString path = m_Scripts.filePath(name);
        // The unnamed stream closes at the end of this statement, so the script is complete before
        // it gets its permissions and is run.
        std::ofstream(path.toStdString()) << "#!/bin/sh\n" << body << "\n";
        QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::WriteOwner);
    }
    // The next completion: id, exit code, exit status.
    QList<QVariant> next()
    {
        // wait() reacts to a signal emitted after it is called, so one already recorded must be
        // taken without waiting. After ten seconds without a signal the empty list makes the
        // caller's comparison fail.
        if (m_Finished.isEmpty() && !m_Finished.wait(10000))
            return {};
        return m_Finished.takeFirst();
    }
    static QList<QVariant> completion(int id, int exitCode, QProcess::ExitStatus status = QProcess::NormalExit)
    {
        return { id, exitCode, QVariant::fromValue(status) };
    }

    QTemporaryDir m_Scripts;
    ZephraStorageOperator m_Operator;
    QSignalSpy m_Finished { &m_Operator, &ZephraStorageOperator::onFinished };
};

TEST_F(StorageOperatorTest, DiskInformationIsReadFromTheTwoCommaSeparatedNumbers)
{
    struct Case {
        const char* output;
        int exitCode;
        int32_t valid;
        uint32_t first;
        uint32_t second;
    };
    // Valid needs exit code 0 and two numbers. The third row has one number and the fourth exits
    // with 1, so both give 0 and 0; the third also drops the 1 and 2 of the row before.
    const Case cases[] = {
        { "123456 , 7890\\n", 0, 1, 123456, 7890 },
        { "1,2,3", 0, 1, 1, 2 },
        { "42\\n", 0, 0, 0, 0 },
        { "5,6", 1, 0, 0, 0 },
    };
    for (const Case& row : cases) {
        script("diskinfo.bat", std::string("printf '") + row.output + "'\nexit " + std::to_string(row.exitCode));
        ASSERT_EQ(m_Operator.readDiskInfo(storageRoot()), 0) << row.output;
        EXPECT_EQ(next(), completion(ZephraStorageOperator::kDiskInfo, row.exitCode)) << row.output;
        EXPECT_EQ(m_Operator.isDiskInfoValid(), row.valid) << row.output;
        EXPECT_EQ(m_Operator.firstDiskValue(), row.first) << row.output;
        EXPECT_EQ(m_Operator.secondDiskValue(), row.second) << row.output;
    }
    MountPoint missing = storageRoot();
    missing.folder += "/missing";
    EXPECT_EQ(m_Operator.readDiskInfo(missing), kFailed) << "a folder that cannot be listed runs nothing";
    EXPECT_FALSE(m_Finished.wait(200));
}

TEST_F(StorageOperatorTest, FailureCodesAreNegatedForFormatAndRestartAndLogged)
{
    script("format.bat", "exit 3");
    ASSERT_EQ(m_Operator.formatStorage(storageRoot(), "USB"), 0);
    // The script exits with 3 and the completion carries -3; the label script below exits with 1
    // and reports 1 unchanged.
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kFormat, -3));
    EXPECT_NE(takeLog().find("[E] StorageInfo::runScript - [format.bat] error occurred [code=-3]!\n"), std::string::npos);

    // Printed text does not count when the exit code is not 0: the label stays empty and invalid.
    script("getLabel.bat", "printf 'Label'\nexit 1");
    ASSERT_EQ(m_Operator.readLabel(storageRoot()), 0);
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kLabel, 1));
    EXPECT_FALSE(m_Operator.isLabelValid());
    EXPECT_TRUE(m_Operator.label().isEmpty());

    // The shell's printf turns the octal escapes 303 and 244 into bytes C3 and A4, one UTF-8
    // letter.
    script("getLabel.bat", "printf 'Gig 2\\303\\244'");
    ASSERT_EQ(m_Operator.readLabel(storageRoot()), 0);
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kLabel, 0));
    EXPECT_TRUE(m_Operator.isLabelValid());
    EXPECT_EQ(m_Operator.label(), QString::fromUtf8("Gig 2\xC3\xA4"));

    script("eject.bat", "exit 0");
    script("restart-recplay.bat", "exit 2");
    // One call gives two completions: the operator starts restart-recplay.bat itself once the
    // eject has finished, and negates its exit code 2.
    ASSERT_EQ(m_Operator.runScript("eject.bat", {}), 0);
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kEject, 0));
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kRestartRecPlay, -2)) << "the eject is followed by a restart";
}

TEST_F(StorageOperatorTest, AMissingScriptCannotRunAndACrashIsReported)
{
    // The script folder is empty here. The call is still accepted, and the failure comes as a
    // completion with kCannotRun.
    ASSERT_EQ(m_Operator.readLabel(storageRoot()), 0);
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kLabel, ZephraStorageOperator::kCannotRun));
    EXPECT_NE(takeLog().find("[E] StorageInfo::runScript - cannot run [getLabel.bat]!\n"), std::string::npos);

    // The shell kills itself with signal 9, which QProcess reports as a crash. QProcess can signal
    // both an error and a finish for it, hence the check for a single completion.
    script("format.bat", "kill -9 $$");
    ASSERT_EQ(m_Operator.formatStorage(storageRoot(), "A"), 0);
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kFormat, -1, QProcess::CrashExit));
    EXPECT_FALSE(m_Finished.wait(300)) << "one completion per script";
    EXPECT_NE(takeLog().find("[E] StorageInfo::runScript - [format.bat] crashed!\n"), std::string::npos);
}

TEST_F(StorageOperatorTest, UnsafeScriptsAndTargetsAreRefusedBeforeAnythingStarts)
{
    script("getLabel.bat", "exit 0");
    script("plain.bat", "exit 0", false);
    QDir(m_Scripts.path()).mkdir("folder.bat");
    QTemporaryDir outside;
    const QString outsider = outside.filePath("outside.bat");
    std::ofstream(outsider.toStdString()) << "#!/bin/sh\nexit 0\n";
    // The target is executable, so lack of permission is not why linked.bat is refused; the file
    // lies outside the script folder.
    QFile::setPermissions(outsider, QFile::ReadOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::link(outsider, m_Scripts.filePath("linked.bat")));
    for (const QString& name : { QString(), QString("../getLabel.bat"), QString("sub/getLabel.bat"),
             QString("/bin/sh"), QString("plain.bat"), QString("folder.bat"), QString("linked.bat"), QString("..") })
        EXPECT_EQ(m_Operator.runScript(name, {}), kFailed) << name.toStdString();

    MountPoint unlisted = storageRoot();
    // The root folder exists but is not a listed mount point, which is enough for refusal.
    unlisted.folder = "/";
    EXPECT_EQ(m_Operator.formatStorage(unlisted, "USB"), kFailed);
    // The first label is twelve characters long; the others contain a semicolon, a slash, a shell
    // substitution, a line break and a letter outside ASCII.
    for (const char* label : { "TWELVE_CHARS", "a;b", "a/b", "$(id)", "a\nb", "\xC3\xA4" })
        EXPECT_EQ(m_Operator.formatStorage(storageRoot(), QString::fromUtf8(label)), kFailed) << label;
    EXPECT_FALSE(m_Finished.wait(200)) << "nothing was started";

    // The pause keeps the script running while the next two requests arrive. They are refused and
    // not queued, and the first label still comes through.
    script("getLabel.bat", "sleep 0.3\nprintf 'First'");
    ASSERT_EQ(m_Operator.readLabel(storageRoot()), 0);
    EXPECT_EQ(m_Operator.readLabel(storageRoot()), kFailed) << "one script at a time";
    EXPECT_EQ(m_Operator.formatStorage(storageRoot(), "OK_LABEL-1"), kFailed);
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kLabel, 0));
    EXPECT_EQ(m_Operator.label(), "First");
}

// The scripts that ship with the program.
class ShippedScriptsTest : public StorageOperatorTest {
protected:
    void SetUp() override
    {
        // The base sets its temporary script folder, so the shipped folder has to be chosen after
        // it.
        StorageOperatorTest::SetUp();
        m_Operator.setScriptFolder(TZ8_STORAGE_SCRIPTS_DIR);
    }
};

TEST_F(ShippedScriptsTest, DiskInformationAndLabelComeFromTheStorageFolderWhichFormatLeavesAlone)
{
    const QString kept = StorageEnvironment::storage() + "/Song.tz8f";
    std::ofstream(kept.toStdString()) << "project";
    ASSERT_EQ(m_Operator.readDiskInfo(storageRoot()), 0);
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kDiskInfo, 0));
    EXPECT_EQ(m_Operator.isDiskInfoValid(), 1);
    // Real disk figures vary, so just their relation is checked.
    EXPECT_GT(m_Operator.firstDiskValue(), 0u);
    EXPECT_LE(m_Operator.secondDiskValue(), m_Operator.firstDiskValue());

    ASSERT_EQ(m_Operator.readLabel(storageRoot()), 0);
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kLabel, 0));
    EXPECT_EQ(m_Operator.label(), QDir(StorageEnvironment::storage()).dirName());

    ASSERT_EQ(m_Operator.formatStorage(storageRoot(), "TZ8"), 0);
    // The shipped format script ends with code 1 for this folder, negated to -1.
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kFormat, -1));
    EXPECT_TRUE(QFile::exists(kept));

    ASSERT_EQ(m_Operator.runScript("eject.bat", {}), 0);
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kEject, 0));
    EXPECT_EQ(next(), completion(ZephraStorageOperator::kRestartRecPlay, 0));
}

} // namespace
