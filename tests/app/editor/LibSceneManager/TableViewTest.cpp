// The panes' tables driven with synthesized input: drop actions from the keys, the highlighted
// folder row, the check-box header, double-clicks, Return and the drag data.
#include "UI/GUISystem/GuiTestSupport.h"

#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"
#include "editor/LibSceneManager/ZephraEditorTableView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDragMoveEvent>
#include <QFile>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using ZEPHRA::ZephraEditorFileManagerMimeData;
using ZEPHRA::ZephraEditorTableView;
using ZEPHRA::ZephraEditorTableViewMixer;

// SetUp stores each entry's path under this role in column 0, and mimeData reads it back from
// there, so both have to use the same role and column.
constexpr int kEntryPathRole = Qt::UserRole + 1;

// Rows "Folder", "show.tz8f", "song.tz8p" of a scratch folder; drops are accepted and recorded.
class RecordingModel : public QStandardItemModel {
public:
    // Stands in for a model that takes drops between top-level rows: a valid parent would mean a
    // drop into an item and is refused. The check is const, which is why the record it writes is
    // mutable.
    bool canDropMimeData(const QMimeData*, Qt::DropAction action, int row, int, const QModelIndex& parent) const override
    {
        // Written before the answer is worked out, so a refused check is recorded as well.
        lastCheck = { action, row };
        return !parent.isValid() && refuseRow != row;
    }
    // Records the drop and adds no rows, so the row numbers the tests use stay the same after a
    // drop.
    bool dropMimeData(const QMimeData*, Qt::DropAction action, int row, int, const QModelIndex&) override
    {
        drops.append({ action, row });
        return true;
    }
    // A selected row may arrive as one index per column. Keeping column 0 alone gives one entry
    // per row, which the drag data test counts on. The column 0 items have no display text, so the
    // entry's second field is empty here. As usual for Qt models, the caller owns the returned
    // object.
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        QList<ZephraEditorFileManagerMimeData::Entry> entries;
        for (const QModelIndex& index : indexes) {
            if (index.column() == 0)
                entries.append({ index.data(kEntryPathRole).toString(), index.data().toString(), false });
        }
        auto* data = new ZephraEditorFileManagerMimeData;
        data->setItems(ZephraEditorFileManagerMimeData::kPCFiles, entries);
        return data;
    }
    // QStandardItemModel supports copy and move by itself. Link is added because the view asks the
    // model with LinkAction when the keys do not settle the action.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction; }

    mutable QPair<Qt::DropAction, int> lastCheck;
    QList<QPair<Qt::DropAction, int>> drops;
    // -1 already stands for a position beside the rows, so -2 matches nothing and no row is
    // refused until a test sets another value.
    int refuseRow = -2;
};

