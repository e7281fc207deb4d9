// Project files and their dialogs as a user meets them, on the whole editor: a failed load says
// why and keeps the show, its box holds the input and belongs to its attempt, names typed
// without their extension are completed and kept, and the dialogs start where the user works.
#include "DialogScript.h"
#include "RunningEditor.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "editor/EditorDialogs.h"
#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerWnd.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "klib/DataLogger.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"
#include "wmsg/WarningManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <unistd.h>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using EditorTest::fileBytes;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::EditorDialogs::SaveFirstAnswer;

namespace {

// Serves as the witness for which show is in memory: a test saves it at -1500, moves it to -2500
// in memory only, and reads back which of the two survived the load.
const char* const kFader = "/Mixing/InputChannel:2/Fader:0/Level:0";

// Replaces the whole file and counts a short write as failure. An empty array writes 0 bytes,
// which equals its size, so it succeeds and leaves an empty file.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The text of the warning the box shows, empty while none is up.
QString shownWarning(ZephraClientGUI& gui)
{
    // The warning manager may already hold a warning that the box does not show yet, so the
    // layer's view is checked first. Without this, a posted but unshown failure would count as
    // shown.
    if (gui.layer("LayerConfirmation").currentView() != "View_ConfirmWarning")
        return QString();
    char name[40] = {};
    char text[128] = {};
    WMSG::WarningManager* manager = WMSG::WarningManager::getInstance();
    // The name must be fetched first because it selects the warning whose text the second call
    // copies. Both calls give 0 on success, and anything else is reported as no warning.
    if (manager->getCurrentHighName(name, sizeof name) != 0
        || manager->getActiveText(nullptr, nullptr, text, sizeof text, name) != 0)
        return QString();
    return QString::fromUtf8(text);
}

// Closes the warning box as the user does, with its button.
bool closeWarningBox(ZephraClientGUI& gui)
{
    // The view may have no holder or no instance. Either case ends in a null button and a plain
    // false, so the caller's assertion fails instead of the test crashing.
    UIWidgets::ViewHolder* holder = gui.holder("View_ConfirmWarning");
    auto* button = holder != nullptr && holder->instance() != nullptr
        ? holder->instance()->findChild<UIWidgets::PAButton*>(QStringLiteral("CloseButton"))
        : nullptr;
    // Qt does not deliver a click to a disabled widget, so the click has to wait until the button
    // can take it.
    if (button == nullptr || !spinUntil([&] { return button->isEnabled() && button->isVisible(); }))
        return false;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Returns only once the layer has left the view, so callers can test the state after the box
    // without racing its closing.
    return spinUntil([&] { return gui.layer("LayerConfirmation").currentView() != "View_ConfirmWarning"; });
}

// Compares whole messages, not parts of them. A hit says that the text is somewhere in the log,
// not which attempt put it there. A record that cannot be read is skipped and the search goes on.
bool eventLogHolds(const QString& text)
{
    DBGC::DataLogger& log = DBGC::DataLogger::getInstance();
    const uint32_t count = log.getCount(DBGC::DataLogger::kEventLog);
    for (uint32_t i = 0; i < count; ++i) {
        DBGC::LogRecord record;
        if (log.getRecord(DBGC::DataLogger::kEventLog, i, record) == 0 && QString::fromStdString(record.message) == text)
            return true;
    }
    return false;
}

// Checks the menu and its first action separately, since an action has an enabled flag of its own
// and its shortcut follows that flag. The menu must hold at least one action.
bool fileMenuUsable(ZephraClientWindow& window)
{
    return window.fileMenu()->isEnabled() && window.fileMenu()->actions().first()->isEnabled();
}

// Saves the show through Save As under the path and waits for the title to name it.
bool saveAs(ZephraClientWindow& window, const QString& path, const QString& title)
{
    // Queued before the handler runs, because the scripted dialog takes its path from here while
    // the handler is asking.
    DialogScript::savePaths.push_back(path);
    window.onMenuFileSaveAs();
    return spinUntil([&] { return window.windowTitle() == title + " - TZ8 - TZ8 Editor"; });
}

// Runs every kind of unloadable file through one editor, so each row starts from what the row
// before left. That is why closing the box is an ASSERT: with it still up, the next row would read
// the old text.
TEST(ProjectFilesAsAUserTest, AFailedLoadSaysWhyKeepsTheShowAndHoldsTheInputUntilClosed)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        const QString good = QDir(folder.path()).filePath("good.tz8f");
        gui.setParameterValue(kFader, KVariant(int32_t(-1500)));
        ASSERT_TRUE(saveAs(window, good, "good")) << window.windowTitle().toStdString();
        const QByteArray project = fileBytes(good);
        // left(n) returns the whole array when it is no longer than n, so without this size the
        // 5000-byte cut could be a complete, loadable project.
        ASSERT_GT(project.size(), 5000);
        // Set after the save, so memory holds -2500 while good.tz8f and the files made from it
        // come from a show at -1500. A load that replaced the show would give itself away.
        gui.setParameterValue(kFader, KVariant(int32_t(-2500)));

