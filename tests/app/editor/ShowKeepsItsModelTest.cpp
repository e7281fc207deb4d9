// What a restart leaves of the show's file: a show keeps its model (a restart in the other model
// names no file, no save writes over the other model's show unasked, the console screen's Load
// asks as File > Load does), and after a crash the save-first prompt saves where the title says.
#include "ConsoleFileQuestion.h"
#include "DialogScript.h"
#include "MessageBoxAnswers.h"
#include "RunningEditor.h"

#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "klib/KVariant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using EditorTest::fileBytes;
using EditorTest::MessageBoxAnswers;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::EditorDialogs::SaveFirstAnswer;

namespace {

const char* const kFader = "/Mixing/InputChannel:2/Fader:0/Level:0";

QString titleOf(const char* file, const char* model = "TZ8")
{
    return QStringLiteral("%1 - %2 - TZ8 Editor").arg(QString::fromLatin1(file), QString::fromLatin1(model));
}

bool saveAs(ZephraClientWindow& window, const QString& path, const char* title, const char* model = "TZ8")
{
    DialogScript::savePaths.push_back(path);
    return EditorTest::chooseFromFileMenu(window, QStringLiteral("Save As"))
        && spinUntil([&] { return window.windowTitle() == titleOf(title, model); });
}

// The window's file is written by the next start's record: each test leaves none behind.
struct ForgetsTheRecordedFile {
    ~ForgetsTheRecordedFile() { ZephraEditorSetting::getInstance().recordCurrentFile(QString(), QString()); }
};

// A show saved for the TZ8; the next start is a TZ8 STANDARD editor (the window takes its file
// back as a start does): the title names no file, Ctrl+S asks for a name, and a save over the TZ8
// show asks first.
TEST(AShowKeepsItsModel, ARestartInTheOtherModelIsUntitledAndNoSaveWritesOverTheShowUnasked)
{
    ForgetsTheRecordedFile forget;
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        const QString show = QDir(folder.path()).filePath("tz8show.tz8f");
        gui.setParameterValue(kFader, KVariant(int32_t(-1500)));
        ASSERT_TRUE(saveAs(window, show, "tz8show"));
        ASSERT_TRUE(spinUntil([&] { return ZephraEditorSetting::getInstance().currentFile == show; }));
        const QByteArray saved = fileBytes(show);

        ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(5), 0);
        window.restoreCurrentFile();
        EXPECT_EQ(window.windowTitle(), titleOf("Untitled", "TZ8S"));
        EXPECT_TRUE(ZephraEditorSetting::getInstance().currentFile.isEmpty());

        MessageBoxAnswers boxes;
        boxes.buttons = { "Cancel" };
        const int dialogs = DialogScript::fileDialogs.size();
        DialogScript::savePaths.push_back(show);
        ASSERT_TRUE(EditorTest::pressSave(window));
        ASSERT_TRUE(spinUntil([&] { return boxes.texts.size() == 1; }));
        EXPECT_EQ(DialogScript::fileDialogs.size(), dialogs + 1) << "Ctrl+S asks for a name";
        EXPECT_TRUE(boxes.texts[0].startsWith("\"tz8show.tz8f\" holds a TZ8 show; this editor edits the TZ8 STANDARD."))
            << boxes.texts[0].toStdString();
        QTest::qWait(300);
        EXPECT_EQ(fileBytes(show), saved) << "declined: nothing written";
        EXPECT_EQ(window.windowTitle(), titleOf("Untitled", "TZ8S"));

        boxes.buttons = { "Save" };
        DialogScript::savePaths.push_back(show);
        ASSERT_TRUE(EditorTest::pressSave(window));
        const bool written = spinUntil([&] { return window.windowTitle() == titleOf("tz8show", "TZ8S"); });
        ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(6), 0);
        ASSERT_TRUE(written);
        EXPECT_EQ(boxes.texts.size(), 2);
        EXPECT_NE(fileBytes(show), saved);
    });
}

// The console screen's question before a load of a project of its storage list, answered OK.
bool loadFromConsoleScreen(ZephraClientGUI& gui, const QString& fileName)
{
    return EditorTest::answerConsoleFileQuestion(gui, EditorTest::consoleLoadQuestion(fileName));
}

