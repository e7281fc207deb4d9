/*
 * Turns mouse, key and drag events of a file table into selection changes, signals and calls on
 * the model. The row under the pointer is resolved to a path kept in column 0, and the disk is
 * asked whether that path is a folder; this decides what a double-click does, which row gets a
 * band and which drop action is shown. A drag sets m_dragging and m_dropRect, which paintEvent
 * reads, so leave and drop must reset the flag. The mixer variant replaces the mouse handling and
 * the two virtual row decisions. The header reads the table's selection to paint its check box.
 */
#include "editor/LibSceneManager/ZephraEditorTableView.h"

#include "editor/LibSceneManager/ManagerFontMetrics.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace ZEPHRA {

namespace {
    // The models have to answer this role in column 0 with the row's path; without it rowPath
    // gives an empty string and no row counts as a folder.
    constexpr int kEntryPathRole = Qt::UserRole + 1;
    // 80 of 255 is roughly a third opaque, so the row's text stays readable under the band.
    constexpr int kHighlightAlpha = 80;

    // Long changes of the selection or the order: a wait cursor, no repaints in between.
    template <typename Change>
    void underWaitCursor(QWidget* view, Change change)
    {
        // Override cursors stack in Qt, so this call and the restore below must stay paired.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        view->setUpdatesEnabled(false);
        change();
        view->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }

    // Works from whichever cell was hit, because it goes to column 0 of the same row. An invalid
    // index gives an empty path.
    QString rowPath(const QModelIndex& index)
    {
        return index.isValid() ? index.sibling(index.row(), 0).data(kEntryPathRole).toString() : QString();
    }
} // namespace

int managerRowHeight()
{
    const QFontMetrics& metrics = managerFontMetrics();
    // The padding grows with the font: if "Ws" is 20 pixels wide and the font 15 high, a row is 35
    // high.
    return metrics.horizontalAdvance(QStringLiteral("Ws")) + metrics.height();
}

