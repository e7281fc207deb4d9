// The manager pages' common base over a scratch folder: the folder history, navigation with
// synthesized input, the shared actions' states by focus, and the PC pane's new folder, copy,
// cut, paste and delete.
#include "PageTestSupport.h"
#include "UI/GUISystem/GuiTestSupport.h"

#include "editor/LibSceneManager/FileManagerClipboard.h"
#include "editor/LibSceneManager/ZephraEditorExtractProjectFileDlg.h"
#include "editor/ZephraEditorSetting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace PageTest;

using ZEPHRA::FileManagerClipboard;
using ZEPHRA::ZephraEditorFolderHistory;

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

void writeFile(const QString& path, const QByteArray& bytes = "bytes")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const QString kDeleteQuestion = "Delete?";
const QString kUnshownQuestion
    = "Selected folder includes other types of files that aren't shown.\nAre you sure you want to delete it?";

class PageBaseTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        m_root = QFileInfo(m_scratch.path()).canonicalFilePath();
        QDir root(m_root);
        ASSERT_TRUE(root.mkpath("Shows/Tour"));
        ASSERT_TRUE(root.mkdir("Empty"));
        writeFile(path("intro.tz8s"));
        writeFile(path("vocal.tz8p"));
        writeFile(path("show.tz8f"));
        writeFile(path("notes.txt"));
        FileManagerClipboard::instance().assign({}, false, FileManagerClipboard::kPCFiles, 0);

        m_window.resize(900, 500);
        m_page = std::make_unique<TestPage>(&m_window);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 30000));
        QApplication::setActiveWindow(&m_window);
        ASSERT_EQ(m_page->openFolder(m_root), 0);
        ASSERT_EQ(m_page->setActive(true), 0);
    }
    void TearDown() override
    {
        m_page.reset();
        FileManagerClipboard::instance().assign({}, false, FileManagerClipboard::kPCFiles, 0);
    }

    QString path(const QString& relative) const { return QDir(m_root).filePath(relative); }
    QAbstractItemView& pcView() const { return *m_page->m_widgets.pcView; }
    QAbstractItemView& mixerView() const { return *m_page->m_widgets.mixerView; }
    void focus(QWidget& widget)
    {
        // A dialog or menu closed before may have left no window active.
        QApplication::setActiveWindow(widget.window());
        widget.setFocus();
        ASSERT_TRUE(spinUntil([&widget] { return widget.hasFocus(); }));
    }
    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < pcView().model()->rowCount(); ++row)
            names << pcView().model()->index(row, 1).data().toString();
        return names;
    }
    int rowOf(const QString& name) const { return rowNames().indexOf(name); }
    QStringList selectedNames() const
    {
        QList<int> rows;
        for (const QModelIndex& index : pcView().selectionModel()->selectedRows(0))
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        QStringList names;
        for (int row : rows)
            names << pcView().model()->index(row, 1).data().toString();
        return names;
    }
    // Selects the rows by clicking them, the first plainly and the others with Ctrl.
    void clickRows(const QStringList& names)
    {
        focus(pcView());
        Qt::KeyboardModifiers keys = Qt::NoModifier;
        for (const QString& name : names) {
            const int row = rowOf(name);
            ASSERT_GE(row, 0) << name.toStdString();
            const QRect rect = pcView().visualRect(pcView().model()->index(row, 1));
            QTest::mouseClick(pcView().viewport(), Qt::LeftButton, keys, rect.center());
            keys = Qt::ControlModifier;
        }
        ASSERT_EQ(selectedNames().size(), names.size());
    }
    struct ActionStates {
        bool newFolder, copy, cut, paste, selectAll, extract, remove;
        bool operator==(const ActionStates& other) const
        {
            return newFolder == other.newFolder && copy == other.copy && cut == other.cut && paste == other.paste
                && selectAll == other.selectAll && extract == other.extract && remove == other.remove;
        }
    };
    ActionStates states() const
    {
        const auto& w = m_page->m_widgets;
        return { w.newFolder->isEnabled(), w.copy->isEnabled(), w.cut->isEnabled(), w.paste->isEnabled(),
            w.selectAll->isEnabled(), w.extractProjectFile->isEnabled(), w.deleteItems->isEnabled() };
    }
    void trigger(void (ZephraEditorFileManagerAbstractPage::*command)())
    {
        (m_page.get()->*command)();
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_scratch { QDir::current().absoluteFilePath("page-XXXXXX") };
    QString m_root;
    QWidget m_window;
    std::unique_ptr<TestPage> m_page;
};

