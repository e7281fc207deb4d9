// The window's title names a file only while the show in memory is that file's: a change marks
// it (a show without a file as well), a save or load of the file clears the mark, and a start
// after a change that was not saved is "Untitled", so that Ctrl+S asks where the show goes
// instead of writing what the user declined to save into the file.
#include "ConsoleLink.h"
#include "DialogScript.h"
#include "UserInput.h"
#include "RunningEditor.h"

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using EditorTest::fileBytes;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::EditorDialogs::SaveFirstAnswer;

namespace {

const char* const kOn = "/Mixing/InputChannel:0/Fader:0/On:0";

QString titleOf(const char* file)
{
    return QStringLiteral("%1 - TZ8 - TZ8 Editor").arg(QString::fromLatin1(file));
}

bool titleIs(ZephraClientWindow& window, const char* file)
{
    return spinUntil([&] { return window.windowTitle() == titleOf(file); });
}

// CH1's ON key on the editor's strip, pressed as the user presses it; false when it did not switch.
bool switchChannelOne(ZephraClientGUI& gui)
{
    if (!EditorTest::screenSettled(gui) || !EditorTest::activate(*gui.mainWindow()))
        return false;
    // A box up (a save's progress) holds the click: the user clicks once it is gone.
    if (!spinUntil([&] { return gui.layer("LayerConfirmation").currentView().isEmpty(); }))
        return false;
    Widget_EditorChStrip* strip = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* each = qobject_cast<Widget_EditorChStrip*>(widget);
        if (each != nullptr && each->isVisible() && each->channel() == ZephraChInfo(ZephraChInfo::kInput, 0))
            strip = each;
    }
    QWidget* on = strip != nullptr ? strip->onKey() : nullptr;
    if (on == nullptr)
        return false;
    const KVariant before = gui.getParameterValue(kOn);
    EditorTest::click(gui, on);
    return spinUntil([&] { return !(gui.getParameterValue(kOn) == before); });
}

struct ForgetsTheRecordedFile {
    ~ForgetsTheRecordedFile() { ZephraEditorSetting::getInstance().recordCurrentFile(QString(), QString()); }
};

QString recordedFile()
{
    return ZephraEditorSetting::getInstance().currentFile;
}

// A change marks the title and leaves the next start without a file; a save or a load of the
// file clears the mark; "Don't Save" at Exit leaves the next start without a file.
TEST(TheTitleTellsTheTruth, AChangeMarksTheTitleUntilTheFileIsSavedOrLoadedAndNoStartNamesAChangedShow)
{
    ForgetsTheRecordedFile forget;
    QTemporaryDir folder;
    const QString show = QDir(folder.path()).filePath("show.tz8f");
    withRunningEditor([&](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        DialogScript::savePaths.push_back(show);
        ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Save As")));
        ASSERT_TRUE(titleIs(window, "show")) << window.windowTitle().toStdString();
        // A round of the console's one-second tick and the screens' own writes: none of it is a
        // change of the show.
        EditorTest::settle(1500);
        EXPECT_EQ(window.windowTitle(), titleOf("show"));
        EXPECT_EQ(recordedFile(), QFileInfo(show).absoluteFilePath());

        ASSERT_TRUE(switchChannelOne(gui));
        ASSERT_TRUE(titleIs(window, "show*")) << window.windowTitle().toStdString();
        EXPECT_TRUE(recordedFile().isEmpty()) << "the next start would name a file the show no longer is";
        const QByteArray before = fileBytes(show);
        const int dialogs = DialogScript::fileDialogs.size();
        ASSERT_TRUE(EditorTest::pressSave(window));
        ASSERT_TRUE(spinUntil([&] { return fileBytes(show) != before; }));
        EXPECT_EQ(DialogScript::fileDialogs.size(), dialogs) << "Ctrl+S on the window's own file asked for a name";
        ASSERT_TRUE(titleIs(window, "show")) << window.windowTitle().toStdString();
        EXPECT_EQ(recordedFile(), QFileInfo(show).absoluteFilePath());

        const KVariant saved = gui.getParameterValue(kOn);
        ASSERT_TRUE(switchChannelOne(gui));
        ASSERT_TRUE(titleIs(window, "show*")) << window.windowTitle().toStdString();
        DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
        DialogScript::openPaths.push_back(show);
        ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Load")));
        ASSERT_TRUE(titleIs(window, "show")) << window.windowTitle().toStdString();
        EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(kOn) == saved; }));

        ASSERT_TRUE(switchChannelOne(gui));
        ASSERT_TRUE(titleIs(window, "show*")) << window.windowTitle().toStdString();
        DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
        ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Exit")));
        ASSERT_TRUE(spinUntil([&] { return !window.isVisible(); }));
        EXPECT_EQ(DialogScript::prompts.last(), "TZ8 Editor|Save to a File before Exiting TZ8 Editor ?");
        EXPECT_TRUE(recordedFile().isEmpty()) << "the next start would name a file the show no longer is";
    });
}