// Three entries that exist on disk as a directory and two empty files, and a model with two
// columns: column 0 carries the path, column 1 the name. Tests use the model directly, or through
// the sorting proxy where order matters.
class TableViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_folder.path()).mkdir("Folder"));
        for (const char* name : { "show.tz8f", "song.tz8p" }) {
            QFile file(m_folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        for (const char* name : { "Folder", "show.tz8f", "song.tz8p" }) {
            // Path and name sit in separate items, so a lookup of the path must go to column 0
            // while clicks and names use column 1. appendRow hands both items to the model.
            auto* mark = new QStandardItem();
            mark->setData(m_folder.filePath(name), kEntryPathRole);
            m_model.appendRow({ mark, new QStandardItem(name) });
        }
        m_proxy.setSourceModel(&m_model);
        m_proxy.setSortRole(Qt::DisplayRole);
    }
    // Shows the view over the model, 400 x 300.
    void show(ZephraEditorTableView& view, QAbstractItemModel& model)
    {
        // The wait matters because rowCentre and the header geometry are read straight afterwards
        // and need a view that has been laid out.
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 30000));
    }
    static QPoint rowCentre(const ZephraEditorTableView& view, int row)
    {
        return view.visualRect(view.model()->index(row, 1)).center();
    }
    // A drag move over the position with the keys held; the action the view proposes, or
    // IgnoreAction when it refuses.
    Qt::DropAction dragMove(ZephraEditorTableView& view, const QPoint& position, Qt::KeyboardModifiers keys)
    {
        // The enter event comes first because an item view prepares its drag state there, and a
        // lone move would not be a realistic sequence. Both go to the viewport, where a scroll
        // area receives its drag events.
        QDragEnterEvent enter(position, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &m_drag, Qt::NoButton, keys);
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(position, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &m_drag, Qt::NoButton, keys);
        QCoreApplication::sendEvent(view.viewport(), &move);
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }

    // A drag entering the view and dropped there without keys; whether the view took it.
    bool drop(ZephraEditorTableView& view, const QPoint& position)
    {
        // Link is not offered here, unlike in dragMove. The LinkAction the model later records
        // therefore comes from the view and not from the event.
        QDragEnterEvent enter(position, Qt::CopyAction | Qt::MoveAction, &m_drag, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QDropEvent drop(position, Qt::CopyAction | Qt::MoveAction, &m_drag, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &drop);
        return drop.isAccepted();
    }
    // Press, release, double-click and release, as a mouse gives them.
    static void doubleClick(ZephraEditorTableView& view, const QPoint& position)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, position);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, position);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, position);
    }

    QTemporaryDir m_folder;
    RecordingModel m_model;
    // Declared after m_model, so it is destroyed first and never outlives its source model.
    ZEPHRA::ZephraEditorSortFilterModel m_proxy;
    ZephraEditorFileManagerMimeData m_drag;
};

TEST_F(TableViewTest, DropActionsFollowTheKeysAndTheRowKind)
{
    ZephraEditorTableView pc;
    pc.setHighlightFolders(true);
    ZephraEditorTableViewMixer console;
    console.setHighlightFolders(true);
    show(pc, m_model);
    show(console, m_model);
    // Three rows end well above y 280 in a view 300 high, so this point hits no row and the model
    // is asked with row -1.
    const QPoint beside(200, 280);
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    // "asked" is the action the PC view passes to the model's check; the other two are what each
    // view then proposes. Shift alone means move and Ctrl alone means copy. No key and both keys
    // together leave it open: the model is asked with LinkAction, and the PC view settles on move
    // over the folder in row 0 and copy elsewhere, while the console view settles on copy.
    const struct {
        Qt::KeyboardModifiers keys;
        int row; // -1 beside the rows
        Qt::DropAction pcAction;
        Qt::DropAction consoleAction;
        Qt::DropAction asked;
    } cases[] = {
        { none, 0, Qt::MoveAction, Qt::CopyAction, Qt::LinkAction },
        { none, 2, Qt::CopyAction, Qt::CopyAction, Qt::LinkAction },
        { none, -1, Qt::CopyAction, Qt::CopyAction, Qt::LinkAction },
        { Qt::ShiftModifier, 0, Qt::MoveAction, Qt::MoveAction, Qt::MoveAction },
        { Qt::ShiftModifier, 2, Qt::MoveAction, Qt::MoveAction, Qt::MoveAction },
        { Qt::ControlModifier, 0, Qt::CopyAction, Qt::CopyAction, Qt::CopyAction },
        { Qt::ControlModifier, -1, Qt::CopyAction, Qt::CopyAction, Qt::CopyAction },
        { both, 0, Qt::MoveAction, Qt::CopyAction, Qt::LinkAction },
        { both, 1, Qt::CopyAction, Qt::CopyAction, Qt::LinkAction },
    };
    for (const auto& c : cases) {
        const QPoint pcAt = c.row < 0 ? beside : rowCentre(pc, c.row);
        EXPECT_EQ(dragMove(pc, pcAt, c.keys), c.pcAction) << c.keys << " row " << c.row;
        // Read before the console view gets its drag move: both views share the model, and the
        // second move overwrites lastCheck.
        EXPECT_EQ(m_model.lastCheck, qMakePair(c.asked, c.row)) << c.keys << " row " << c.row;
        // Only a folder row is highlighted in the PC view; any row in the console view.
        EXPECT_EQ(!pc.dropRect().isEmpty(), c.row == 0) << c.row;
        const QPoint consoleAt = c.row < 0 ? beside : rowCentre(console, c.row);
        EXPECT_EQ(dragMove(console, consoleAt, c.keys), c.consoleAction) << c.keys << " row " << c.row;
        EXPECT_EQ(!console.dropRect().isEmpty(), c.row >= 0) << c.row;
    }
    // The last case ended on row 1, which has no highlight in the PC view, so the folder row is
    // entered again before measuring. The highlight spans the whole viewport width and not just
    // the cell.
    dragMove(pc, rowCentre(pc, 0), none);
    EXPECT_EQ(pc.dropRect().width(), pc.viewport()->width());

    // A refused row is ignored; the drop hands the model the unresolved action.
    m_model.refuseRow = 2;
    EXPECT_EQ(dragMove(pc, rowCentre(pc, 2), none), Qt::IgnoreAction);
    // The refusal also holds at the drop itself: the event stays unaccepted and dropMimeData is
    // not reached.
    EXPECT_FALSE(drop(pc, rowCentre(pc, 2)));
    EXPECT_TRUE(m_model.drops.isEmpty());
    EXPECT_TRUE(drop(pc, rowCentre(pc, 0)));
    ASSERT_EQ(m_model.drops.size(), 1);
    // A plain drag over this row proposes MoveAction, as the first case shows, yet the model
    // receives LinkAction. A model behind this view has to resolve that action itself.
    EXPECT_EQ(m_model.drops[0], qMakePair(Qt::LinkAction, 0));
}

