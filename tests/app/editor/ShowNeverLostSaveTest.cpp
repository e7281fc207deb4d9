// A show on disk is never lost to a save: after an initialisation Save asks for a name, what a
// cut-short save left goes at the next save and start, and a refused save says why and that
// the file is unchanged.
#include "../../lib/fsw/CountedSyncs.h"
#include "DialogScript.h"
#include "RunningEditor.h"

#include "TMS/AbstractMessage.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "editor/EditorSaveLeftovers.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "wmsg/WarningManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using EditorTest::fileBytes;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::EditorDialogs::SaveFirstAnswer;

namespace {

bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write("partial") == 7;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Saves the show through Save As under the path, a file named "show.tz8f"; true once the window
// carries its name.
bool saveAsShow(ZephraClientWindow& window, const QString& show)
{
    DialogScript::savePaths.push_back(show);
    return EditorTest::chooseFromFileMenu(window, QStringLiteral("Save As"))
        && spinUntil([&] { return window.windowTitle() == "show - TZ8 - TZ8 Editor"; });
}

TEST(ShowNeverLostSaveTest, AfterAnInitialisationSaveAsksForANameInsteadOfReplacingTheShow)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        const QString victim = QDir(folder.path()).filePath("victim.tz8f");
        const struct {
            const char* name;
            void (ZephraClientWindow::*initialise)();
        } rows[] = { { "All", &ZephraClientWindow::onMenuInitAllMemory },
            { "Current", &ZephraClientWindow::onMenuInitCurrentMemory } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            DialogScript::savePaths.push_back(victim);
            ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Save As")));
            ASSERT_TRUE(spinUntil([&] { return window.windowTitle() == "victim - TZ8 - TZ8 Editor"; }));
            const QByteArray saved = fileBytes(victim);

            DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
            (window.*row.initialise)();
            EXPECT_EQ(window.windowTitle(), "Untitled - TZ8 - TZ8 Editor");
            const int dialogs = DialogScript::fileDialogs.size();
            ASSERT_TRUE(EditorTest::pressSave(window));
            ASSERT_EQ(DialogScript::fileDialogs.size(), dialogs + 1) << "Save asks for a name";
            EXPECT_TRUE(DialogScript::fileDialogs.last().startsWith("Save TZ8F File|"));
            QTest::qWait(300);
            EXPECT_EQ(fileBytes(victim), saved);
        }
    });
}

// However it was asked for, a finished initialisation leaves the window without a file.
TEST(ShowNeverLostSaveTest, AnInitialisationFromElsewhereAlsoForgetsTheFile)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        DialogScript::savePaths.push_back(QDir(folder.path()).filePath("show.tz8f"));
        ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Save As")));
        ASSERT_TRUE(spinUntil([&] { return window.windowTitle() == "show - TZ8 - TZ8 Editor"; }));
        TMS::AbstractMessage reply;
        ASSERT_EQ(reply.prepare(TMS::AbstractMessage::KIND_USER, 0), 0);
        reply.setStringParameter("CommandName", "Re:Initialize");
        reply.setStringParameter("Target", "System");
        gui.onReceiveMessage(reply);
        EXPECT_EQ(window.windowTitle(), "show - TZ8 - TZ8 Editor") << "the system memory holds no show";
        reply.setStringParameter("Target", "All");
        gui.onReceiveMessage(reply);
        EXPECT_EQ(window.windowTitle(), "Untitled - TZ8 - TZ8 Editor");
    });
}

// What saves cut short left beside a show: its hidden copies and the temporaries of the show
// and of those copies (hidden, and visible from older saves). Names of other files and of other
// patterns stay.
const char* const kLeftovers[]
    = { ".show.tz8f.saving1", ".show.tz8f.saving12", ".show.tz8f.saving2.0A1B2C3D.tmp", ".show.tz8f.DEADBEEF.tmp",
          "show.tz8f.AA6CFD14.tmp" };
const char* const kOthers[] = { "other.tz8f", ".other.tz8f.saving1", "other.tz8f.AA6CFD14.tmp",
    "show.tz8f.aa6cfd14.tmp", "show.tz8f.AA6CFD1.tmp", ".show.tz8f.savingX", "show.tz8f.bak" };

bool plantLeftovers(const QString& folder)
{
    for (const char* name : kLeftovers) {
        if (!touch(QDir(folder).filePath(name)))
            return false;
    }
    for (const char* name : kOthers) {
        if (!touch(QDir(folder).filePath(name)))
            return false;
    }
    return true;
}

QStringList othersAnd(const QStringList& more)
{
    QStringList names = more;
    for (const char* name : kOthers)
        names << name;
    names.sort();
    return names;
}

