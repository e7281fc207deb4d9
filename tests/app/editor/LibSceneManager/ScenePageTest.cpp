// The "Scene" tab over scratch scene banks that the real scene lists keep: copies of slots with
// their gaps, pastes into consecutive slots, cuts, the lock and the action states.
#include "ManagerWindowTestSupport.h"

#include "editor/LibSceneManager/ZephraEditorFileManagerScenePage.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelScene.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using namespace BankTest;
using ZEPHRA::FileManagerClipboard;
using Scene = ZEPHRA::ZephraEditorMixerModelScene;

// Drives the page through the window's menu slots, keys and views, and reads the results back from
// the view's model, so selection, clipboard and bank are tested together.
class ScenePageTest : public ManagerWindowTest {
protected:
    ZEPHRA::ZephraEditorFileManagerScenePage& page() { return *window().scenePage(); }
    // Called after the scenes are stored, so that the refresh reads them. The ASSERT macros leave
    // only this helper when they fail; the calling test goes on.
    void showScenes()
    {
        show();
        form().tabLibraryScene->setCurrentIndex(1);
        ASSERT_EQ(page().refreshMixerView(), 0);
        ASSERT_EQ(mixerView(false)->model()->rowCount(), 100);
    }
    // In these tests a row of the console view is the scene's number, so row 5 is A05.
    QString titleAt(int row) { return mixerView(false)->model()->index(row, Scene::kTitle).data().toString(); }
    QStringList titlesAt(const QList<int>& rows)
    {
        QStringList titles;
        for (int row : rows)
            titles.append(titleAt(row));
        return titles;
    }
    // Copy (or cut) the rows, then paste with the first row selected.
    void copyAndPaste(const QList<int>& rows, int at, bool cut = false)
    {
        // Copy and Cut take the selected rows, and selecting the target then replaces that
        // selection. The clipboard alone carries the scenes over to the paste.
        selectRows(mixerView(false), rows);
        cut ? window().onMenuCut() : window().onMenuCopy();
        selectRows(mixerView(false), { at });
        window().onMenuPaste();
    }
};

TEST_F(ScenePageTest, ACopyKeepsItsEmptySlotsAndThePasteEmptiesTheirTargets)
{
    storeScene("A05", "Five");
    storeScene("A07", "Seven");
    storeScene("A08", "Eight");
    storeScene("A21", "Old 21");
    showScenes();
    copyAndPaste({ 5, 6, 7, 8 }, 20);
    // A reference to the clipboard's own list and not a snapshot, so the size check at the end
    // sees what the paste left there.
    const FileManagerClipboard::Entries& entries = FileManagerClipboard::instance().entries();
    ASSERT_EQ(entries.size(), 4);
    // Row 6 has no scene. Its entry stays in the list with both texts empty; dropping it would
    // move "Seven" up to number 21.
    EXPECT_TRUE(entries[1].first.isEmpty() && entries[1].second.isEmpty());
    EXPECT_EQ(entries[0].second, "Five.tz8s");
    EXPECT_EQ(FileManagerClipboard::instance().sourceKind(), FileManagerClipboard::kSceneItems);

    EXPECT_EQ(titlesAt({ 20, 21, 22, 23 }), QStringList({ "Five", "", "Seven", "Eight" }));
    // The paste selects the numbers it wrote, the emptied 21 among them.
    EXPECT_EQ(selectedRows(mixerView(false)), QList<int>({ 20, 21, 22, 23 }));
    EXPECT_EQ(fileNameEntry(0, 21), "");
    // The copy gets a new file name and does not reuse "Five.tz8s", which still belongs to A05.
    EXPECT_TRUE(kNewSceneName.match(fileNameEntry(0, 20)).hasMatch());
    EXPECT_EQ(titlesAt({ 5, 6, 7, 8 }), QStringList({ "Five", "", "Seven", "Eight" })) << "a copy keeps its sources";
    EXPECT_EQ(entries.size(), 4) << "and stays on the clipboard";
}