ZephraEditorTableView::ZephraEditorTableView(QWidget* parent)
    : QTableView(parent)
{
    // The table must be the header's parent: paintSection finds the selection state through
    // parentWidget().
    auto* header = new ZephraEditorTableHeaderView(Qt::Horizontal, this);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setAutoScroll(true);
    setHorizontalHeader(header);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &ZephraEditorTableView::onSortIndicatorChanged);
    connect(header, &QHeaderView::sectionClicked, this, &ZephraEditorTableView::onSectionClicked);

    setContextMenuPolicy(Qt::CustomContextMenu);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The handlers below do not consult this default: startDrag names its own, and the drop
    // handlers derive the action from the keys and the row.
    setDefaultDropAction(static_cast<Qt::DropAction>(0xff));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDropIndicatorShown(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(managerRowHeight());
    setAutoFillBackground(false);
    setSortingEnabled(true);
    setAutoScroll(true);
    setStyleSheet(QStringLiteral("QTableView::item:selected:active{\nselection-background-color: rgb(9, 80, 208);"
                                 "selection-color: rgb(255, 255, 255);}\nQTableView::item:selected:!active{ "
                                 "selection-background-color: rgb(240, 240, 240);selection-color: rgb(0, 0, 0);}"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_TouchPadAcceptSingleTouchEvents);
}

bool ZephraEditorTableView::allRowsSelected() const
{
    if (model() == nullptr || selectionModel() == nullptr)
        return false;
    // selectedRows() lists rows selected across their columns. Three of three gives true; an empty
    // table gives 0 and so false, which keeps its header box unchecked.
    const int selected = selectionModel()->selectedRows().size();
    return selected > 0 && selected == model()->rowCount(rootIndex());
}

QMimeData* ZephraEditorTableView::selectionDragData() const
{
    if (model() == nullptr || selectionModel() == nullptr)
        return nullptr;
    QModelIndexList indexes = selectionModel()->selectedIndexes();
    if (indexes.isEmpty())
        return nullptr;
    // Qt promises no order for selectedIndexes(). Cells (1,0), (0,1), (0,0) become (0,0), (0,1),
    // (1,0), so the model meets the rows from top to bottom.
    std::sort(indexes.begin(), indexes.end(), [](const QModelIndex& left, const QModelIndex& right) {
        return left.row() != right.row() ? left.row() < right.row() : left.column() < right.column();
    });
    // The caller owns the returned object; startDrag passes it on to QDrag.
    return model()->mimeData(indexes);
}

Qt::DropAction ZephraEditorTableView::keyboardAction(Qt::KeyboardModifiers modifiers)
{
    // Other modifiers are masked out first, so Shift+Alt still moves, while Shift+Ctrl equals
    // neither single key and falls through to no choice.
    const Qt::KeyboardModifiers keys = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    if (keys == Qt::ShiftModifier)
        return Qt::MoveAction;
    if (keys == Qt::ControlModifier)
        return Qt::CopyAction;
    return Qt::LinkAction;
}

QIcon ZephraEditorTableView::dragIcon(const QMimeData* data)
{
    const auto* drag = qobject_cast<const ZephraEditorFileManagerMimeData*>(data);
    if (drag == nullptr)
        return QIcon();
    const QList<ZephraEditorFileManagerMimeData::Entry>& entries = drag->entries();
    // Searches from the end: for the paths "a", "b" and an empty one, the icon is that of "b".
    const auto last = std::find_if(entries.crbegin(), entries.crend(),
        [](const ZephraEditorFileManagerMimeData::Entry& entry) { return !entry.sourcePath.isEmpty(); });
    return last == entries.crend() ? QIcon() : QFileIconProvider().icon(QFileInfo(last->sourcePath));
}

void ZephraEditorTableView::onSectionClicked(int logicalIndex)
{
    if (logicalIndex != m_checkColumn)
        return;
    underWaitCursor(this, [this] {
        // A partial selection is completed first: with 2 of 5 rows selected, one click selects all
        // 5 and the next clears them.
        if (allRowsSelected())
            clearSelection();
        else
            selectAll();
    });
}

void ZephraEditorTableView::onSortIndicatorChanged(int logicalIndex, Qt::SortOrder order)
{
    // This slot leaves the check column alone; a click there is answered by onSectionClicked.
    if (logicalIndex == m_checkColumn)
        return;
    underWaitCursor(this, [this, logicalIndex, order] { sortByColumn(logicalIndex, order); });
}

void ZephraEditorTableView::mousePressEvent(QMouseEvent* event)
{
    // A double-click arrives as press, release, double-click, release. The press clears the flag,
    // the double-click may set it, and the last release uses it up.
    m_doubleClicked = false;
    QTableView::mousePressEvent(event);
}

void ZephraEditorTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_doubleClicked) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    // A folder was entered: the new listing starts without a selection.
    m_doubleClicked = false;
    clearSelection();
    // clearSelection() leaves the current index in place, so it is reset separately; NoUpdate
    // keeps this from touching the selection.
    if (selectionModel() != nullptr)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void ZephraEditorTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const QFileInfo info(rowPath(index));
    // The suffix is what follows the last dot, in any case: "song.TZ8F" matches, "song.tz8f.bak"
    // does not. An empty spot has an empty path, which does not exist, and goes to the base class.
    if (info.exists() && (info.isDir() || (info.isFile() && info.suffix().toLower() == QLatin1String("tz8f")))) {
        // The base handler is skipped here, so the DoubleClicked edit trigger does not open an
        // editor on a row that is being entered.
        m_doubleClicked = true;
        emit doubleClickedItem(index);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void ZephraEditorTableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // An ignored key event travels on to the parent widget instead of moving between cells.
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While a cell is being edited the key is swallowed without a signal. Otherwise the index
        // sent may be invalid, when there is no current cell, so receivers have to check it.
        if (state() != QAbstractItemView::EditingState)
            emit pressEnter(currentIndex());
        return;
    default:
        QAbstractItemView::keyPressEvent(event);
    }
}

