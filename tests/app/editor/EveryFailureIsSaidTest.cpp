// Every load and save that does not finish as asked ends with one box that says what failed, and
// why where the user can act on it, one "[E]" line, and the window's name as it was: whatever
// layer failed, whichever way the user asked.
#include "ConsoleFileQuestion.h"
#include "DialogScript.h"
#include "MessageBoxAnswers.h"
#include "RunningEditor.h"
#include "UserInput.h"

#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Common/view_ConfirmWarning.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "klib/ConsoleCapture.h"
#include "wmsg/WarningManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <functional>
#include <string>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using EditorTest::MessageBoxAnswers;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::EditorDialogs::SaveFirstAnswer;

namespace {

QString titleOf(const QString& file)
{
    return QStringLiteral("%1 - TZ8 - TZ8 Editor").arg(file);
}

// The folders of the refusing-folders fixture: a small file system of its own for each cause,
// "" when this machine cannot make them.
QString fixtureFolder(const char* name)
{
    const QString root = qEnvironmentVariable("TZ8_REFUSING_FOLDERS");
    if (root.isEmpty() || QFileInfo::exists(root + "/unavailable") || !QFileInfo(root + "/" + name).isDir())
        return QString();
    return root + "/" + name;
}

// A folder refuses a save as a disk does: full, read-only or not to be written by this user; or
// the show's file itself is protected.
enum class Refusal { None, Full, ReadOnly, NoPermission, ImmutableFile };

// The protection of a folder or file against any change, the superuser's included.
bool setImmutable(const QByteArray& entry, bool immutable)
{
    const int descriptor = ::open(entry.constData(), O_RDONLY);
    int flags = 0;
    bool done = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done && ((flags & FS_IMMUTABLE_FL) != 0) != immutable) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (descriptor >= 0)
        ::close(descriptor);
    return done;
}

// Makes the folder refuse, or (None) lets it take files again; false when it cannot.
bool refuse(const QString& folder, Refusal refusal)
{
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray filler = QFile::encodeName(folder + "/filler");
    switch (refusal) {
    case Refusal::None: {
        ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT, nullptr);
        setImmutable(path, false);
        setImmutable(QFile::encodeName(folder + "/show.tz8f"), false);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(folder + "/filler");
        return QFileInfo(folder).isWritable() || ::getuid() == 0;
    }
    case Refusal::Full: {
        const int descriptor = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const QByteArray block(64 * 1024, '\0');
        while (descriptor >= 0 && ::write(descriptor, block.constData(), static_cast<size_t>(block.size())) > 0) { }
        const bool full = descriptor >= 0 && errno == ENOSPC;
        if (descriptor >= 0)
            ::close(descriptor);
        return full;
    }
    case Refusal::ReadOnly:
        return ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    case Refusal::NoPermission: {
        // The superuser passes permission bits: the folder is made immutable for it instead.
        if (::getuid() != 0)
            return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return setImmutable(path, true);
    }
    case Refusal::ImmutableFile:
        return setImmutable(QFile::encodeName(folder + "/show.tz8f"), true);
    }
    return false;
}

// What the user was told since it was made: the editor's own boxes, the console's failure box
// and the "[E]" lines.
class Told {
public:
    explicit Told(ZephraClientGUI& gui)
        : m_gui(gui)
    {
        DialogScript::criticals.clear();
    }

    QStringList boxes() const
    {
        QStringList all = DialogScript::criticals;
        for (const QString& text : m_answers.texts)
            all << QStringLiteral("box|") + text;
        if (m_gui.isWarningBoxShown())
            all << QStringLiteral("console|") + consoleBoxText();
        return all;
    }

    int errorLines() const
    {
        int count = 0;
        for (const QString& line : QString::fromStdString(m_console.text()).split('\n'))
            count += line.contains(QLatin1String("[E]")) ? 1 : 0;
        return count;
    }

    QString errors() const { return QString::fromStdString(m_console.text()); }

