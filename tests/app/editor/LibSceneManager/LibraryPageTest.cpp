// The "Library" tab over scratch banks that the real library lists keep: copy, cut, paste,
// delete and the lock of console presets, and the action states they give.
#include "ManagerWindowTestSupport.h"

#include "editor/LibSceneManager/ZephraEditorFileManagerLibraryPage.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelLibrary.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModelMixerLib.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace {

using namespace BankTest;
using ZEPHRA::FileManagerClipboard;
using Library = ZEPHRA::ZephraEditorMixerModelLibrary;

// Drives the page the way a user does, by buttons, selections and menu slots, and then checks the
// bank lists, the files on disk and the clipboard. Rows are addressed by title, because their
// numbers change with every paste or delete.
class LibraryPageTest : public ManagerWindowTest {
protected:
    ZEPHRA::ZephraEditorFileManagerLibraryPage& page() { return *window().libraryPage(); }
    // The console pane shows the bank, reloaded.
    void showBank(int bank)
    {
        (bank == 0 ? form().library.buttonBankA : form().library.buttonBankB)->click();
        // The button only has to switch the bank; the refresh that follows makes the rows current
        // before a test selects in them. Bank 0 is A, and any other number presses B.
        ASSERT_EQ(page().bank(), bank);
        ASSERT_EQ(page().refreshMixerView(), 0);
    }
    // The console rows, by title, that are selected.
    QStringList selectedTitles()
    {
        // Reads through the view's own model, so the row numbers of the selection and of the
        // titles belong together even if that model sorts or filters.
        QStringList titles;
        for (int row : selectedRows(mixerView()))
            titles.append(mixerView()->model()->index(row, Library::kTitle).data().toString());
        return titles;
    }
    // Gathers all rows first and selects them in one call, with the view unchanged in between.
    void selectTitles(const QStringList& titles)
    {
        QList<int> rows;
        for (const QString& title : titles)
            rows.append(rowOf(mixerView(), Library::kTitle, title));
        selectRows(mixerView(), rows);
    }
    // Whether paste is possible depends on the pane that has the focus, so the focus must have
    // arrived before the menus are updated. It stays there afterwards, and a following
    // onMenuPaste() acts on the same pane. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    bool pasteEnabledIn(QAbstractItemView* view)
    {
        view->setFocus();
        EXPECT_TRUE(spinUntil([view] { return view->hasFocus(); }));
        window().onUpdateMenus();
        return form().actionPaste->isEnabled();
    }
};

TEST_F(LibraryPageTest, PastingFromAPCFolderStoresThePresetUnderANewNameAndMarksIt)
{
    const QStringList pc = pcPresets("p", 1);
    show();
    selectRows(pcView(), { rowOf(pcView(), 1, "p0.tz8p") });
    window().onMenuCopy();
    ASSERT_EQ(FileManagerClipboard::instance().entries().size(), 1);
    EXPECT_EQ(FileManagerClipboard::instance().sourceKind(), FileManagerClipboard::kPCFiles);

    // Clears the console selection, so that the one found at the end can only come from the paste.
    selectRows(mixerView(), {});
    EXPECT_TRUE(pasteEnabledIn(mixerView()));
    window().onMenuPaste();
    const QStringList stored = filesIn(bankFolder(0));
    ASSERT_EQ(stored.size(), 1);
    // The file does not keep the name "p0.tz8p" but gets a new one in the console's pattern; the
    // title inside it stays "Pc".
    EXPECT_TRUE(kNewPresetName.match(stored[0]).hasMatch()) << stored[0].toStdString();
    EXPECT_EQ(library(0).getItemCount(), 1u);
    EXPECT_EQ(selectedTitles(), QStringList({ "Pc" }));
    EXPECT_TRUE(QFile::exists(pc[0])) << "a copy keeps its source";
    EXPECT_EQ(FileManagerClipboard::instance().entries().size(), 1) << "a copy may be pasted again";
}