// A show with no file yet is marked as a named one: a change marks "Untitled", and saving the
// show into a file names that file unmarked.
TEST(TheTitleTellsTheTruth, AChangeMarksAnUntitledShowUntilItIsSaved)
{
    ForgetsTheRecordedFile forget;
    QTemporaryDir folder;
    const QString show = QDir(folder.path()).filePath("show.tz8f");
    withRunningEditor(
        [&](ZephraClientGUI& gui) {
            ZephraClientWindow& window = *gui.mainWindow();
            ASSERT_TRUE(titleIs(window, "Untitled")) << window.windowTitle().toStdString();
            ASSERT_TRUE(switchChannelOne(gui));
            ASSERT_TRUE(titleIs(window, "Untitled*")) << window.windowTitle().toStdString();
            DialogScript::savePaths.push_back(show);
            ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Save As")));
            ASSERT_TRUE(titleIs(window, "show")) << window.windowTitle().toStdString();
        },
        [] { ZephraEditorSetting::getInstance().recordCurrentFile(QString(), QString()); });
}

// The start after that Exit: the memory holds the declined change, the window names no file, and
// Ctrl+S asks where the show goes, leaving the file as it was saved.
TEST(TheTitleTellsTheTruth, AfterARestartWithADeclinedChangeSaveAsksForAName)
{
    ForgetsTheRecordedFile forget;
    QTemporaryDir folder;
    const QString show = QDir(folder.path()).filePath("show.tz8f");
    const QByteArray saved(200, 'x');
    withRunningEditor(
        [&](ZephraClientGUI& gui) {
            ZephraClientWindow& window = *gui.mainWindow();
            ASSERT_TRUE(titleIs(window, "Untitled")) << window.windowTitle().toStdString();
            ASSERT_TRUE(EditorTest::pressSave(window));
            ASSERT_TRUE(spinUntil([&] { return DialogScript::fileDialogs.size() == 1; }))
                << "Ctrl+S did not ask where the changed show goes";
            EXPECT_TRUE(DialogScript::fileDialogs.first().startsWith("Save TZ8F File|"));
            EXPECT_EQ(fileBytes(show), saved);
        },
        // The saved file, and the record the Exit with "Don't Save" of a changed show left.
        [&] {
            QFile file(show);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(saved) == saved.size());
            file.close();
            ZephraEditorSetting::getInstance().recordCurrentFile(QString(), QString());
        });
}

// A console's show that had not arrived whole when the console went is put back, and so is the
// title: the mark the console's show left goes with it.
TEST(TheTitleTellsTheTruth, APutBackLeavesTheTitleItFound)
{
    ForgetsTheRecordedFile forget;
    QTemporaryDir folder;
    const QString show = QDir(folder.path()).filePath("show.tz8f");
    // Scenes the console sends slowly, so that it goes before they have all arrived.
    QTemporaryDir scenes;
    for (const char* name : { "Console1.tz8s", "Console2.tz8s" }) {
        QFile file(QDir(scenes.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("scene") == 5);
    }
    const EditorTest::ConsoleLinkSetup link;
    withRunningEditor([&](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        // A show unlike the console's, saved: its file names the title unmarked.
        ASSERT_TRUE(switchChannelOne(gui));
        const KVariant saved = gui.getParameterValue(kOn);
        DialogScript::savePaths.push_back(show);
        ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Save As")));
        ASSERT_TRUE(titleIs(window, "show")) << window.windowTitle().toStdString();
        // The save's progress box holds the clicks: the user connects once it is gone.
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerConfirmation").currentView().isEmpty(); }));
        {
            const EditorTest::ConsoleProgram console(
                link.meterPort(), { QStringLiteral("--scenes"), scenes.path(), QStringLiteral("--pace"), QStringLiteral("5000") });
            ASSERT_NE(console.port(), 0);
            ASSERT_TRUE(EditorTest::linkToConsole(gui, console.port(), EditorTest::FirstSync::kConsoleToEditor));
            ASSERT_TRUE(titleIs(window, "show*")) << "the console's show is arriving";
        }
        EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(kOn) == saved; })) << "the show was put back";
        EXPECT_TRUE(titleIs(window, "show")) << window.windowTitle().toStdString();
        EditorTest::settle(1000);
        EXPECT_EQ(window.windowTitle().toStdString(), titleOf("show").toStdString());
    });
}

} // namespace