        const auto file = [&](const char* name) { return QDir(folder.path()).filePath(name); };
        ASSERT_TRUE(writeAll(file("bad.tz8f"), "This is a text file, no show.\n"));
        ASSERT_TRUE(writeAll(file("empty.tz8f"), QByteArray()));
        ASSERT_TRUE(writeAll(file("cut60.tz8f"), project.left(60)));
        ASSERT_TRUE(writeAll(file("cut5000.tz8f"), project.left(5000)));
        // A copy of its own: zeroing the byte leaves the project's bytes intact for the unreadable
        // file written further down.
        QByteArray flipped = project;
        // The first data block's header follows the top block: its tag's first byte zeroed.
        const int firstBlock = project.indexOf("#MMS FIELD");
        // indexOf gives -1 when the tag is absent, which would make the write below go out of
        // range.
        ASSERT_GT(firstBlock, 0);
        flipped[firstBlock] = '\0';
        ASSERT_TRUE(writeAll(file("flipped.tz8f"), flipped));
        // A folder with a project's name: the path exists, yet it cannot be read as a file.
        ASSERT_TRUE(QDir().mkpath(file("folder.tz8f")));
        // Holds the complete good project, so only the missing read permission can make this load
        // fail.
        ASSERT_TRUE(writeAll(file("unreadable.tz8f"), project));
        ASSERT_TRUE(QFile::setPermissions(file("unreadable.tz8f"), QFileDevice::WriteOwner));

        // Two kinds of failure: content that was read and refused, and a path that could not be
        // read at all. No step creates missing.tz8f.
        const struct {
            const char* file;
            const char* text;
        } rows[] = {
            { "bad.tz8f", "Unsupported File Format!" },
            { "empty.tz8f", "Unsupported File Format!" },
            { "cut60.tz8f", "Unsupported File Format!" },
            { "cut5000.tz8f", "Unsupported File Format!" },
            { "flipped.tz8f", "Unsupported File Format!" },
            { "folder.tz8f", "Couldn't Access File" },
            { "missing.tz8f", "Couldn't Access File" },
            { "unreadable.tz8f", "Couldn't Access File" },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.file);
            // Permissions do not hold the superuser back.
            if (geteuid() == 0 && std::string(row.file) == "unreadable.tz8f")
                continue;
            // Both replies are queued before the handler asks for them. DontSave leaves good.tz8f
            // at -1500 and lets the load go on to the file dialog.
            DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
            DialogScript::openPaths.push_back(file(row.file));
            window.onMenuFileLoad();
            ASSERT_TRUE(spinUntil([&] { return !shownWarning(gui).isEmpty(); }))
                << gui.layer("LayerConfirmation").currentView().toStdString() << " "
                << WMSG::WarningManager::getInstance()->hasWarnings();
            EXPECT_EQ(shownWarning(gui), row.text);
            EXPECT_TRUE(eventLogHolds(row.text));
            // Modal: the File menu and its shortcuts are off, a handed-over file is not taken.
            EXPECT_FALSE(fileMenuUsable(window));
            EXPECT_FALSE(gui.menusEnabled());
            QApplication::setActiveWindow(&window);
            // That something stays off cannot be waited for with spinUntil, which would be content
            // at once. A fixed wait gives the activation time to take effect before the check.
            QTest::qWait(50);
            EXPECT_FALSE(fileMenuUsable(window)) << "activating the window does not undo the box";
            ASSERT_TRUE(closeWarningBox(gui));
            EXPECT_TRUE(spinUntil([&] { return fileMenuUsable(window); }));
            EXPECT_EQ(window.windowTitle(), "good - TZ8 - TZ8 Editor");
            EXPECT_EQ(gui.getParameterValue(kFader), KVariant(int32_t(-2500))) << "the show in memory is kept";
        }
    });
}

