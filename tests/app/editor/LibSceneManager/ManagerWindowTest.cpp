// The "Manage Library/Scene" window: its form, the commands by key and focus, the list notices
// and what stays over a close and a reopening.
#include "ManagerWindowTestSupport.h"

#include "lib/UI/GUISystem/Contrast.h"

#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerLibraryPage.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerScenePage.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModelMixerLib.h"

#include <gtest/gtest.h>

#include "editor/LibSceneManager/ManagerPageViews.h"
#include "editor/LibSceneManager/ZephraEditorTableView.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

namespace {

using namespace BankTest;

// Brings an action's icon to the same size and pixel format as resourceImage() gives, because
// QImage equality compares size and format as well as the pixels.
QImage imageOf(const QIcon& icon, QIcon::Mode mode)
{
    return icon.pixmap(QSize(24, 24), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage resourceImage(const char* name)
{
    return QImage(QStringLiteral(":/Editor/LibSceneManager/") + QLatin1String(name))
        .scaled(24, 24)
        .convertToFormat(QImage::Format_ARGB32);
}

// TEST_F below picks this fixture and not its base of the same name: the unnamed namespace is
// searched before the names that the using directive brings in.
class ManagerWindowTest : public BankTest::ManagerWindowTest {
protected:
    // Hides the base's static function, so the base set-up runs only because it is called here.
    // The artwork is registered before any test makes the window, which window() does on first
    // use.
    static void SetUpTestSuite()
    {
        BankTest::ManagerWindowTest::SetUpTestSuite();
        ZephraArtwork::registerArtwork();
    }
    void SetUp() override
    {
        BankTest::ManagerWindowTest::SetUp();
        // Two nested folders, so a test can go down to Shows/Spring, up to Shows, and remove the
        // inner one while the outer stays.
        ASSERT_TRUE(QDir(m_pc.path()).mkpath("Shows/Spring"));
    }
    // The PC pane of the library tab in this folder.
    void openLibraryFolder(const QString& path)
    {
        form().library.lineEditPath->setText(path);
        // Calls the Return handler directly, so the path box needs no focus. The history is
        // compared with the canonical path, since the scratch folder may itself be reached through
        // a link.
        window().libraryPage()->onPressReturnLineEditPath();
        ASSERT_EQ(window().libraryPage()->history().current(), QFileInfo(path).canonicalFilePath());
    }
};

TEST_F(ManagerWindowTest, TheFormCarriesTheWindowsLookAndCommands)
{
    EXPECT_EQ(window().objectName(), "ZephraEditorLibrarySceneManagerDesign");
    EXPECT_EQ(window().windowTitle(), "Manage Library/Scene");
    EXPECT_EQ(window().size(), QSize(945, 693));
    EXPECT_EQ(window().windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window().contextMenuPolicy(), Qt::NoContextMenu);
    const Qt::WindowFlags flags = window().windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowContextHelpButtonHint | Qt::WindowFullscreenButtonHint));
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);