TEST(FolderHistoryTest, PushBackAndForwardAsATableOfSteps)
{
    enum Step { Push, Back, Forward, Clear };
    const struct {
        Step step;
        const char* path;
        QStringList paths;
        int index;
        bool canBack;
        bool canForward;
    } steps[] = {
        { Back, nullptr, {}, -1, false, false },
        { Forward, nullptr, {}, -1, false, false },
        { Push, "/a", { "/a" }, 0, false, false },
        { Push, "/a", { "/a" }, 0, false, false },
        { Back, nullptr, { "/a" }, 0, false, false },
        { Push, "/a/b", { "/a", "/a/b" }, 1, true, false },
        { Push, "/a/b/c", { "/a", "/a/b", "/a/b/c" }, 2, true, false },
        { Forward, nullptr, { "/a", "/a/b", "/a/b/c" }, 2, true, false },
        { Back, nullptr, { "/a", "/a/b", "/a/b/c" }, 1, true, true },
        { Back, nullptr, { "/a", "/a/b", "/a/b/c" }, 0, false, true },
        { Back, nullptr, { "/a", "/a/b", "/a/b/c" }, 0, false, true },
        // Pushing the current entry keeps the forward entries; another path drops them.
        { Push, "/a", { "/a", "/a/b", "/a/b/c" }, 0, false, true },
        { Forward, nullptr, { "/a", "/a/b", "/a/b/c" }, 1, true, true },
        { Push, "/x", { "/a", "/a/b", "/x" }, 2, true, false },
        // Exact comparison: another spelling of a folder is another entry.
        { Push, "/X", { "/a", "/a/b", "/x", "/X" }, 3, true, false },
        { Clear, nullptr, {}, -1, false, false },
    };
    ZephraEditorFolderHistory history;
    int number = 0;
    for (const auto& s : steps) {
        switch (s.step) {
        case Push: history.push(s.path); break;
        case Back: history.back(); break;
        case Forward: history.forward(); break;
        case Clear: history.clear(); break;
        }
        EXPECT_EQ(history.paths(), s.paths) << "step " << number;
        EXPECT_EQ(history.index(), s.index) << "step " << number;
        EXPECT_EQ(history.current(), s.index < 0 ? QString() : s.paths.at(s.index)) << "step " << number;
        EXPECT_EQ(history.canGoBack(), s.canBack) << "step " << number;
        EXPECT_EQ(history.canGoForward(), s.canForward) << "step " << number;
        ++number;
    }
}