// Covers two orders of events: a failure that is shown and closed, then one that is posted but
// overtaken by a good load before its box comes up.
TEST(ProjectFilesAsAUserTest, AFailureBelongsToItsAttemptAndALaterGoodLoadLeavesNoBox)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        const QString good = QDir(folder.path()).filePath("good.tz8f");
        gui.setParameterValue(kFader, KVariant(int32_t(-1500)));
        ASSERT_TRUE(saveAs(window, good, "good"));
        const QString bad = QDir(folder.path()).filePath("bad.tz8f");
        ASSERT_TRUE(writeAll(bad, "text"));

        DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
        DialogScript::openPaths.push_back(bad);
        window.onMenuFileLoad();
        ASSERT_TRUE(spinUntil([&] { return shownWarning(gui) == "Unsupported File Format!"; }));
        ASSERT_TRUE(closeWarningBox(gui));

        // A failure posted but not shown yet is not the next attempt's.
        gui.setParameterValue(kFader, KVariant(int32_t(-2500)));
        // Posted straight to the warnings, with no spinning of the event loop before the load
        // below, so the box gets no turn to appear in between.
        ASSERT_EQ(showWarning("WMID_FILE_ACCESS_ERROR"), 0);
        ASSERT_EQ(window.loadProject(good), 0);
        // The fader going from -2500 back to the saved -1500 proves that the load went through,
        // and only then does the absence of a box mean anything.
        ASSERT_TRUE(spinUntil([&] { return gui.getParameterValue(kFader) == KVariant(int32_t(-1500)); }));
        QTest::qWait(300);
        EXPECT_TRUE(shownWarning(gui).isEmpty());
        char name[40] = {};
        // A nonzero result means that no high warning is current: the posted one is gone from the
        // manager, not merely hidden.
        EXPECT_NE(WMSG::WarningManager::getInstance()->getCurrentHighName(name, sizeof name), 0) << name;
        EXPECT_TRUE(fileMenuUsable(window));
    });
}

// The failure and the notice are tracked apart, one as the current high warning and the other as
// the current low one, so the end of the notice must not take the box down.
TEST(ProjectFilesAsAUserTest, AFailuresBoxStaysWhileOtherWarningsComeAndGo)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        const QString bad = QDir(folder.path()).filePath("bad.tz8f");
        ASSERT_TRUE(writeAll(bad, "text"));
        DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
        DialogScript::openPaths.push_back(bad);
        window.onMenuFileLoad();
        ASSERT_TRUE(spinUntil([&] { return shownWarning(gui) == "Unsupported File Format!"; }));

        // A notice comes and goes when its time is up.
        WMSG::WarningManager* manager = WMSG::WarningManager::getInstance();
        char name[40] = {};
        ASSERT_EQ(showWarning("WMID_FILE_BUSY"), 0);
        // Nonzero means no low warning is current, so this waits for the notice to run out while
        // the box is still open.
        ASSERT_TRUE(spinUntil([&] { return manager->getCurrentLowName(name, sizeof name) != 0; }));
        EXPECT_EQ(shownWarning(gui), "Unsupported File Format!");
        ASSERT_TRUE(closeWarningBox(gui));
        QTest::qWait(300);
        EXPECT_TRUE(shownWarning(gui).isEmpty()) << "the box came back";
        // The box being gone is not enough: a warning left in the manager could bring it up again
        // later.
        EXPECT_FALSE(manager->hasWarnings());
        EXPECT_TRUE(fileMenuUsable(window));
    });
}

TEST(ProjectFilesAsAUserTest, NamesTypedWithoutTheirExtensionAreCompletedAndKept)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        // Three cases: no extension gets one, ".v2" is part of the name and not an extension, and
        // an extension in capitals is replaced by the lower-case one, not doubled. The title drops
        // only the project extension.
        const struct {
            const char* typed;
            const char* written;
            const char* title;
        } rows[] = { { "show2", "show2.tz8f", "show2" }, { "show.v2", "show.v2.tz8f", "show.v2" },
            { "Show3.TZ8F", "Show3.tz8f", "Show3" } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.typed);
            const QString written = QDir(folder.path()).filePath(row.written);
            ASSERT_TRUE(saveAs(window, QDir(folder.path()).filePath(row.typed), row.title))
                << window.windowTitle().toStdString();
            EXPECT_TRUE(QFileInfo(written).isFile());
            // Nothing may be left under the typed name as well. The comparison exempts a row whose
            // typed and written names are the same.
            EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(row.typed)) && QString(row.typed) != row.written);
            // The next Save writes that file without asking for a name.
            const int dialogs = DialogScript::fileDialogs.size();
            const QByteArray before = fileBytes(written);
            window.onMenuFileSave();
            // No parameter is changed between the two saves, so this relies on a new save giving
            // bytes that differ from the last one.
            EXPECT_TRUE(spinUntil([&] { return fileBytes(written) != before; }));
            EXPECT_EQ(DialogScript::fileDialogs.size(), dialogs);
        }

        // The log export: the name proposed and typed without ".log" gets it; a name the "All
        // Files" filter took keeps its own.
        DialogScript::savePaths.push_back(QDir(folder.path()).filePath("TZ8_20261216_050011"));
        EXPECT_EQ(gui.getLogFilePath("TZ8_20261216_050011"), QDir(folder.path()).filePath("TZ8_20261216_050011.log"));
        DialogScript::savePaths.push_back(QDir(folder.path()).filePath("events.txt"));
        EXPECT_EQ(gui.getLogFilePath("TZ8_20261216_050011"), QDir(folder.path()).filePath("events.txt"));
    });
}