TEST_F(TableViewTest, TheCheckColumnHeaderSelectsOrClearsAllAndNeverSorts)
{
    ZephraEditorTableView view;
    show(view, m_proxy);
    // Descending by name gives "song", "show", "Folder": "so" sorts after "sh", and "f" comes
    // before "s" with or without regard to case. That differs from the insertion order, so a lost
    // sort would show.
    view.sortByColumn(1, Qt::DescendingOrder);
    const auto names = [&view] {
        QStringList texts;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            texts.append(view.model()->index(row, 1).data().toString());
        return texts;
    };
    const QStringList sorted = names();
    EXPECT_EQ(sorted, QStringList({ "song.tz8p", "show.tz8f", "Folder" }));
    QHeaderView* header = view.horizontalHeader();
    // The middle of section 0 in the header viewport's own coordinates, which is what mouseClick
    // expects.
    const QPoint checkSection(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);

    // Starting from one selected row shows that a partial selection is completed by the first
    // click and not cleared. Only the second click, with all rows selected, clears it.
    view.selectRow(1);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, checkSection);
    EXPECT_TRUE(view.allRowsSelected());
    EXPECT_EQ(names(), sorted);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, checkSection);
    EXPECT_FALSE(view.allRowsSelected());
    EXPECT_TRUE(view.selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(names(), sorted);
    EXPECT_EQ(header->sizeHint().height(), ZEPHRA::managerRowHeight());
    EXPECT_EQ(view.verticalHeader()->defaultSectionSize(), ZEPHRA::managerRowHeight());
}