TEST(ShowNeverLostSaveTest, LeftoversOfCutShortSavesGoAtTheNextSaveAndAtStart)
{
    QTemporaryDir folder;
    const QString show = QDir(folder.path()).filePath("show.tz8f");
    ASSERT_TRUE(plantLeftovers(folder.path()));
    EXPECT_EQ(removeLeftoversOfSave(show), static_cast<int32_t>(std::size(kLeftovers)));
    EXPECT_EQ(entriesOf(folder.path()), othersAnd({}));
    EXPECT_EQ(removeLeftoversOfSave(show), 0);
    EXPECT_EQ(removeLeftoversOfSave(QString()), 0);

    // A start clears beside the file last saved before anything runs.
    ASSERT_TRUE(plantLeftovers(folder.path()));
    const auto lastSaved = [&] { ZephraEditorSetting::getInstance().lastSavedFile = show; };
    withRunningEditor(
        [&](ZephraClientGUI& gui) {
        EXPECT_EQ(entriesOf(folder.path()), othersAnd({}));
        ZephraClientWindow& window = *gui.mainWindow();
        ASSERT_TRUE(plantLeftovers(folder.path()));
        ASSERT_TRUE(saveAsShow(window, show));
        EXPECT_EQ(entriesOf(folder.path()), othersAnd({ "show.tz8f" }));
        EXPECT_EQ(ZephraEditorSetting::getInstance().lastSavedFile, show) << "on disk before the save runs";
        // A save over the show leaves nothing beside it either.
        ASSERT_TRUE(plantLeftovers(folder.path()));
        ASSERT_TRUE(EditorTest::pressSave(window));
        ASSERT_TRUE(spinUntil([&] { return entriesOf(folder.path()) == othersAnd({ "show.tz8f" }); }))
            << entriesOf(folder.path()).join(' ').toStdString();
        },
        lastSaved);
}

// A read-only show and a full disk are told apart, each with the console's own text and the cause
// a user acts on, and the box says that the show on disk is as it was: one message, no notice
// beside it.
TEST(ShowNeverLostSaveTest, AReadOnlyTargetAndAFullDiskAreToldApartAndTheFileIsUnchanged)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        const QString show = QDir(folder.path()).filePath("show.tz8f");
        ASSERT_TRUE(saveAsShow(window, show));
        const QByteArray saved = fileBytes(show);
        const struct {
            const char* cause;
            const char* warning;
            const char* text;
        } rows[] = { { "read-only", "WMID_FILE_PROTECTED_ERROR",
                         "File Protected!\nRead-only or no permission: save under another name, or in a folder you may "
                         "write to." },
            { "full disk", "WMID_STORAGE_FULL_ERROR",
                "Storage Full!\nDisk full: make room on the disk, or save to another one." } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.cause);
            const bool readOnly = std::string(row.cause) == "read-only";
            if (readOnly)
                ASSERT_TRUE(QFile::setPermissions(show, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            std::unique_ptr<CountedSyncs> fullDisk(readOnly ? nullptr : new CountedSyncs(1));
            DialogScript::criticals.clear();
            ASSERT_TRUE(EditorTest::pressSave(window));
            ASSERT_TRUE(spinUntil([&] { return !DialogScript::criticals.isEmpty(); }));
            fullDisk.reset();
            EXPECT_EQ(DialogScript::criticals,
                QStringList { QStringLiteral("TZ8 Editor|%1\nNothing was saved: \"show.tz8f\" on disk is unchanged.")
                                  .arg(row.text) });
            EXPECT_EQ(fileBytes(show), saved);
            char text[128] = {};
            EXPECT_NE(WMSG::WarningManager::getInstance()->getActiveText(nullptr, nullptr, text, sizeof text, row.warning),
                0) << text;
            EXPECT_EQ(entriesOf(folder.path()), QStringList { "show.tz8f" });
            EXPECT_EQ(window.windowTitle(), "show - TZ8 - TZ8 Editor");
            ASSERT_TRUE(QFile::setPermissions(show, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
    });
}

// An aborted save says so in the console's notice and nothing else: no failure box, the file and
// the window's name as they were, and the command that waited for the save does not run.
TEST(ShowNeverLostSaveTest, AnAbortedSaveSaysItWasAbortedAndLeavesTheFile)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        const QString show = QDir(folder.path()).filePath("show.tz8f");
        ASSERT_TRUE(saveAsShow(window, show));
        const QByteArray saved = fileBytes(show);
        WMSG::WarningManager* warnings = WMSG::WarningManager::getInstance();
        char text[128] = {};
        {
            // The Abort button's request, made while the save writes.
            CountedSyncs syncs;
            syncs.onSync = [] { ZephraFileListFacade().requestAbort(); };
            DialogScript::criticals.clear();
            DialogScript::answers.push_back(SaveFirstAnswer::Save);
            DialogScript::savePaths.push_back(QDir(folder.path()).filePath("other.tz8f"));
            window.onMenuInitAllMemory();
            ASSERT_TRUE(spinUntil([&] {
                return warnings->getActiveText(nullptr, nullptr, text, sizeof text, "WMID_FILE_SAVE_ABORT") == 0;
            }));
        }
        EXPECT_STREQ(text, "Saving Aborted");
        QTest::qWait(300);
        EXPECT_TRUE(DialogScript::criticals.isEmpty()) << DialogScript::criticals.join('\n').toStdString();
        EXPECT_EQ(window.pendingAction(), ZephraClientWindow::kNoAction);
        EXPECT_EQ(window.windowTitle(), "show - TZ8 - TZ8 Editor") << "nothing initialised, nothing renamed";
        EXPECT_EQ(fileBytes(show), saved);
        EXPECT_EQ(entriesOf(folder.path()), QStringList { "show.tz8f" });
    });
}

} // namespace
