// The start of "System" from the GUI thread and the orderly end on a termination signal.
#include "EditorTestSupport.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSystemThread.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSelectMixerTypeDlg.h"
#include "editor/ZephraEditorSetting.h"
#include "editor/ZephraOrderlyEnd.h"
#include "editor/ZephraRootThreadStart.h"
#include "os/os.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <vector>

using namespace ZEPHRA;

namespace EditorTest {
namespace {

// In milliseconds: the longest a test's event loop may run before the guard timer ends it.
constexpr int kGuardMs = 20000;

// The tasks exist only for the ids they take up, so their body has nothing to do.
void doNothing(void*) { }

// Holds every task id of the operating-system layer while it lives: no thread can be made.
class AllTasksTaken {
public:
    AllTasksTaken()
    {
        OSTaskDescriptor descriptor {};
        descriptor.entry = &doNothing;
        descriptor.name = "Taken";
        uint16_t id = 0;
        // Creates tasks until the layer refuses one, so the limit itself need not be known here;
        // each id is kept for the destructor.
        while (osCreateTask(&id, &descriptor) == OS_OK)
            m_Ids.push_back(id);
    }
    ~AllTasksTaken()
    {
        // Gives every id back, so that code after the scope can create threads again.
        for (uint16_t id : m_Ids)
            EXPECT_EQ(osDeleteTask(id), OS_OK);
    }

private:
    std::vector<uint16_t> m_Ids;
};

// Runs the event loop as the program does; 1 when it had to be ended from outside.
int runEventLoop()
{
    // The guard lives on this stack frame, so it stops with the loop. An exit code of 0 therefore
    // means that the program ended the loop itself, and a hang fails the test instead of blocking
    // the run.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(kGuardMs);
    return QCoreApplication::exec();
}

QString settingsFile()
{
    return QDir(userDataFolder()).filePath(QStringLiteral("TZ8Editor.ini"));
}

class StartTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Removed before each test, so that a settings file found at its end was written during
        // that test.
        QFile::remove(settingsFile());
        ZephraEditorSetting::getInstance().read();
    }
};

TEST_F(StartTest, ARootThatCannotStartIsNotWaitedForAndTheEditorEndsAsAfterAClose)
{
    ZephraClientGUI gui;
    ZephraClientSystemThread root;
    // Drops earlier output, so that the error looked for below comes from this start.
    m_console.clear();
    {
        // The ids are held only during the start; they are free again before the event loop runs.
        AllTasksTaken taken;
        EXPECT_FALSE(startRootThread(gui, root));
    }
    EXPECT_NE(m_console.text().find("[E] ZephraClientSystemThread[System]::initialize - Cannot start"),
        std::string::npos)
        << m_console.text();
    EXPECT_EQ(gui.editorFacades().buildFacade(1, 6, 0x40000000u, false), kFailed) << "nothing was attached";

    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_FALSE(gui.mainWindow()->isVisible());
    EXPECT_TRUE(QFile::exists(settingsFile()));
}

TEST_F(StartTest, ATerminationSignalRejectsTheOpenDialogsAndClosesTheMainWindowUnasked)
{
    ZephraOrderlyEnd orderlyEnd;
    // Checked before anything raises SIGTERM, whose default action would kill the whole test
    // process.
    ASSERT_TRUE(orderlyEnd.isWatching());
    ZephraClientGUI gui;
    // Neither Rejected (0) nor Accepted (1), so the check below also proves that exec() returned.
    int dialogResult = -1;
    bool boxEnded = false;
    // A message box over a modal dialog over the main window, and then the signal.
    QTimer::singleShot(0, [&] {
        ZephraEditorSelectMixerTypeDlg dialog;
        // Queued before exec() blocks, so it fires inside the dialog's own loop and the box opens
        // on top of it.
        QTimer::singleShot(0, [&] {
            QMessageBox box(QMessageBox::Question, QStringLiteral("TZ8 Editor"), QStringLiteral("Save to a File ?"),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            // Fires inside the box's loop, when three event loops are nested; each must return
            // before the one below it can.
            QTimer::singleShot(0, [] { std::raise(SIGTERM); });
            box.exec();
            boxEnded = true;
        });
        dialogResult = dialog.exec();
    });

    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_TRUE(boxEnded);
    EXPECT_EQ(dialogResult, QDialog::Rejected);
    EXPECT_EQ(ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType), 5)
        << "a rejected choice leaves the model";
    EXPECT_FALSE(gui.mainWindow()->isVisible());
    EXPECT_TRUE(QFile::exists(settingsFile())) << "closed as after any close";
}

} // namespace
} // namespace EditorTest