    const QTabWidget* tabs = form().tabLibraryScene;
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), "Library");
    EXPECT_EQ(tabs->tabText(1), "Scene");
    // The raw length pins the sheet with its line breaks and indentation; the simplified()
    // comparison below folds white space and so checks only the words.
    EXPECT_EQ(tabs->styleSheet().size(), 401);
    EXPECT_TRUE(tabs->styleSheet().startsWith("QTabWidget:pane {"));
    EXPECT_EQ(tabs->styleSheet().simplified(),
        "QTabWidget:pane { border-width:1px; border-color:rgb(0, 0, 0); border-style: double; "
        "background-color: transparent; background: transparent; }");
    EXPECT_TRUE(form().library.buttonBankA->isChecked());
    EXPECT_TRUE(form().scene.buttonBankA->isChecked());
    EXPECT_EQ(form().library.splitter->objectName(), "splitterLibrary");
    EXPECT_EQ(form().scene.baseMixer->objectName(), "baseSceneMixer");

    // Separators become "|", so one list checks both the order of the commands and their grouping.
    QStringList bar;
    for (QAction* action : form().toolBar->actions())
        bar.append(action->isSeparator() ? "|" : action->text());
    EXPECT_EQ(bar, QStringList({ "New Folder", "|", "Extract ProjectFile", "|", "Copy", "Cut", "Paste", "|", "Delete",
                       "|", "SelectAll" }));

    // One row for each action: its shortcut and the resource names of its two icons, which have to
    // match the artwork letter for letter. A null name marks an action that must have no icon, as
    // Find and DirDown.
    const struct {
        QAction* action;
        QKeySequence shortcut;
        const char* normal;
        const char* disabled;
    } actions[] = {
        { form().actionNewFolder, QKeySequence("Ctrl+N"), "btn_makedir", "btn_makedir_disable" },
        { form().actionExtract_ProjectFile, QKeySequence("Ctrl+O"), "btn_unzip", "btn_unzil_disable" },
        { form().actionCopy, QKeySequence("Ctrl+C"), "btn_copy", "btn_copy_disable" },
        { form().actionCut, QKeySequence("Ctrl+X"), "btn_cut", "btn_cut_disable" },
        { form().actionPaste, QKeySequence("Ctrl+V"), "btn_paste", "btn_pasete_disable" },
        { form().actionDelete, QKeySequence(Qt::Key_Delete), "btn_delete", "btn_delete_disable" },
        { form().actionSelect_All, QKeySequence("Ctrl+A"), "btn_selectall", "btn_selectall_disable" },
        { form().actionDirUp, QKeySequence(Qt::Key_Backspace), "btn_parentfolder", "btn_parentfolder_disable" },
        { form().actionFind, QKeySequence("Ctrl+F"), nullptr, nullptr },
        { form().actionDirDown, QKeySequence("Ctrl+Down"), nullptr, nullptr },
    };
    for (const auto& row : actions) {
        EXPECT_EQ(row.action->shortcut(), row.shortcut) << row.action->text().toStdString();
        if (row.normal == nullptr) {
            EXPECT_TRUE(row.action->icon().isNull());
            continue;
        }
        EXPECT_EQ(imageOf(row.action->icon(), QIcon::Normal), resourceImage(row.normal)) << row.normal;
        EXPECT_EQ(imageOf(row.action->icon(), QIcon::Disabled), resourceImage(row.disabled)) << row.disabled;
    }
    // Neither action is on the tool bar checked above. Qt delivers a shortcut only for an action
    // that has been added to a widget, so the window itself has to hold them.
    EXPECT_TRUE(window().actions().contains(form().actionFind));
    EXPECT_TRUE(window().actions().contains(form().actionDirUp));
}