// Storing over a scene asks first; so does a paste over stored scenes (Ctrl+V): No keeps them,
// Yes replaces them. A paste into empty slots asks nothing.
TEST_F(ScenePageTest, APasteOverStoredScenesAsksFirst)
{
    storeScene("A01", "One");
    storeScene("A11", "Old");
    showScenes();
    selectRows(mixerView(false), { 1 });
    QTest::keyClick(mixerView(false), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(FileManagerClipboard::instance().entries().size(), 1);
    // The order matters: No leaves "Old" in place, so that the Yes in the second pass still has a
    // stored scene to replace.
    const struct {
        QMessageBox::StandardButton answer;
        const char* title;
    } rows[] = { { QMessageBox::No, "Old" }, { QMessageBox::Yes, "One" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        // Without this the second pass would find the message of the first and not wait for its
        // own.
        m_messages.clear();
        m_answer = row.answer;
        selectRows(mixerView(false), { 11 });
        QTest::keyClick(mixerView(false), Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(spinUntil([this] { return !m_messages.isEmpty(); }));
        EXPECT_EQ(m_messages, QStringList { "The destination holds scenes. Overwrite them?" });
        EXPECT_EQ(titleAt(11), row.title);
    }
    m_messages.clear();
    selectRows(mixerView(false), { 20 });
    QTest::keyClick(mixerView(false), Qt::Key_V, Qt::ControlModifier);
    // There is no message to wait for here, so the test waits for the title to arrive and only
    // then checks that nothing was asked.
    ASSERT_TRUE(spinUntil([this] { return titleAt(20) == "One"; }));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(ScenePageTest, APasteNearTheEndWritesWhatFits)
{
    for (const char* key : { "A01", "A02", "A03" })
        storeScene(key, key);
    showScenes();
    // Three scenes from row 98 would need a number 100. The first two are stored and selected, the
    // third is dropped.
    copyAndPaste({ 1, 2, 3 }, 98);
    EXPECT_EQ(titlesAt({ 98, 99 }), QStringList({ "A01", "A02" }));
    EXPECT_EQ(selectedRows(mixerView(false)), QList<int>({ 98, 99 }));
}

TEST_F(ScenePageTest, ACutMovesTheScenesToTheirNewNumbersAndLeavesTheClipboard)
{
    storeScene("A03", "Three");
    storeScene("A04", "Four");
    showScenes();
    copyAndPaste({ 3, 4 }, 10, true);
    EXPECT_EQ(titlesAt({ 3, 4, 10, 11 }), QStringList({ "", "", "Three", "Four" }));
    EXPECT_EQ(fileNameEntry(0, 3), "");
    EXPECT_EQ(fileNameEntry(0, 4), "");
    // Two scenes, two files: the files under the old numbers must be gone after the move.
    EXPECT_EQ(filesIn(sceneFolder(0)).filter(".tz8s").size(), 2);
    EXPECT_TRUE(FileManagerClipboard::instance().entries().isEmpty());
    // The action states are brought up to date by this call, so it has to come before Paste is
    // checked.
    window().onUpdateMenus();
    EXPECT_FALSE(form().actionPaste->isEnabled());
}

TEST_F(ScenePageTest, EmptySlotsMayBeCopiedButNotCutOrDeleted)
{
    storeScene("A03", "Three");
    showScenes();
    selectRows(mixerView(false), { 1, 2 });
    window().onUpdateMenus();
    // A selection of empty slots alone can still be copied, because a paste of it empties its
    // targets. Cut and Delete need a scene they can remove.
    EXPECT_TRUE(form().actionCopy->isEnabled());
    EXPECT_FALSE(form().actionCut->isEnabled());
    EXPECT_FALSE(form().actionDelete->isEnabled());

    // A press on the lock protects the scene: Cut and Delete stay off, and a delete keeps it.
    page().onTableViewMixerPressed(mixerView(false)->model()->index(3, Scene::kLock));
    // The model reports 2 for the scene once the press has locked it.
    EXPECT_EQ(mixerView(false)->model()->index(3, Scene::kLock).data().toUInt(), 2u);
    selectRows(mixerView(false), { 2, 3 });
    window().onUpdateMenus();
    EXPECT_FALSE(form().actionCut->isEnabled());
    // Called directly, past the disabled action, so the method itself must spare the locked scene.
    // Having nothing to delete is not an error, hence 0.
    EXPECT_EQ(page().deleteMixerItems(), 0);
    EXPECT_EQ(titleAt(3), "Three");
    page().onTableViewMixerPressed(mixerView(false)->model()->index(3, Scene::kLock));
    // The second press has released the lock. One free scene is now enough to enable both actions,
    // although row 2 in the same selection is empty.
    selectRows(mixerView(false), { 2, 3 });
    window().onUpdateMenus();
    EXPECT_TRUE(form().actionCut->isEnabled());
    EXPECT_TRUE(form().actionDelete->isEnabled());
}

TEST_F(ScenePageTest, PresetsOnTheClipboardPasteInNeitherScenePane)
{
    const QStringList presets = pcPresets("p", 1);
    showScenes();
    // The clipboard is filled by hand, so the refusal depends on the kind of file it holds and not
    // on how it was copied.
    FileManagerClipboard::instance().assign(
        { { presets[0], "p0.tz8p" } }, false, FileManagerClipboard::kPCFiles, 0);
    EXPECT_FALSE(page().canPasteItems(true));
    EXPECT_FALSE(page().canPasteItems(false));
    selectRows(mixerView(false), { 0 });
    window().onUpdateMenus();
    EXPECT_FALSE(form().actionPaste->isEnabled());
    // The same check from the side of the PC pane, this time with nothing selected.
    selectRows(pcView(false), {});
    window().onUpdateMenus();
    EXPECT_FALSE(form().actionPaste->isEnabled());
}

} // namespace