    // Closes the console's box with a click on its close key, once its panel has slid in: on a
    // busy machine the slide takes many frames, and a click meanwhile may act on nothing.
    bool closeConsoleBox()
    {
        if (!m_gui.isWarningBoxShown())
            return true;
        auto* box = qobject_cast<View_ConfirmWarning*>(EditorTest::viewOf(m_gui, "View_ConfirmWarning"));
        auto* close = box != nullptr ? box->findChild<UIWidgets::PAButton*>(QStringLiteral("CloseButton")) : nullptr;
        if (close == nullptr || !spinUntil([&] {
                return close->isVisible() && close->isEnabled()
                    && box->slideAnimation().state() != QAbstractAnimation::Running;
            }))
            return false;
        EditorTest::click(m_gui, close);
        return spinUntil([&] { return !m_gui.isWarningBoxShown(); });
    }

private:
    static QString consoleBoxText()
    {
        WMSG::WarningManager* manager = WMSG::WarningManager::getInstance();
        char name[40] = {};
        char text[128] = {};
        if (manager->getCurrentHighName(name, sizeof name) != 0
            || manager->getActiveText(nullptr, nullptr, text, sizeof text, name) != 0)
            return QString();
        return QString::fromUtf8(text);
    }

    ZephraClientGUI& m_gui;
    DBGC::ConsoleCapture m_console;
    MessageBoxAnswers m_answers;
};

// One failure as a user meets it: where the show is saved first, what makes the request fail,
// how the user asks, and what the one box says.
struct Failure {
    const char* name;
    // The folder the show is saved to before (a fixture folder's name, or "" for a temporary one).
    const char* folder;
    Refusal refusal;
    // Asks as the user does; false when the request could not be made.
    std::function<bool(ZephraClientGUI&, const QString& folder)> ask;
    // The box's text holds this.
    const char* says;
    // A load that left an item out names no file: the window is untitled then.
    const char* titleAfter;
    // A notice that comes before the request's box (the Save dialog's why), or null.
    const char* noticeFirst = nullptr;
};

bool saveAs(ZephraClientWindow& window, const QString& path)
{
    DialogScript::savePaths.push_back(path);
    return EditorTest::chooseFromFileMenu(window, QStringLiteral("Save As"));
}

bool loadFromFileMenu(ZephraClientWindow& window, const QString& path)
{
    DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
    DialogScript::openPaths.push_back(path);
    return EditorTest::chooseFromFileMenu(window, QStringLiteral("Load"));
}

// The console screen's storage list shows the folder, which a link below its storage leads to
// (the list goes nowhere else); an empty folder: the storage itself again.
bool listFolder(const QString& folder)
{
    MMSFUNC::ExclusiveFileList* list = ZephraFileListFacade().getFileList();
    const QString link = QString::fromStdString(ZephraProductInfo::getInstance().getStoragePath()) + "/failing";
    QFile::remove(link);
    if (list == nullptr || (!folder.isEmpty() && !QFile::link(folder, link)))
        return false;
    return list->changeDirectory(folder.isEmpty() ? "/" : "/failing", true) >= 0;
}

// Saves the show under the path with Save As, once the window names no file: true once it names
// the saved one.
bool savedAs(ZephraClientWindow& window, const QString& path)
{
    window.forgetCurrentFile();
    return saveAs(window, path)
        && spinUntil([&] { return window.windowTitle() == titleOf(QFileInfo(path).completeBaseName()); });
}

// A copy of the show that the storage list has read, then removed before the user loads it.
bool vanishedFromList(ZephraClientGUI& gui, const QString& folder)
{
    const QString gone = QDir(folder).filePath("gone.tz8f");
    if (!QFile::copy(QDir(folder).filePath("show.tz8f"), gone) || !listFolder(folder))
        return false;
    const QVariantMap question = EditorTest::consoleLoadQuestion(QStringLiteral("gone.tz8f"));
    return !question.isEmpty() && QFile::remove(gone) && EditorTest::answerConsoleFileQuestion(gui, question);
}