TEST(ProjectFilesAsAUserTest, DialogsAndTheManagerStartWhereTheUserWorks)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        // As a first start finds them: the folders of earlier tests are gone.
        ZephraEditorSetting::getInstance().read();
        const QString user = ZephraEditorSetting::userFolder();
        ASSERT_FALSE(user.isEmpty());
        // If the user folder were also the current directory, the check below could not tell which
        // of them the dialog started in.
        ASSERT_NE(QDir(user).absolutePath(), QDir::currentPath());
        DialogScript::fileDialogs.clear();
        // No path is queued here. Only the recorded request matters, kept as title, start path and
        // filters joined by "|".
        window.onMenuFileSaveAs();
        ASSERT_EQ(DialogScript::fileDialogs.size(), 1);
        EXPECT_EQ(DialogScript::fileDialogs[0], "Save TZ8F File|" + user + "|TZ8F (*.tz8f)");

        QTemporaryDir folder;
        // A completed save moves the starting folder, which the Load dialog below must then use
        // although it is a different dialog.
        ASSERT_TRUE(saveAs(window, QDir(folder.path()).filePath("here.tz8f"), "here"));
        DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
        window.onMenuFileLoad();
        EXPECT_EQ(DialogScript::fileDialogs.last(), "Open TZ8F File|" + folder.path() + "|TZ8F (*.tz8f);;PZF(*.pzf)");
        // Save As offers the current file's name, ready for a new version of it.
        window.onMenuFileSaveAs();
        EXPECT_EQ(DialogScript::fileDialogs.last(),
            "Save TZ8F File|" + QDir(folder.path()).filePath("here.tz8f") + "|TZ8F (*.tz8f)");

        // The manager window lies whole on the main window's screen, its file pane on its folder.
        window.onMenuSceneLibManager();
        ZephraEditorLibrarySceneManagerWnd* manager = window.libSceneManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(spinUntil([&] { return manager->isVisible(); }));
        const QRect screen = window.screen()->availableGeometry();
        // The frame geometry includes the title bar and borders, and the available geometry leaves
        // out areas such as panels, so the window must be wholly reachable.
        EXPECT_TRUE(screen.contains(manager->frameGeometry()))
            << manager->frameGeometry().x() << "," << manager->frameGeometry().y() << " "
            << manager->frameGeometry().width() << "x" << manager->frameGeometry().height() << " in "
            << screen.width() << "x" << screen.height();
        auto* path = manager->findChild<QLineEdit*>(QStringLiteral("lineEditPathLibrary"));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->text(), QDir::toNativeSeparators(QFileInfo(ZephraEditorSetting::getInstance().libraryManagerFolder).canonicalFilePath()));
        // canonicalFilePath is empty for a folder that does not exist, so the comparison above
        // would also hold for two empty strings.
        EXPECT_FALSE(path->text().isEmpty());
        manager->close();
    });
}

// The real dialogs: a name typed and then Escape cancels each one, wherever the keys would go
// otherwise.
TEST(ProjectFilesAsAUserTest, EscapeCancelsEveryFileDialog)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        // Takes the scripted dialogs out, so the calls below open real ones. It must come before
        // the first of them.
        EditorDialogs::setOpenFileDialog(nullptr);
        EditorDialogs::setSaveFileDialog(nullptr);
        int escaped = 0;
        // A real dialog blocks its caller in an event loop of its own. The timer fires inside that
        // loop, which is the only way to type while open() has not returned.
        QTimer typist;
        QObject::connect(&typist, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = dialog != nullptr ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            // The dialog may not be up yet, or another modal widget may be active. The next tick,
            // 50 ms later, tries again.
            if (name == nullptr || !name->isVisible())
                return;
            QTest::keyClicks(name, QStringLiteral("show2"));
            QTest::keyClick(name, Qt::Key_Escape);
            ++escaped;
        });
        typist.start(50);
        const struct {
            const char* dialog;
            // Tells whether the user went through with the dialog. The log case has no such
            // result, so a non-empty path stands for it.
            std::function<bool()> open;
        } rows[] = {
            { "Save As", [&] { return window.showSaveAsDialog(); } },
            { "Load", [&] { return window.showLoadDialog(); } },
            { "Log", [&] { return !gui.getLogFilePath(QStringLiteral("TZ8_20261216_050011")).isEmpty(); } },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.dialog);
            const int before = escaped;
            EXPECT_FALSE(row.open());
            // Exactly one more: none would mean that the call gave false without opening a dialog,
            // and two that it asked again after the first Escape.
            EXPECT_EQ(escaped, before + 1);
        }
    });
}

} // namespace