TEST_F(PageBaseTest, NavigationKeepsTheHistoryButtonsAndPathBoxInStep)
{
    auto& w = m_page->m_widgets;
    EXPECT_EQ(w.pathBox->text(), QDir::toNativeSeparators(m_root));
    EXPECT_FALSE(w.backButton->isEnabled());
    EXPECT_FALSE(w.forwardButton->isEnabled());
    EXPECT_TRUE(w.upButton->isEnabled());
    const QStringList names = rowNames();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()),
        QSet<QString>({ "Empty", "Shows", "intro.tz8s", "show.tz8f", "vocal.tz8p" }));

    // A double-click on a folder enters it; the find text goes.
    w.pcFindBox->setText("tour");
    focus(pcView());
    const QRect shows = pcView().visualRect(pcView().model()->index(rowOf("Shows"), 1));
    QTest::mouseClick(pcView().viewport(), Qt::LeftButton, Qt::NoModifier, shows.center());
    QTest::mouseDClick(pcView().viewport(), Qt::LeftButton, Qt::NoModifier, shows.center());
    ASSERT_TRUE(spinUntil([this] { return m_page->history().current() == path("Shows"); }));
    EXPECT_EQ(rowNames(), QStringList({ "Tour" }));
    EXPECT_TRUE(w.pcFindBox->text().isEmpty());
    EXPECT_EQ(w.pathBox->text(), path("Shows"));
    EXPECT_TRUE(w.backButton->isEnabled());
    EXPECT_FALSE(w.forwardButton->isEnabled());

    // Back selects the folder just left; forward returns.
    QTest::mouseClick(w.backButton, Qt::LeftButton);
    EXPECT_EQ(m_page->history().current(), m_root);
    EXPECT_EQ(selectedNames(), QStringList({ "Shows" }));
    EXPECT_TRUE(pcView().hasFocus());
    EXPECT_FALSE(w.backButton->isEnabled());
    EXPECT_TRUE(w.forwardButton->isEnabled());
    QTest::mouseClick(w.forwardButton, Qt::LeftButton);
    EXPECT_EQ(m_page->history().current(), path("Shows"));

    // Up selects the folder left and keeps the forward entries out of it.
    QTest::mouseClick(w.upButton, Qt::LeftButton);
    EXPECT_EQ(m_page->history().paths(), QStringList({ m_root, path("Shows"), m_root }));
    EXPECT_EQ(selectedNames(), QStringList({ "Shows" }));

    // A typed folder opens on Return; a missing or relative one leaves the pane where it is.
    const struct {
        QString typed;
        QString shown;
    } typed[] = {
        { path("Shows/Tour"), path("Shows/Tour") },
        { path("Missing"), path("Shows/Tour") },
        { "Shows", path("Shows/Tour") },
        { path("Empty"), path("Empty") },
    };
    for (const auto& t : typed) {
        focus(*w.pathBox);
        w.pathBox->selectAll();
        QTest::keyClicks(w.pathBox, t.typed);
        QTest::keyClick(w.pathBox, Qt::Key_Return);
        EXPECT_EQ(m_page->history().current(), t.shown) << t.typed.toStdString();
        EXPECT_EQ(w.pathBox->text(), QDir::toNativeSeparators(t.shown)) << t.typed.toStdString();
    }

    // Enter on a folder row of the focused view enters it too.
    QTest::mouseClick(w.upButton, Qt::LeftButton);
    clickRows({ "Shows" });
    QTest::keyClick(&pcView(), Qt::Key_Return);
    EXPECT_EQ(m_page->history().current(), path("Shows"));

    // Back to a folder that went (Empty, before the root): the history stays on the folder shown.
    ASSERT_TRUE(QDir(path("Empty")).removeRecursively());
    const int index = m_page->history().index();
    QTest::mouseClick(w.backButton, Qt::LeftButton);
    QTest::mouseClick(w.backButton, Qt::LeftButton);
    EXPECT_EQ(m_page->history().current(), m_root);
    EXPECT_EQ(m_page->history().index(), index - 1);
}