// A show whose scene A05 "Intro" lies damaged in the project, while the bank holds another file
// at A05: only the project names it.
bool damagedSceneShow(ZephraClientGUI& gui, const QString& folder)
{
    ZephraSceneList* bank = ZephraSceneListFacade().getSceneList(0);
    const QString bankFolder = QString::fromStdString(ZephraProductInfo::getInstance().getDataFolder(4, 0)) + "/BankA";
    const QStringList before = QDir(bankFolder).entryList(QDir::Files);
    if (bank == nullptr || bank->store("A05", "Intro", "", "", 0, 0) != 0)
        return false;
    QStringList stored = QDir(bankFolder).entryList(QDir::Files);
    for (const QString& name : before)
        stored.removeAll(name);
    if (stored.size() != 1)
        return false;
    QFile scene(QDir(bankFolder).filePath(stored[0]));
    if (!scene.resize(20000))
        return false;
    ZephraClientWindow& window = *gui.mainWindow();
    const QString damaged = QDir(folder).filePath("damaged.tz8f");
    if (!savedAs(window, damaged) || bank->store("A05", "Other", "", "", 0, 0) != 0)
        return false;
    return loadFromFileMenu(window, damaged);
}

// The three ways to save the show: Save As of a new file in the folder, Ctrl+S, and the console
// screen's save over the show in its list.
bool saveAsNewFile(ZephraClientGUI& gui, const QString& folder)
{
    return saveAs(*gui.mainWindow(), folder + "/new.tz8f");
}

bool pressCtrlS(ZephraClientGUI& gui, const QString&)
{
    return EditorTest::pressSave(*gui.mainWindow());
}

bool saveOnTheConsoleScreen(ZephraClientGUI& gui, const QString& folder)
{
    return listFolder(folder)
        && EditorTest::answerConsoleFileQuestion(gui, EditorTest::consoleSaveQuestion("show.tz8f"));
}

// What a refused save's box begins with: the console's text, then the cause.
const char* const kToldFull = "Storage Full!\nDisk full: ";
const char* const kToldRefused = "File Protected!\nRead-only or no permission: ";

const Failure kFailures[] = {
    { "ProjectRemovedAfterTheListWasRead/FileMenu", "", Refusal::None,
        [](ZephraClientGUI& gui, const QString& folder) {
            const QString gone = QDir(folder).filePath("gone.tz8f");
            return QFile::copy(QDir(folder).filePath("show.tz8f"), gone) && QFile::remove(gone)
                && loadFromFileMenu(*gui.mainWindow(), gone);
        },
        "Couldn't Access File", "show" },
    { "ProjectRemovedAfterTheListWasRead/ConsoleScreen", "", Refusal::None, &vanishedFromList, "Couldn't Access File",
        "show" },
    { "UnsupportedFile/FileMenu", "", Refusal::None,
        [](ZephraClientGUI& gui, const QString& folder) {
            const QString notes = QDir(folder).filePath("notes.txt");
            QFile file(notes);
            return file.open(QIODevice::WriteOnly) && file.write("notes") == 5 && (file.close(), true)
                && loadFromFileMenu(*gui.mainWindow(), notes);
        },
        "Unsupported File!", "show" },
    { "DamagedSceneTheBankDoesNotHold/FileMenu", "", Refusal::None, &damagedSceneShow, "Scene A05 \"Intro\"",
        "Untitled" },
    { "DiskFull/FileMenu", "full", Refusal::Full, &saveAsNewFile, kToldFull, "show" },
    { "DiskFull/CtrlS", "full", Refusal::Full, &pressCtrlS, kToldFull, "show" },
    { "DiskFull/ConsoleScreen", "full", Refusal::Full, &saveOnTheConsoleScreen, kToldFull, "show" },
    { "ReadOnly/FileMenu", "readonly", Refusal::ReadOnly, &saveAsNewFile, kToldRefused, "show" },
    { "ReadOnly/CtrlS", "readonly", Refusal::ReadOnly, &pressCtrlS, kToldRefused, "show" },
    { "ReadOnly/ConsoleScreen", "readonly", Refusal::ReadOnly, &saveOnTheConsoleScreen, kToldRefused, "show" },
    { "NoPermission/FileMenu", "denied", Refusal::NoPermission, &saveAsNewFile, kToldRefused, "show" },
    { "NoPermission/CtrlS", "denied", Refusal::NoPermission, &pressCtrlS, kToldRefused, "show" },
    { "ImmutableFile/CtrlS", "", Refusal::ImmutableFile, &pressCtrlS,
        "Couldn't Write File\nRead-only or no permission: ", "show" },
    { "FolderGone/CtrlS", "", Refusal::None,
        [](ZephraClientGUI& gui, const QString& folder) {
            // The window's file goes with its folder: Save asks where to, and the place chosen
            // is that folder.
            const QString gone = folder + "/gone";
            ZephraClientWindow& window = *gui.mainWindow();
            if (!QDir().mkpath(gone) || !savedAs(window, gone + "/show.tz8f") || !QDir(gone).removeRecursively())
                return false;
            DialogScript::savePaths.push_back(gone + "/show.tz8f");
            return EditorTest::pressSave(window);
        },
        "Couldn't Write File\nFolder gone: ", "show", "its folder" },
};