TEST_F(LibraryPageTest, AFullBankWarnsWithItsLetterAndTakesNothing)
{
    pcPresets("p", 2);
    const ListItemHandle first = createPreset("CH", "First", "Vocal", 1);
    const QString source = QDir(bankFolder(1)).filePath(QString::fromStdString(library(1).getFileName(first)));
    // One real preset and 998 copies of it, numbered 1 to 998, fill the bank to 999. They are put
    // straight into the folder, so this has to happen before showBank() reads it.
    for (int i = 1; i < 999; ++i)
        ASSERT_TRUE(QFile::copy(source, QDir(bankFolder(1)).filePath(QString("copy%1.tz8p").arg(i))));
    show();
    showBank(1);
    ASSERT_EQ(mixerView()->model()->rowCount(), 999);

    selectRows(pcView(), { rowOf(pcView(), 1, "p0.tz8p"), rowOf(pcView(), 1, "p1.tz8p") });
    window().onMenuCopy();
    selectRows(mixerView(), {});
    // Called directly and not through the menu, to get the return value. Two presets are waiting,
    // but the warning comes once and neither of them is stored.
    EXPECT_EQ(page().pasteMixerItems(), kFailed);
    EXPECT_EQ(m_messages, QStringList({ "Operation Failed. Library B Memory Full." }));
    EXPECT_EQ(filesIn(bankFolder(1)).size(), 999);
    EXPECT_EQ(library(1).getItemCount(), 999u);
}

TEST_F(LibraryPageTest, ACutIsRefusedInItsOwnBankMovedIntoTheOtherAndThenGone)
{
    createPreset("CH", "Kick", "Drums");
    createPreset("CH", "Snare", "Drums");
    show();
    showBank(0);
    selectTitles({ "Kick", "Snare" });
    window().onMenuCut();
    EXPECT_TRUE(FileManagerClipboard::instance().isCut());
    EXPECT_EQ(FileManagerClipboard::instance().sourceKind(), FileManagerClipboard::kLibraryItems);
    // The argument true asks about the console pane. Moving presets into the bank they already lie
    // in is refused while that bank is shown; switching to bank B below makes the same clipboard
    // valid.
    EXPECT_FALSE(page().canPasteItems(true)) << "same bank";
    EXPECT_FALSE(pasteEnabledIn(mixerView()));
    EXPECT_TRUE(pasteEnabledIn(pcView())) << "a cut preset may go to a PC folder";

    showBank(1);
    selectRows(mixerView(), {});
    EXPECT_TRUE(pasteEnabledIn(mixerView()));
    // Pasting a cut removes the sources from bank A and empties the clipboard, unlike pasting a
    // copy. Paste is therefore off in all four panes afterwards, those of the scene tab included.
    window().onMenuPaste();
    EXPECT_EQ(library(0).getItemCount(), 0u);
    EXPECT_EQ(library(1).getItemCount(), 2u);
    EXPECT_EQ(filesIn(bankFolder(0)).filter(".tz8p").size(), 0);
    EXPECT_EQ(selectedTitles(), QStringList({ "Kick", "Snare" }));
    EXPECT_TRUE(FileManagerClipboard::instance().entries().isEmpty());
    EXPECT_FALSE(pasteEnabledIn(mixerView()));
    EXPECT_FALSE(pasteEnabledIn(pcView()));
    form().tabLibraryScene->setCurrentIndex(1);
    EXPECT_FALSE(pasteEnabledIn(mixerView(false)));
    EXPECT_FALSE(pasteEnabledIn(pcView(false)));
}