void ZephraEditorTableView::paintEvent(QPaintEvent* event)
{
    // The rows are painted first so that the translucent band lies on top of them. An empty
    // m_dropRect paints nothing.
    QTableView::paintEvent(event);
    if (!m_dragging || !m_highlightFolders)
        return;
    QColor colour = palette().brush(QPalette::Active, QPalette::Highlight).color();
    colour.setAlpha(kHighlightAlpha);
    QPainter painter(viewport());
    painter.fillRect(m_dropRect, colour);
}

void ZephraEditorTableView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends move events only after the enter is accepted, so this accepts without asking the
    // model; dragMoveEvent decides for each position.
    event->acceptProposedAction();
    m_dragging = true;
    if (m_highlightFolders)
        m_dropRect = QRect();
}

void ZephraEditorTableView::dragMoveEvent(QDragMoveEvent* event)
{
    // The old band is invalidated before m_dropRect changes, and the new one after, or a stale
    // band would stay on screen.
    if (m_highlightFolders)
        viewport()->update(m_dropRect);
    const QMimeData* data = event->mimeData();
    if (data != nullptr) {
        const Qt::DropAction action = keyboardAction(event->keyboardModifiers());
        const QModelIndex index = indexAt(event->pos());
        if (m_highlightFolders) {
            const QRect cell = visualRect(index);
            // The band spans the viewport whichever column is hit: a cell at top 60 and 30 high in
            // a viewport 400 wide gives (0, 60, 400, 30).
            m_dropRect = highlightsRow(index) ? QRect(0, cell.top(), viewport()->width(), cell.height()) : QRect();
            viewport()->update(m_dropRect);
        }
        // The table is flat: the row tells where; a parent would turn the drop into one below it.
        if (model() != nullptr && model()->canDropMimeData(data, action, index.row(), index.column(), QModelIndex())) {
            // The model is asked with the raw action, Qt::LinkAction included; just the action
            // shown to the user is replaced by the row's default.
            event->setDropAction(action == Qt::LinkAction ? noChoiceAction(index) : action);
            event->accept();
        } else {
            event->ignore();
        }
    }
    // The base dragMoveEvent, which would start scrolling near the edges, is not called, so it is
    // started here.
    startAutoScroll();
}

void ZephraEditorTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QAbstractItemView::dragLeaveEvent(event);
    // The flag goes down before the repaint, so that paintEvent leaves the band out and thereby
    // erases it.
    m_dragging = false;
    if (m_highlightFolders)
        viewport()->update(m_dropRect);
    startAutoScroll();
}

void ZephraEditorTableView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data != nullptr) {
        const Qt::DropAction action = keyboardAction(event->keyboardModifiers());
        const QModelIndex index = indexAt(event->pos());
        // Keys and position are evaluated again with the same test as in dragMoveEvent. Below the
        // last row the index is invalid and the model gets row and column -1. It also receives
        // Qt::LinkAction unchanged and has to settle what no choice means.
        if (model() != nullptr && model()->canDropMimeData(data, action, index.row(), index.column(), QModelIndex())) {
            // Focus moves here only if the model reports success, yet the event is accepted either
            // way, since the drop was allowed.
            if (model()->dropMimeData(data, action, index.row(), index.column(), QModelIndex()))
                setFocus();
            event->accept();
        } else {
            event->ignore();
        }
    }
    // A drop is not followed by a leave event, so the drag state has to end here on every path.
    m_dragging = false;
    if (m_highlightFolders)
        viewport()->update(m_dropRect);
}