TEST(AShowKeepsItsModel, TheConsoleScreensLoadAsksAboutAShowOfTheOtherModel)
{
    ForgetsTheRecordedFile forget;
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        ZephraProductInfo& product = ZephraProductInfo::getInstance();
        MMSFUNC::ExclusiveFileList* list = ZephraFileListFacade().getFileList();
        ASSERT_NE(list, nullptr);
        const QString storage = QString::fromStdString(list->getFolder());
        const QString standard = QDir(storage).filePath("standard.tz8f");
        ASSERT_EQ(product.setMixerType(5), 0);
        const bool saved = saveAs(window, standard, "standard", "TZ8S");
        ASSERT_EQ(product.setMixerType(6), 0);
        ASSERT_TRUE(saved);

        int loads = 0;
        QObject::connect(&gui, &ZephraClientGUI::notifySaveLoadFinished, &gui,
            [&](uint32_t type, const QString& path, uint32_t result) {
                loads += type == 0 && path == standard && result == 0 ? 1 : 0;
            });
        MessageBoxAnswers boxes;
        boxes.buttons = { "Cancel" };
        ASSERT_TRUE(loadFromConsoleScreen(gui, "standard.tz8f"));
        ASSERT_TRUE(spinUntil([&] { return boxes.texts.size() == 1; }));
        EXPECT_TRUE(boxes.texts[0].startsWith(
            "\"standard.tz8f\" was made for the TZ8 STANDARD; this editor edits the TZ8."))
            << boxes.texts[0].toStdString();
        QTest::qWait(300);
        EXPECT_EQ(loads, 0) << "not loaded";

        boxes.buttons = { "Load" };
        ASSERT_TRUE(loadFromConsoleScreen(gui, "standard.tz8f"));
        ASSERT_TRUE(spinUntil([&] { return loads == 1; }));
        EXPECT_EQ(boxes.texts.size(), 2);
        QFile::remove(standard);
    });
}

// Save As into one folder, then into another, then a kill: what the settings file held at the
// kill is what the next start reads (the window takes its file back as a start does). The title
// names the second file, and the save-first prompt's "Save" writes that file, not a copy in the
// first folder.
TEST(WhatACrashLeaves, AfterACrashTheSaveFirstPromptSavesTheFileTheTitleNames)
{
    ForgetsTheRecordedFile forget;
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
        QTemporaryDir first;
        QTemporaryDir second;
        const QString inFirst = QDir(first.path()).filePath("show.tz8f");
        const QString inSecond = QDir(second.path()).filePath("show.tz8f");
        gui.setParameterValue(kFader, KVariant(int32_t(-1500)));
        ASSERT_TRUE(saveAs(window, inFirst, "show"));
        ASSERT_TRUE(spinUntil([&] { return settings.currentFile == inFirst; }));
        ASSERT_TRUE(saveAs(window, inSecond, "show"));
        ASSERT_TRUE(spinUntil([&] { return settings.currentFile == inSecond; }));

        // The kill: the next start reads the settings file as it is now.
        settings.sync();
        settings.read();
        window.restoreCurrentFile();
        ASSERT_EQ(window.windowTitle(), titleOf("show"));
        EXPECT_EQ(QDir(settings.projectFolder), QDir(second.path()));
        const QByteArray firstSaved = fileBytes(inFirst);
        const QByteArray secondSaved = fileBytes(inSecond);
        const int dialogs = DialogScript::fileDialogs.size();
        DialogScript::answers.push_back(SaveFirstAnswer::Save);
        ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Load")));
        ASSERT_TRUE(spinUntil([&] { return fileBytes(inSecond) != secondSaved; }));
        // The load dialog follows the save, in the show's folder; no file is chosen there.
        ASSERT_TRUE(spinUntil([&] { return DialogScript::fileDialogs.size() == dialogs + 1; }));
        EXPECT_TRUE(DialogScript::fileDialogs.last().startsWith("Open TZ8F File|" + QFileInfo(inSecond).absolutePath()))
            << DialogScript::fileDialogs.last().toStdString();
        EXPECT_EQ(fileBytes(inFirst), firstSaved);

        // Without the file, "Save" opens the Save As dialog at the file's place.
        ASSERT_TRUE(QFile::remove(inSecond));
        DialogScript::answers.push_back(SaveFirstAnswer::Save);
        ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Load")));
        ASSERT_TRUE(spinUntil([&] { return DialogScript::fileDialogs.size() == dialogs + 2; }));
        EXPECT_TRUE(DialogScript::fileDialogs.last().startsWith("Save TZ8F File|" + QFileInfo(inSecond).absoluteFilePath()))
            << DialogScript::fileDialogs.last().toStdString();
    });
}

} // namespace