TEST_F(LibraryPageTest, DeletingThePresetInTheMiddleMarksTheOneThatTookItsRow)
{
    for (const char* title : { "Alpha", "Bravo", "Charlie" })
        createPreset("CH", title, "Vocal");
    show();
    showBank(0);
    selectTitles({ "Bravo" });
    // Answering No counts as a failure to the caller, and the bank keeps its three presets.
    m_answer = QMessageBox::No;
    EXPECT_EQ(page().deleteMixerItems(), kFailed);
    EXPECT_EQ(library(0).getItemCount(), 3u);

    m_answer = QMessageBox::Yes;
    window().onMenuDelete();
    // One question for each of the two calls, the refused one included.
    EXPECT_EQ(m_messages, QStringList({ "Delete?", "Delete?" }));
    EXPECT_EQ(library(0).getItemCount(), 2u);
    // Bravo was in row 1 between Alpha and Charlie. Charlie moves up into row 1 and becomes
    // selected, marked and current, so the user keeps the place in the list.
    EXPECT_EQ(selectedTitles(), QStringList({ "Charlie" }));
    EXPECT_TRUE(mixerView()->model()->index(1, Library::kMark).data(Qt::CheckStateRole).toBool());
    EXPECT_EQ(mixerView()->currentIndex().row(), 1);
}

TEST_F(LibraryPageTest, AProtectedPresetTurnsCutAndDeleteOffAndSurvivesADirectDelete)
{
    createPreset("CH", "Keep", "Vocal");
    createPreset("CH", "Drop", "Vocal");
    show();
    showBank(0);
    const int keep = rowOf(mixerView(), Library::kTitle, "Keep");
    page().onTableViewMixerPressed(mixerView()->model()->index(keep, Library::kLock));
    EXPECT_NE(mixerView()->model()->index(keep, Library::kLock).data().toInt(), 0) << "a press locks";

    // A single locked preset in the selection is enough to turn cut and delete off for all of it.
    // Copy stays on, since it leaves the source alone.
    selectTitles({ "Keep", "Drop" });
    window().onUpdateMenus();
    EXPECT_TRUE(form().actionCopy->isEnabled());
    EXPECT_FALSE(form().actionCut->isEnabled());
    EXPECT_FALSE(form().actionDelete->isEnabled());
    // Called past the disabled action, the delete skips the locked preset and removes the other.
    // It still returns 0, so success does not mean that every selected row is gone.
    EXPECT_EQ(page().deleteMixerItems(), 0);
    EXPECT_EQ(library(0).getItemCount(), 1u);
    EXPECT_EQ(rowOf(mixerView(), Library::kTitle, "Keep"), 0);

    page().onTableViewMixerPressed(mixerView()->model()->index(0, Library::kLock));
    selectTitles({ "Keep" });
    window().onUpdateMenus();
    EXPECT_TRUE(form().actionCut->isEnabled()) << "a second press unlocks";
    EXPECT_TRUE(form().actionDelete->isEnabled());
}

TEST_F(LibraryPageTest, TheClipboardNamesPresetsByTitleAndAProjectFileGoesOnlyToAPCFolder)
{
    // The slash and the colon cannot stay in a file name. The clipboard keeps the real path of the
    // console's file as the first part of an entry and the name made from the title as the second.
    const ListItemHandle odd = createPreset("CH", "A/B:C", "Vocal");
    QFile project(m_pc.filePath("Show.tz8f"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();
    show();
    showBank(0);
    selectTitles({ "A/B:C" });
    window().onMenuCopy();
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    ASSERT_EQ(clipboard.entries().size(), 1);
    EXPECT_EQ(clipboard.entries()[0].first, presetPath(odd));
    EXPECT_EQ(clipboard.entries()[0].second, "A_B_C.tz8p");
    EXPECT_FALSE(clipboard.isCut());
    EXPECT_EQ(clipboard.sourceBank(), 0);

    // The new copy replaces the preset on the clipboard. A project file may go to a PC folder
    // (false) but not into a console bank (true).
    selectRows(pcView(), { rowOf(pcView(), 1, "Show.tz8f") });
    window().onMenuCopy();
    EXPECT_TRUE(page().canPasteItems(false));
    EXPECT_FALSE(page().canPasteItems(true));
    selectRows(mixerView(), {});
    EXPECT_FALSE(pasteEnabledIn(mixerView()));
}

} // namespace
