// Two editors on one machine: the second start hands its project file over and ends.
#include "InstanceTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs real processes and judges them by their exit codes and the lines they print. A probe
// returns 3 when its start is refused; an allowed one returns 0 at once, or stays if told to.
class InstanceTest : public ::testing::Test {
protected:
    // A first editor waiting behind another window. Every probe of a test shares its runtime
    // folder; each test has its own.
    std::unique_ptr<ProbeProcess> startFirstEditor()
    {
        auto editor = std::make_unique<ProbeProcess>(m_Runtime.path(), true);
        editor->start({});
        return editor;
    }

    QString projectFile(const QString& name)
    {
        const QString path = m_Files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("project");
        return path;
    }

    QTemporaryDir m_Runtime;
    QTemporaryDir m_Files;
};

TEST_F(InstanceTest, ASecondStartHandsItsProjectOverAndEnds)
{
    const auto first = startFirstEditor();
    // The probe prints "ready" after its start-up has passed and its other window is active.
    // Without this wait the second start could come too early, and "raised" would prove nothing.
    ASSERT_EQ(first->waitFor("ready"), "1") << first->output().toStdString();
    const QString song = projectFile("song.tz8f");
    ProbeProcess second(m_Runtime.path(), false);
    second.start({ song });
    EXPECT_EQ(second.finish(), 3) << second.output().toStdString();
    EXPECT_EQ(second.waitFor("startup"), "0");

    EXPECT_EQ(first->waitFor("raised"), "1") << first->output().toStdString();
    // The order in which the first editor prints "raised" and "handed-over" does not matter,
    // because waitFor searches all output collected so far.
    EXPECT_EQ(first->waitFor("handed-over"), song);
    // The first editor quits by itself once raised; 4 instead of 0 would mean that its 20-second
    // limit ran out.
    EXPECT_EQ(first->finish(), 0);
}

TEST_F(InstanceTest, ARelativePathIsTakenAgainstTheStartFolder)
{
    const auto first = startFirstEditor();
    ASSERT_EQ(first->waitFor("ready"), "1") << first->output().toStdString();
    const QString song = projectFile("Live Show.tz8f");
    ProbeProcess second(m_Runtime.path(), false);
    // Started in the files folder with a bare name. The probe reports the full path in that folder
    // although its working directory is by then the program's, so the name must be resolved before
    // the directory changes.
    second.start({ "Live Show.tz8f" }, m_Files.path());
    EXPECT_EQ(second.finish(), 3);
    EXPECT_EQ(second.waitFor("path"), song);
    EXPECT_EQ(second.waitFor("cwd"), QFileInfo(probeProgram()).absolutePath());

    EXPECT_EQ(first->waitFor("handed-over"), song) << first->output().toStdString();
    EXPECT_EQ(first->finish(), 0);
}

TEST_F(InstanceTest, ASecondStartWithoutAFileOnlyRaisesTheFirst)
{
    const auto first = startFirstEditor();
    ASSERT_EQ(first->waitFor("ready"), "1") << first->output().toStdString();
    ProbeProcess second(m_Runtime.path(), false);
    second.start({});
    EXPECT_EQ(second.finish(), 3);
    EXPECT_EQ(first->waitFor("raised"), "1");
    EXPECT_EQ(first->finish(), 0);
    // Checked after finish, which reads the remaining output, so a late line could not be missed.
    EXPECT_FALSE(first->output().contains("handed-over")) << first->output().toStdString();
}

TEST_F(InstanceTest, AnUnsupportedFileEndsTheSecondStartWithoutRaisingTheFirst)
{
    const auto first = startFirstEditor();
    ASSERT_EQ(first->waitFor("ready"), "1") << first->output().toStdString();
    ProbeProcess second(m_Runtime.path(), false);
    second.start({ projectFile("notes.txt") });
    EXPECT_EQ(second.finish(), 3);
    // The probe's timer reports the text of the message box and closes it; otherwise the process
    // would wait there for a user.
    EXPECT_EQ(second.waitFor("message"), "Unsupported File!");
    EXPECT_EQ(second.waitFor("title"), "TZ8 Editor");
    // A null string means that the line did not come, so a passing run waits the full 700 ms.
    EXPECT_TRUE(first->waitFor("raised", 700).isNull()) << first->output().toStdString();
    // Never raised, this editor would stay until its own time limit, so it is ended here.
    first->kill();
}

TEST_F(InstanceTest, ProjectArgumentsOfASingleStart)
{
    QDir(m_Files.path()).mkdir("folder.tz8f");
    struct Row {
        QString argument;
        bool accepted;
    };
    // Each probe has ended before the next one starts, so a refusal comes from the argument and
    // not from another instance. The empty argument is refused too, while a start with no argument
    // at all is allowed, as the next test shows.
    const std::vector<Row> rows = { { projectFile("SONG.TZ8F"), true }, { projectFile("mixed.Tz8F"), true },
        { m_Files.filePath("folder.tz8f"), false }, { m_Files.filePath("gone.tz8f"), false },
        { projectFile("scene.tz8s"), false }, { "", false } };
    for (const Row& row : rows) {
        ProbeProcess single(m_Runtime.path(), false);
        single.start({ row.argument });
        EXPECT_EQ(single.finish(), row.accepted ? 0 : 3) << row.argument.toStdString();
        EXPECT_EQ(single.waitFor("startup"), row.accepted ? "1" : "0");
        EXPECT_EQ(single.output().contains("message=Unsupported File!"), !row.accepted);
    }
}

TEST_F(InstanceTest, WithoutAnArgumentTheProgramFolderStillBecomesTheWorkingDirectory)
{
    ProbeProcess single(m_Runtime.path(), false);
    single.start({}, m_Files.path());
    EXPECT_EQ(single.finish(), 0);
    EXPECT_EQ(single.waitFor("cwd"), QFileInfo(probeProgram()).absolutePath());
    EXPECT_EQ(single.waitFor("path"), "");
}

TEST_F(InstanceTest, TheLockOfAnEditorThatDiedIsTakenOver)
{
    {
        const auto crashed = startFirstEditor();
        ASSERT_EQ(crashed->waitFor("ready"), "1") << crashed->output().toStdString();
        // The kill gives the editor no chance to clean up, and it returns after waiting for the
        // process to end, so the next start does not meet a live holder.
        crashed->kill();
    }
    const auto next = startFirstEditor();
    // A refused start returns before it shows a window, so "ready" proves that the lock was
    // acquired.
    ASSERT_EQ(next->waitFor("ready"), "1") << next->output().toStdString();
    next->kill();
}

} // namespace

int main(int argc, char** argv)
{
    // Created before the tests so that a Qt application object exists while they run child
    // processes.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