TEST_F(TableViewTest, DoubleClicksEnterFoldersAndProjectsAndReturnIsReported)
{
    ZephraEditorTableView view;
    show(view, m_model);
    QSignalSpy entered(&view, &ZephraEditorTableView::doubleClickedItem);
    QSignalSpy pressedEnter(&view, &ZephraEditorTableView::pressEnter);

    for (int row : { 0, 1 }) {
        doubleClick(view, rowCentre(view, row));
        ASSERT_EQ(entered.count(), 1) << row;
        // takeFirst also empties the spy, so the count of 1 holds for each pass by itself. Row 0
        // is the folder, row 1 the .tz8f file.
        EXPECT_EQ(entered.takeFirst().at(0).toModelIndex().row(), row);
        EXPECT_TRUE(view.selectionModel()->selectedRows().isEmpty()) << row;
        EXPECT_FALSE(view.currentIndex().isValid()) << row;
    }
    // A preset opens the cell's editor instead.
    doubleClick(view, rowCentre(view, 2));
    EXPECT_EQ(entered.count(), 0);
    QWidget* editor = view.indexWidget(m_model.index(2, 1));
    ASSERT_NE(editor, nullptr);
    // While the cell editor is open, Return sent to the view must not be reported as pressEnter.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(pressedEnter.count(), 0);
    // Escape closes the editor, so the next key press meets a view that is no longer editing.
    QTest::keyClick(editor, Qt::Key_Escape);

    view.setCurrentIndex(m_model.index(1, 1));
    QTest::keyClick(&view, Qt::Key_Enter);
    ASSERT_EQ(pressedEnter.count(), 1);
    EXPECT_EQ(pressedEnter.at(0).at(0).toModelIndex(), m_model.index(1, 1));
    // Sent as a hand-made event so that its flag can be read afterwards. A key event starts out
    // accepted, so false means the view ignored it, and the current cell does not move as it would
    // in a plain item view.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &tab);
    EXPECT_FALSE(tab.isAccepted());
    EXPECT_EQ(view.currentIndex(), m_model.index(1, 1));
}

TEST_F(TableViewTest, DragDataComesFromTheSelectionOnly)
{
    ZephraEditorTableView view;
    show(view, m_model);
    view.clearSelection();
    EXPECT_EQ(view.selectionDragData(), nullptr);
    view.selectRow(2);
    // The caller owns the returned data, hence the unique_ptr.
    const std::unique_ptr<QMimeData> data(view.selectionDragData());
    ASSERT_NE(data, nullptr);
    const auto* drag = qobject_cast<const ZephraEditorFileManagerMimeData*>(data.get());
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(drag->entries().size(), 1);
    EXPECT_EQ(drag->entries()[0].sourcePath, m_folder.filePath("song.tz8p"));
    EXPECT_FALSE(ZephraEditorTableView::dragIcon(data.get()).isNull());

    ZephraEditorFileManagerMimeData emptySlots;
    // An entry with neither path nor name, as for an empty slot, yields no icon even though the
    // list itself is not empty.
    emptySlots.setItems(ZephraEditorFileManagerMimeData::kSceneItems, { { "", "", false } });
    EXPECT_TRUE(ZephraEditorTableView::dragIcon(&emptySlots).isNull());
}

TEST_F(TableViewTest, SplitterHandleDrawsThreeGreyLines)
{
    ZEPHRA::ZephraEditorSplitter splitter;
    splitter.setHandleWidth(12);
    // The splitter takes ownership of both widgets.
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(200, 100);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter, 30000));
    // Handle 0 belongs to the first widget and stays hidden; handle 1 is the one between the two
    // widgets.
    QSplitterHandle* handle = splitter.handle(1);
    ASSERT_NE(qobject_cast<ZEPHRA::ZephraEditorSplitterHandle*>(handle), nullptr);
    const QImage image = handle->grab().toImage();
    // With a handle 12 wide, x is 6 and the lines are expected at 2, 6 and 10. The pixel at 8 lies
    // in a gap, and the one 12 below the centre is past the end of the lines.
    const int x = handle->width() / 2;
    const int y = handle->height() / 2;
    for (int offset : { -4, 0, 4 })
        EXPECT_EQ(image.pixelColor(x + offset, y), QColor("#AAAAAA")) << offset;
    EXPECT_NE(image.pixelColor(x + 2, y), QColor("#AAAAAA"));
    EXPECT_NE(image.pixelColor(x, y + 12), QColor("#AAAAAA"));
}

} // namespace