void ZephraEditorTableView::startDrag(Qt::DropActions)
{
    QMimeData* data = selectionDragData();
    if (data == nullptr)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(dragIcon(data).pixmap(32, 32));
    drag->setHotSpot(QPoint(8, 8));
    // Blocks until the drag ends. The resulting action is discarded: unlike Qt's own startDrag,
    // this does not remove rows after a move.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool ZephraEditorTableView::highlightsRow(const QModelIndex& index) const
{
    return isFolderRow(index);
}

Qt::DropAction ZephraEditorTableView::noChoiceAction(const QModelIndex& index) const
{
    return isFolderRow(index) ? Qt::MoveAction : Qt::CopyAction;
}

bool ZephraEditorTableView::isFolderRow(const QModelIndex& index)
{
    const QString path = rowPath(index);
    // The disk is asked on each call, so a row whose folder has since gone no longer counts as
    // one.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

ZephraEditorTableViewMixer::ZephraEditorTableViewMixer(QWidget* parent)
    : ZephraEditorTableView(parent)
{
    setAutoFillBackground(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
}

void ZephraEditorTableViewMixer::mousePressEvent(QMouseEvent* event)
{
    // Bypasses the parent table's handlers here and in the next two, so its double-click flag
    // plays no part and a folder row emits no doubleClickedItem.
    QAbstractItemView::mousePressEvent(event);
}

void ZephraEditorTableViewMixer::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseReleaseEvent(event);
}

void ZephraEditorTableViewMixer::mouseDoubleClickEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseDoubleClickEvent(event);
}

bool ZephraEditorTableViewMixer::highlightsRow(const QModelIndex& index) const
{
    return index.isValid();
}

Qt::DropAction ZephraEditorTableViewMixer::noChoiceAction(const QModelIndex&) const
{
    return Qt::CopyAction;
}

QSize ZephraEditorTableHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Only the height is replaced, so the header lines up with rows of the same height; the width
    // stays Qt's.
    size.setHeight(managerRowHeight());
    return size;
}

void ZephraEditorTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Logical index 0 stays with its section when the user drags it elsewhere, so the box moves
    // along with the column.
    if (logicalIndex == 0) {
        const auto* view = qobject_cast<const ZephraEditorTableView*>(parentWidget());
        QStyleOptionButton option;
        QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        // The style is asked for the indicator's size; its position is then replaced by the
        // section's centre.
        box.moveCenter(rect.center());
        option.rect = box;
        // A partial selection shows as unchecked, in line with a click on it selecting everything.
        option.state = QStyle::State_Enabled
            | (view != nullptr && view->allRowsSelected() ? QStyle::State_On : QStyle::State_Off);
        style()->drawControl(QStyle::CE_CheckBox, &option, painter, this);
        return;
    }
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (model() == nullptr)
        return;
    const QVariant decoration = model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole);
    // A value can be convertible and still yield a null picture, hence the second check below.
    if (!decoration.canConvert<QPixmap>())
        return;
    QPixmap picture = decoration.value<QPixmap>();
    if (picture.isNull())
        return;
    // Pictures are shrunk but not enlarged: 64 by 32 in a 40 by 40 section becomes 40 by 20.
    if (picture.width() > rect.width() || picture.height() > rect.height())
        picture = picture.scaled(rect.size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    QRect target(QPoint(), picture.size());
    target.moveCenter(rect.center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawPixmap(target, picture);
    painter->restore();
}

ZephraEditorSplitter::ZephraEditorSplitter(QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
{
}

QSplitterHandle* ZephraEditorSplitter::createHandle()
{
    // QSplitter calls this when it needs a handle and owns the result as its child.
    return new ZephraEditorSplitterHandle(orientation(), this);
}

void ZephraEditorSplitterHandle::paintEvent(QPaintEvent*)
{
    if (orientation() != Qt::Horizontal)
        return;
    const int x = width() / 2;
    const int y = height() / 2;
    QPainter painter(this);
    painter.setPen(QPen(QBrush(QColor(QStringLiteral("#AAAAAA"))), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // A handle 12 wide and 100 high gets three vertical lines at x = 2, 6 and 10, from y = 41 to
    // 59.
    for (int offset : { -4, 0, 4 })
        painter.drawLine(x + offset, y - 9, x + offset, y + 9);
}

} // namespace ZEPHRA