TEST_F(ManagerWindowTest, BackspaceGoesUpOnlyFromThePCTableAndDeleteIsTheDeleteKey)
{
    show();
    openLibraryFolder(m_pc.filePath("Shows/Spring"));
    const QString spring = QFileInfo(m_pc.filePath("Shows/Spring")).canonicalFilePath();
    ZEPHRA::ZephraEditorFileManagerLibraryPage& page = *window().libraryPage();

    // Backspace must not leave the folder from the path box, where it edits text, nor from the
    // console view. The history staying on Shows/Spring shows that DirUp did not run.
    for (QWidget* focused : std::initializer_list<QWidget*> { form().library.lineEditPath, mixerView() }) {
        focused->setFocus();
        ASSERT_TRUE(spinUntil([focused] { return focused->hasFocus(); }));
        QTest::keyClick(focused, Qt::Key_Backspace);
        EXPECT_EQ(page.history().current(), spring) << focused->metaObject()->className();
    }
    // The same key from the PC table does go up: from Shows/Spring to Shows.
    pcView()->setFocus();
    ASSERT_TRUE(spinUntil([this] { return pcView()->hasFocus(); }));
    QTest::keyClick(pcView(), Qt::Key_Backspace);
    EXPECT_EQ(page.history().current(), QFileInfo(m_pc.filePath("Shows")).canonicalFilePath());

    EXPECT_EQ(selectedRows(pcView()).size(), 1) << "the folder just left is selected";

    // Ctrl+Backspace leaves a selected preset alone, Delete asks.
    createPreset("CH", "Kick", "Drums");
    // The preset was put into the bank behind the view's back, so the pane has to be refreshed
    // before row 0 can be selected.
    ASSERT_EQ(page.refreshMixerView(), 0);
    selectRows(mixerView(), { 0 });
    // The default answer is Yes, which would let the delete go ahead; with No the preset is still
    // counted at the end.
    m_answer = QMessageBox::No;
    QTest::keyClick(mixerView(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(m_messages.isEmpty());
    QTest::keyClick(mixerView(), Qt::Key_Delete);
    EXPECT_EQ(m_messages, QStringList({ "Delete?" }));
    EXPECT_EQ(library(0).getItemCount(), 1u);
}

// Checks that Find follows the pane that has the focus, with the path box counting as part of the
// PC pane. Each find box is located by its grid cell: row 0, column 5 on the PC side and row 0,
// column 3 on the console side.
TEST_F(ManagerWindowTest, CtrlFFromThePathBoxGoesToThePanesFindBox)
{
    show();
    QLineEdit* path = form().library.lineEditPath;
    path->setFocus();
    ASSERT_TRUE(spinUntil([path] { return path->hasFocus(); }));
    QTest::keyClick(path, Qt::Key_F, Qt::ControlModifier);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The class is asked for by name, so this test needs no header for it.
    EXPECT_TRUE(focused->inherits("ZEPHRA::ZephraEditorSearchLineEdit"));
    EXPECT_EQ(form().library.gridLayoutPC->itemAtPosition(0, 5)->widget(), focused);

    mixerView()->setFocus();
    ASSERT_TRUE(spinUntil([this] { return mixerView()->hasFocus(); }));
    QTest::keyClick(mixerView(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(form().library.gridLayoutMixer->itemAtPosition(0, 3)->widget(), QApplication::focusWidget());
}

// Uses a preset the view has not heard of as the probe: the row count stays 0 as long as notices
// are ignored and becomes 1 at the first one that refreshes the pane.
TEST_F(ManagerWindowTest, ListNoticesRefreshOnlyTheirOwnCurrentTabAndNotDuringAPress)
{
    show();
    QAbstractItemView* library = mixerView();
    ASSERT_EQ(library->model()->rowCount(), 0);
    createPreset("CH", "Late", "Vocal");

    form().tabLibraryScene->setCurrentIndex(1);
    // Sent while Scene is the current tab, so the library page has to drop it; going back to tab 0
    // must not make up for it either.
    window().onLibraryListChanged();
    form().tabLibraryScene->setCurrentIndex(0);
    // The tab change itself reloads nothing of the console pane.
    EXPECT_EQ(library->model()->rowCount(), 0) << "library notice on the Scene tab";

    QWindow* handle = window().windowHandle();
    ASSERT_NE(handle, nullptr);
    // The press goes to the QWindow and not to a widget, so that it passes through Qt's input
    // handling and shows in QApplication::mouseButtons(), as the next check confirms.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(QApplication::mouseButtons(), Qt::LeftButton);
    window().onLibraryListChanged();
    EXPECT_EQ(library->model()->rowCount(), 0) << "while the left button is held";
    window().onSceneListChanged();
    EXPECT_EQ(library->model()->rowCount(), 0) << "a scene notice";
    // The button has to be up again before the last notice, which is the one that must load the
    // preset; left down, it would also carry over into later tests.
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    window().onLibraryListChanged();
    EXPECT_EQ(library->model()->rowCount(), 1);
}

// Leaves the library on Shows/Spring with bank B and the scenes on Shows, closes on the Scene tab,
// then deletes Shows/Spring before reopening. Only the library folder is lost, so its fallback can
// be told apart from the state that must survive.
TEST_F(ManagerWindowTest, CloseStoresTheFoldersAndReopeningKeepsTabBanksAndHistories)
{
    show();
    openLibraryFolder(m_pc.filePath("Shows"));
    openLibraryFolder(m_pc.filePath("Shows/Spring"));
    form().library.buttonBankB->click();
    EXPECT_EQ(window().libraryPage()->bank(), 1);
    form().tabLibraryScene->setCurrentIndex(1);
    ZEPHRA::ZephraEditorFileManagerScenePage& scenes = *window().scenePage();
    form().scene.lineEditPath->setText(m_pc.filePath("Shows"));
    scenes.onPressReturnLineEditPath();
    const QString shows = QFileInfo(m_pc.filePath("Shows")).canonicalFilePath();
    ASSERT_EQ(scenes.history().current(), shows);
    // The spy has to exist before close(), or the signal would go uncounted.
    QSignalSpy closed(&window(), &ZEPHRA::ZephraEditorLibrarySceneManagerWnd::windowClosed);
    EXPECT_TRUE(window().close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(scenes.isActive());
    const ZEPHRA::ZephraEditorSetting& settings = ZEPHRA::ZephraEditorSetting::getInstance();
    EXPECT_EQ(settings.libraryManagerFolder, QFileInfo(m_pc.filePath("Shows/Spring")).canonicalFilePath());
    EXPECT_EQ(settings.sceneManagerFolder, shows);

    // Gone meanwhile: the library tab falls back to the nearest parent once it is current again.
    ASSERT_TRUE(QDir(m_pc.filePath("Shows/Spring")).removeRecursively());
    show();
    EXPECT_EQ(form().tabLibraryScene->currentIndex(), 1);
    EXPECT_TRUE(scenes.isActive());
    EXPECT_EQ(scenes.history().current(), shows);
    // Back is enabled only if an entry precedes Shows, so a history started anew on reopening
    // would fail here.
    EXPECT_TRUE(form().scene.buttonDirBack->isEnabled()) << "the scene tab's history is kept";
    EXPECT_TRUE(form().library.buttonBankB->isChecked());
    EXPECT_EQ(window().libraryPage()->mixerProxy()->currentFolder(), bankFolder(1));
    // Only now does the library page become active and look for its folder; Shows/Spring is gone,
    // so it ends on Shows.
    form().tabLibraryScene->setCurrentIndex(0);
    EXPECT_TRUE(window().libraryPage()->isActive());
    EXPECT_FALSE(scenes.isActive());
    EXPECT_EQ(window().libraryPage()->history().current(), shows);
}

// The window opens at the form's size, where the panes cannot show all their columns; it grows as far
// as it may by what they lack, and the other tab's panes fit once it is chosen.
TEST_F(ManagerWindowTest, TheWindowGrowsUntilEveryColumnShowsAsFarAsItMay)
{
    show();
    // Adds up what the two panes of one tab lack; 0 means that every column of both is in view.
    const auto lacks = [this](bool library) {
        return ZEPHRA::managerColumnsShortfall(pcView(library)) + ZEPHRA::managerColumnsShortfall(mixerView(library));
    };
    // The lack has to be more than the 10 allowed below. With a lack of 6, say, the window could
    // stop short of the limit, and the limit would go untested.
    ASSERT_GT(lacks(true), 10) << "the form's size shows every column: nothing to check";
    const int formWidth = window().width();
    window().fitColumns(formWidth + 10);
    EXPECT_EQ(window().width(), formWidth + 10) << "it grows no wider than allowed";

    // A limit far beyond any need: the width staying below it shows that the window takes what the
    // columns lack and not all it may.
    window().fitColumns(100000);
    EXPECT_EQ(lacks(true), 0);
    EXPECT_LT(window().width(), 100000);
    QTabBar* tabs = form().tabLibraryScene->tabBar();
    // A real click on the second tab, with no further fitColumns() call from the test, so the
    // scene panes have to fit by what the window does itself.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    ASSERT_TRUE(spinUntil([this] { return window().scenePage()->isActive(); }));
    EXPECT_EQ(lacks(false), 0);
}

// A selected row reads as well while the window is not the active one: dark writing on the light
// grey of the inactive selection, as white on blue while it is active.
TEST_F(ManagerWindowTest, SelectedRowsReadWhileTheWindowIsNotActive)
{
    show();
    form().tabLibraryScene->setCurrentIndex(1);
    QAbstractItemView* scenes = mixerView(false);
    ASSERT_GT(scenes->model()->rowCount(), 0);
    selectRows(scenes, { 0 });
    // The cell must hold text, since an empty one would have no writing whose contrast could be
    // measured.
    const QModelIndex number = scenes->model()->index(0, 1);
    ASSERT_FALSE(number.data().toString().isEmpty());
    // Draws just this cell afresh at each call, so the same measure serves before and after the
    // window loses activation.
    const auto contrast = [&] {
        const QImage cell = scenes->viewport()->grab(scenes->visualRect(number)).toImage();
        return writingContrast(cell);
    };
    EXPECT_GE(contrast(), 4.5) << "active";
    // A second window takes the activation away while the first stays shown with its row selected.
    // It is local, so it goes before TearDown() destroys the manager window.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(spinUntil([this] { return !window().isActiveWindow(); }));
    scenes->viewport()->repaint();
    EXPECT_GE(contrast(), 4.5) << "inactive";
}

} // namespace