// Runs each failure in the running editor, from a show saved where the row says.
TEST(EveryFailureIsSaid, OneBoxWithTheCauseOneErrorLineAndTheTitleAsItWas)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        for (const Failure& failure : kFailures) {
            SCOPED_TRACE(failure.name);
            QTemporaryDir scratch;
            const QString folder = *failure.folder ? fixtureFolder(failure.folder) : scratch.path();
            if (folder.isEmpty()) {
                std::printf("[  SKIPPED ] %s: no folder of its own file system here (mounting needs the superuser)\n",
                    failure.name);
                continue;
            }
            ASSERT_TRUE(refuse(folder, Refusal::None));
            ASSERT_TRUE(savedAs(window, folder + "/show.tz8f"));
            if (!refuse(folder, failure.refusal)) {
                ASSERT_EQ(failure.refusal, Refusal::ImmutableFile);
                std::printf("[  SKIPPED ] %s: this file system keeps no immutable flag on a file\n", failure.name);
                continue;
            }
            {
                Told told(gui);
                const bool asked = failure.ask(gui, folder);
                EXPECT_TRUE(asked);
                if (asked) {
                    // The request's box comes after the notice that may come first (a critical box
                    // is listed before the notice).
                    const int expected = failure.noticeFirst ? 2 : 1;
                    ASSERT_TRUE(spinUntil([&] { return told.boxes().size() >= expected; }))
                        << told.errors().toStdString();
                    // Anything else the request would tell comes in the same turn of the console.
                    ASSERT_TRUE(spinUntil([&] {
                        return gui.layer("LayerConfirmation").currentView() != "View_ConfirmProgressBarSaveLoad";
                    }));
                    QTest::qWait(500);
                    const QStringList boxes = told.boxes();
                    ASSERT_EQ(boxes.size(), expected) << boxes.join("\n---\n").toStdString();
                    EXPECT_TRUE(boxes[0].contains(QString::fromUtf8(failure.says))) << boxes[0].toStdString();
                    if (failure.noticeFirst)
                        EXPECT_TRUE(boxes[1].contains(QString::fromUtf8(failure.noticeFirst)))
                            << boxes[1].toStdString();
                    EXPECT_EQ(told.errorLines(), 1) << told.errors().toStdString();
                    EXPECT_EQ(window.windowTitle(), titleOf(failure.titleAfter));
                }
                EXPECT_TRUE(told.closeConsoleBox());
            }
            EXPECT_TRUE(refuse(folder, Refusal::None));
            ASSERT_TRUE(listFolder(QString()));
        }
    });
    ZephraEditorSetting::getInstance().recordCurrentFile(QString(), QString());
}

} // namespace

int main(int argc, char** argv)
{
    return EditorTest::runEditorTests(argc, argv);
}