TEST_F(PageBaseTest, ActionStatesFollowTheFocusedPane)
{
    using S = ActionStates;
    // Only the find box focused: everything off.
    focus(*m_page->m_widgets.pcFindBox);
    EXPECT_EQ(states(), (S { false, false, false, false, false, false, false }));
    focus(pcView());
    EXPECT_EQ(states(), (S { true, false, false, false, true, false, false }));
    clickRows({ "show.tz8f" });
    EXPECT_EQ(states(), (S { true, true, true, false, true, true, true }));
    clickRows({ "show.tz8f", "intro.tz8s" });
    EXPECT_EQ(states(), (S { true, true, true, false, true, false, true }));
    clickRows({ "Shows" });
    EXPECT_EQ(states(), (S { true, true, true, false, true, false, true }));

    // The console pane's checks decide there; New Folder and Extract stay off.
    focus(mixerView());
    EXPECT_EQ(states(), (S { false, false, false, false, true, false, false }));
    m_page->mixerPasteAllowed = true;
    mixerView().selectionModel()->select(
        mixerView().model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_page->updateMenus();
    EXPECT_EQ(states(), (S { false, true, true, true, true, false, true }));
    mixerView().selectAll();
    m_page->updateMenus();
    EXPECT_EQ(states(), (S { false, true, false, true, true, false, false }));

    // A copied file makes Paste possible in the PC pane.
    clickRows({ "intro.tz8s" });
    m_page->onMenuCopy();
    EXPECT_EQ(states(), (S { true, true, true, true, true, false, true }));

    // A read-only folder takes nothing: New Folder, Cut, Paste and Delete go off.
    QFile::setPermissions(m_root, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(m_root).isWritable()) {
        QFile::setPermissions(m_root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        m_page->updateMenus();
        EXPECT_EQ(states(), (S { false, true, false, false, true, false, false }));
        QFile::setPermissions(m_root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A drive root among the rows can be neither copied, cut nor deleted.
    m_page->pcModel->extraEntries = { QFileInfo("/") };
    m_page->onDataChangedFileModel();
    clickRows({ "/" });
    EXPECT_EQ(states(), (S { true, false, false, true, true, false, false }));
    {
        // Nor by a direct call: nothing is asked (a question would be answered No).
        RecordedMessages messages;
        EXPECT_EQ(m_page->deletePCItems(), kFailed);
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(m_page->copyPCItems(false), kFailed);
        EXPECT_EQ(FileManagerClipboard::instance().entries().size(), 1);
    }
    clickRows({ "/", "vocal.tz8p" });
    EXPECT_EQ(states(), (S { true, false, false, true, true, false, false }));

    // The top level (the drives): no New Folder and no Up.
    m_page->showTopLevel();
    EXPECT_FALSE(states().newFolder);
    EXPECT_FALSE(states().paste);
    EXPECT_FALSE(m_page->m_widgets.upButton->isEnabled());
}

TEST_F(PageBaseTest, NewFolderTakesTheFirstFreeNameAndIsSelected)
{
    focus(pcView());
    trigger(&ZephraEditorFileManagerAbstractPage::onMenuNewFolder);
    EXPECT_TRUE(QFileInfo(path("New Folder")).isDir());
    EXPECT_EQ(selectedNames(), QStringList({ "New Folder" }));
    trigger(&ZephraEditorFileManagerAbstractPage::onMenuNewFolder);
    EXPECT_TRUE(QFileInfo(path("New Folder (2)")).isDir());
    EXPECT_EQ(selectedNames(), QStringList({ "New Folder (2)" }));
    // A file holding the name counts as taken.
    writeFile(path("New Folder (3)"));
    trigger(&ZephraEditorFileManagerAbstractPage::onMenuNewFolder);
    EXPECT_TRUE(QFileInfo(path("New Folder (4)")).isDir());
}

TEST_F(PageBaseTest, CopiesPastedIntoTheSameFolderGetNumberedNames)
{
    writeFile(path("vocal.tz8p"), "preset");
    clickRows({ "vocal.tz8p", "Shows" });
    trigger(&ZephraEditorFileManagerAbstractPage::onMenuCopy);
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    ASSERT_EQ(clipboard.entries().size(), 2);
    EXPECT_EQ(clipboard.entries().at(0), qMakePair(path("Shows"), QString("Shows")));
    EXPECT_FALSE(clipboard.isCut());
    EXPECT_EQ(clipboard.sourceKind(), FileManagerClipboard::kPCFiles);

    trigger(&ZephraEditorFileManagerAbstractPage::onMenuPaste);
    EXPECT_EQ(readFile(path("vocal (2).tz8p")), "preset");
    EXPECT_TRUE(QFileInfo(path("Shows (2)/Tour")).isDir());
    EXPECT_EQ(selectedNames(), QStringList({ "Shows (2)", "vocal (2).tz8p" }));
    trigger(&ZephraEditorFileManagerAbstractPage::onMenuPaste);
    EXPECT_EQ(readFile(path("vocal (3).tz8p")), "preset");
    EXPECT_TRUE(QFileInfo(path("Shows (3)")).isDir());
    // A copy stays on the clipboard.
    EXPECT_EQ(clipboard.entries().size(), 2);
}

TEST_F(PageBaseTest, ACutMovesItsEntriesAndEmptiesTheClipboard)
{
    clickRows({ "intro.tz8s", "Empty" });
    trigger(&ZephraEditorFileManagerAbstractPage::onMenuCut);
    // Into its own folder a cut file cannot go.
    EXPECT_FALSE(states().paste);
    EXPECT_FALSE(m_page->canPasteToCurrentFolder());

    QTest::mouseClick(m_page->m_widgets.upButton, Qt::LeftButton);
    focus(*m_page->m_widgets.pathBox);
    m_page->m_widgets.pathBox->setText(path("Shows/Tour"));
    QTest::keyClick(m_page->m_widgets.pathBox, Qt::Key_Return);
    ASSERT_EQ(m_page->history().current(), path("Shows/Tour"));
    focus(pcView());
    EXPECT_TRUE(states().paste);
    trigger(&ZephraEditorFileManagerAbstractPage::onMenuPaste);
    EXPECT_TRUE(QFileInfo(path("Shows/Tour/intro.tz8s")).isFile());
    EXPECT_TRUE(QFileInfo(path("Shows/Tour/Empty")).isDir());
    EXPECT_FALSE(QFileInfo::exists(path("intro.tz8s")));
    EXPECT_FALSE(QFileInfo::exists(path("Empty")));
    EXPECT_EQ(selectedNames(), QStringList({ "Empty", "intro.tz8s" }));
    EXPECT_TRUE(FileManagerClipboard::instance().entries().isEmpty());
    EXPECT_FALSE(states().paste);
}

TEST_F(PageBaseTest, AFolderNeverLandsInItselfAndAFailedMoveKeepsItsSource)
{
    // A folder into its own sub-folder: nothing of it is copied, the other entry is, and the
    // paste answers the failure.
    FileManagerClipboard::instance().assign(
        { { path("Shows"), "Shows" }, { path("vocal.tz8p"), "vocal.tz8p" } }, false, FileManagerClipboard::kPCFiles, 0);
    m_page->onFolderChangedTo(path("Shows/Tour"));
    focus(pcView());
    EXPECT_FALSE(m_page->canPasteToCurrentFolder());
    EXPECT_FALSE(states().paste);
    EXPECT_EQ(m_page->pastePCItems(), kFailed);
    EXPECT_EQ(QDir(path("Shows/Tour")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({ "vocal.tz8p" }));
    // Through a link to the folder it is the same folder.
    ASSERT_EQ(::symlink(QFile::encodeName(path("Shows")).constData(), QFile::encodeName(path("ShowsLink")).constData()), 0);
    m_page->onFolderChangedTo(path("ShowsLink/Tour"));
    EXPECT_FALSE(m_page->canPasteToCurrentFolder());

    // A cut whose copy fails (a pipe is no file to copy) keeps its source and its entry; the
    // moved entry leaves the clipboard.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.tz8s")).constData(), 0600), 0);
    FileManagerClipboard::instance().assign(
        { { path("pipe.tz8s"), "pipe.tz8s" }, { path("intro.tz8s"), "intro.tz8s" } }, true, FileManagerClipboard::kPCFiles, 0);
    m_page->onFolderChangedTo(path("Empty"));
    focus(pcView());
    EXPECT_EQ(m_page->pasteItems(), kFailed);
    EXPECT_TRUE(QFileInfo(path("Empty/intro.tz8s")).isFile());
    EXPECT_FALSE(QFileInfo::exists(path("intro.tz8s")));
    EXPECT_FALSE(QFileInfo::exists(path("Empty/pipe.tz8s")));
    EXPECT_TRUE(QFileInfo(path("pipe.tz8s")).exists());
    ASSERT_EQ(FileManagerClipboard::instance().entries().size(), 1);
    EXPECT_EQ(FileManagerClipboard::instance().entries().at(0).first, path("pipe.tz8s"));
    EXPECT_TRUE(FileManagerClipboard::instance().isCut());

    // A cut folder pasted into the folder holding it stays where it is.
    FileManagerClipboard::instance().assign({ { path("Shows"), "Shows" } }, true, FileManagerClipboard::kPCFiles, 0);
    m_page->onFolderChangedTo(m_root);
    focus(pcView());
    EXPECT_EQ(m_page->pasteItems(), 0);
    EXPECT_TRUE(QFileInfo(path("Shows/Tour")).isDir());
    EXPECT_FALSE(QFileInfo::exists(path("Shows (2)")));
}

TEST_F(PageBaseTest, DeleteAsksAndSelectsTheRowBeforeWhatWent)
{
    RecordedMessages messages;
    // No: nothing goes.
    clickRows({ "vocal.tz8p" });
    trigger(&ZephraEditorFileManagerAbstractPage::onMenuDelete);
    EXPECT_EQ(messages.texts, QStringList({ kDeleteQuestion }));
    EXPECT_TRUE(QFileInfo::exists(path("vocal.tz8p")));

    // The last rows go; the row before the first of them is selected.
    const QStringList rows = rowNames();
    const QStringList last = rows.mid(rows.size() - 2);
    clickRows(last);
    messages.texts.clear();
    messages.answers = { QMessageBox::Yes };
    trigger(&ZephraEditorFileManagerAbstractPage::onMenuDelete);
    EXPECT_EQ(messages.texts, QStringList({ kDeleteQuestion }));
    EXPECT_EQ(rowNames(), rows.mid(0, rows.size() - 2));
    EXPECT_EQ(selectedNames(), QStringList({ rows.at(rows.size() - 3) }));
    EXPECT_TRUE(pcView().currentIndex().isValid());
}

TEST_F(PageBaseTest, EntriesThePaneDoesNotShowAskASecondQuestion)
{
    RecordedMessages messages;
    writeFile(path("Shows/Tour/readme.txt"));
    // A link to a folder holding other files is removed as a link; the walk does not follow it.
    ASSERT_EQ(::symlink(QFile::encodeName(path("Shows")).constData(), QFile::encodeName(path("Empty/link")).constData()), 0);
    const struct {
        QStringList selected;
        QList<QMessageBox::StandardButton> answers;
        QStringList asked;
        bool removed;
    } cases[] = {
        { { "Shows" }, { QMessageBox::Yes, QMessageBox::No }, { kDeleteQuestion, kUnshownQuestion }, false },
        { { "intro.tz8s" }, { QMessageBox::Yes }, { kDeleteQuestion }, true },
        { { "Empty", "show.tz8f" }, { QMessageBox::Yes }, { kDeleteQuestion }, true },
        { { "Shows" }, { QMessageBox::Yes, QMessageBox::Yes }, { kDeleteQuestion, kUnshownQuestion }, true },
    };
    for (const auto& c : cases) {
        clickRows(c.selected);
        messages.texts.clear();
        messages.answers = c.answers;
        trigger(&ZephraEditorFileManagerAbstractPage::onMenuDelete);
        EXPECT_EQ(messages.texts, c.asked) << c.selected.join(",").toStdString();
        for (const QString& name : c.selected)
            EXPECT_EQ(QFileInfo::exists(path(name)), !c.removed) << name.toStdString();
    }
}

TEST_F(PageBaseTest, FindBoxesBankButtonsContextMenuAndSplitter)
{
    auto& w = m_page->m_widgets;
    // Find filters on Return only, letter case ignored.
    focus(*w.pcFindBox);
    QTest::keyClicks(w.pcFindBox, "TZ8");
    EXPECT_EQ(rowNames().size(), 5);
    QTest::keyClick(w.pcFindBox, Qt::Key_Return);
    EXPECT_EQ(rowNames(), QStringList({ "intro.tz8s", "show.tz8f", "vocal.tz8p" }));
    focus(*w.mixerFindBox);
    QTest::keyClicks(w.mixerFindBox, "tw");
    QTest::keyClick(w.mixerFindBox, Qt::Key_Return);
    EXPECT_EQ(mixerView().model()->rowCount(), 1);
    mixerView().selectAll();

    // Find moves the focus to the find box of the focused pane (the path box counts as PC).
    focus(*w.pathBox);
    m_page->onMenuFind();
    EXPECT_TRUE(w.pcFindBox->hasFocus());
    focus(mixerView());
    m_page->onMenuFind();
    EXPECT_TRUE(w.mixerFindBox->hasFocus());

    // Another bank clears the console pane's find and selection; the same bank does nothing.
    EXPECT_TRUE(w.bankAButton->isChecked());
    QTest::mouseClick(w.bankAButton, Qt::LeftButton);
    EXPECT_EQ(mixerView().model()->rowCount(), 1);
    QTest::mouseClick(w.bankBButton, Qt::LeftButton);
    EXPECT_EQ(m_page->bank(), 1);
    EXPECT_TRUE(w.mixerFindBox->text().isEmpty());
    EXPECT_EQ(mixerView().model()->rowCount(), 2);
    EXPECT_TRUE(mixerView().selectionModel()->selectedRows().isEmpty());

    // The context menu: New Folder | Extract ProjectFile | Copy, Cut, Paste | Delete | SelectAll.
    const QList<QMenu*> menus = pcView().findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(menus.size(), 1);
    QList<QAction*> expected = { w.newFolder, nullptr, w.extractProjectFile, nullptr, w.copy, w.cut, w.paste, nullptr,
        w.deleteItems, nullptr, w.selectAll };
    const QList<QAction*> actions = menus[0]->actions();
    ASSERT_EQ(actions.size(), expected.size());
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_EQ(expected[i] == nullptr ? actions[i]->isSeparator() : actions[i] == expected[i], true) << i;
    // A right-click opens it at the pointer; while it is open the focus leaving the pane keeps
    // its actions as they were.
    clickRows({ "show.tz8f" });
    const ActionStates before = states();
    bool shown = false;
    ActionStates whileShown {};
    QTimer::singleShot(0, menus[0], [&, menu = menus[0]] {
        shown = menu->isVisible();
        whileShown = states();
        menu->close();
    });
    const QPoint at = pcView().visualRect(pcView().model()->index(rowOf("show.tz8f"), 1)).center();
    emit pcView().customContextMenuRequested(at);
    EXPECT_TRUE(shown);
    EXPECT_EQ(whileShown, before);
    focus(pcView());
    EXPECT_EQ(states(), before);

    w.splitter->resize(600, 300);
    EXPECT_EQ(m_page->splitEvenly(), 0);
    const QList<int> sizes = w.splitter->sizes();
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1) << sizes[0] << " " << sizes[1];

    // An inactive page no longer follows the focus.
    EXPECT_EQ(m_page->setActive(false), 0);
    focus(*w.pcFindBox);
    EXPECT_EQ(states(), before);
}

TEST_F(PageBaseTest, ReopeningFallsBackToTheNearestExistingFolder)
{
    m_page->onFolderChangedTo(path("Shows/Tour"));
    m_page->closePage();
    EXPECT_FALSE(m_page->isActive());
    EXPECT_EQ(ZEPHRA::ZephraEditorSetting::getInstance().sceneManagerFolder, path("Shows/Tour"));

    // Unchanged: the history stays.
    const QStringList visited = m_page->history().paths();
    ASSERT_EQ(m_page->setActive(true), 0);
    EXPECT_EQ(m_page->history().paths(), visited);

    // Gone meanwhile: its parent is shown and the history starts anew.
    m_page->setActive(false);
    ASSERT_TRUE(QDir(path("Shows/Tour")).removeRecursively());
    ASSERT_EQ(m_page->setActive(true), 0);
    EXPECT_EQ(m_page->history().paths(), QStringList({ path("Shows") }));
    EXPECT_EQ(m_page->m_widgets.pathBox->text(), path("Shows"));
    EXPECT_FALSE(m_page->m_widgets.backButton->isEnabled());
}

TEST_F(PageBaseTest, AProjectFileOpensTheExtractionDialog)
{
    // A double-click on a project opens the dialog over the window, for that file.
    QString destination;
    QWidget* parent = nullptr;
    const auto closeDialog = [&] {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ZEPHRA::ZephraEditorExtractProjectFileDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            parent = dialog->parentWidget();
            destination = dialog->findChild<QLineEdit*>("lineEditExportDirectory")->text();
            dialog->reject();
        });
    };
    clickRows({ "show.tz8f" });
    closeDialog();
    const QRect show = pcView().visualRect(pcView().model()->index(rowOf("show.tz8f"), 1));
    QTest::mouseDClick(pcView().viewport(), Qt::LeftButton, Qt::NoModifier, show.center());
    EXPECT_EQ(parent, &m_window);
    EXPECT_EQ(QDir::fromNativeSeparators(destination), path("show"));
    EXPECT_EQ(selectedNames(), QStringList({ "show.tz8f" }));
    EXPECT_EQ(m_page->history().current(), m_root);

    // Through the command: only for a project as the current row.
    destination.clear();
    clickRows({ "show.tz8f" });
    closeDialog();
    m_page->onMenuExtractProjectFile();
    EXPECT_EQ(QDir::fromNativeSeparators(destination), path("show"));
    destination.clear();
    clickRows({ "vocal.tz8p" });
    closeDialog();
    m_page->onMenuExtractProjectFile();
    QCoreApplication::processEvents();
    EXPECT_TRUE(destination.isEmpty());
}

} // namespace
