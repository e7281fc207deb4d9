/*
 * Lays a frozen table over the left edge of a scrolling main table and keeps the two in step. A
 * derived page hands over the model and both tables with setParts and then runs layoutTables,
 * which joins the selections, ties the scroll bars together and connects the signals. After a cell
 * action, finishedActionCell comes back here, so that the cell is scrolled into view and the focus
 * goes to the table that shows its column. Copy, paste and the default selection go to the main
 * table alone, because the selection is shared.
 */
#include "editor/ChNames/ZephraEditorChNamesPage.h"

#include "editor/ChNames/ZephraEditorChNamesModel.h"
#include "editor/ChNames/ZephraEditorChNamesStLinkIcon.h"
#include "editor/ChNames/ZephraEditorChNamesTableView.h"

#include <QHeaderView>
#include <QScrollBar>

namespace ZEPHRA {

namespace {
    const char* const kFrozenStyleSheet = "QTableView { border : 0px solid black; gridline-color: gray; "
                                          "selection-color: #3b99fc; selection-background-color: lightgray; "
                                          "font-size:12pt}";
    // Columns 0 to 2 are frozen; column 3 is the first that can be reached in the main table
    // alone.
    constexpr int kFrozenColumns = 3;
    constexpr int kFrozenBottom = 17; // room for the main table's horizontal scroll bar
}

ZephraEditorChNamesPage::ZephraEditorChNamesPage(QWidget* parent)
    : QWidget(parent)
{
}

void ZephraEditorChNamesPage::setParts(
    ZephraEditorChNamesModel* model, ZephraEditorChNamesTableView* mainTable, ZephraEditorChNamesTableView* frozenTable)
{
    m_model = model;
    m_mainTable = mainTable;
    m_frozenTable = frozenTable;
}

// Runs once, after setParts: a second run would take the shared selection model for the frozen
// table's own and delete it, and would double the connections.
int32_t ZephraEditorChNamesPage::layoutTables()
{
    if (m_model == nullptr || m_mainTable == nullptr || m_frozenTable == nullptr)
        return kFailed;
    m_mainTable->setGeometry(rect());
    const int frame = m_mainTable->frameWidth();
    // Moved in by the frame width, so that the main table's border stays visible around the frozen
    // one.
    m_frozenTable->setGeometry(frame, frame, columnsWidth(0, kFrozenColumns - 1), height() - kFrozenBottom);
    QItemSelectionModel* own = m_frozenTable->selectionModel();
    // Qt accepts a selection model only for a view on the same model, so both tables must show the
    // same one. The view does not delete the model it gives up, hence the delete, which must wait
    // until the replacement is set.
    m_frozenTable->setSelectionModel(m_mainTable->selectionModel());
    delete own;
    for (int column = kFrozenColumns; column < m_model->columnCount(); ++column)
        m_frozenTable->setColumnHidden(column, true);
    m_frozenTable->setStyleSheet(QString::fromLatin1(kFrozenStyleSheet));
    m_frozenTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frozen table shows the link marks over its channel column.
    for (ZephraEditorChNamesStLinkIcon* icon : m_mainTable->stLinkIcons())
        icon->hide();
    m_mainTable->show();
    m_frozenTable->show();
    // Stacking works between siblings, so both tables must be children of the same widget.
    m_mainTable->stackUnder(m_frozenTable);

    connect(m_frozenTable, &ZephraEditorChNamesTableView::finishedActionCell, this,
        &ZephraEditorChNamesPage::scrollTableView);
    connect(m_mainTable, &ZephraEditorChNamesTableView::finishedActionCell, this,
        &ZephraEditorChNamesPage::scrollTableView);
    for (const auto& pair : { std::make_pair(m_mainTable->verticalScrollBar(), m_frozenTable->verticalScrollBar()),
             std::make_pair(m_mainTable->horizontalScrollBar(), m_frozenTable->horizontalScrollBar()) }) {
        // Tied in both directions, so either table can lead. This does not loop, because a scroll
        // bar emits valueChanged only when its value really changes.
        connect(pair.first, &QScrollBar::valueChanged, pair.second, &QScrollBar::setValue);
        connect(pair.second, &QScrollBar::valueChanged, pair.first, &QScrollBar::setValue);
    }
    connect(m_frozenTable, &ZephraEditorChNamesTableView::cursorWillMoveToHiddenIndex, this,
        &ZephraEditorChNamesPage::moveCursorToHiddenIndex);
    // Connected after scrollTableView, and Qt calls slots in the order of connection: the cell is
    // scrolled into view first, then the focus may move.
    connect(m_mainTable, &ZephraEditorChNamesTableView::finishedActionCell, this,
        &ZephraEditorChNamesPage::changeCurrentTable);
    connect(m_mainTable, &ZephraEditorChNamesTableView::dataWillBeChanged, this,
        &ZephraEditorChNamesPage::dataWillBeChanged);
    for (ZephraEditorChNamesTableView* table : { m_mainTable, m_frozenTable })
        connect(table, &ZephraEditorChNamesTableView::toolBarActionStateChanged, this,
            &ZephraEditorChNamesPage::toolBarActionStateChanged);
    return 0;
}

// An empty range such as columnsWidth(0, -1), asked for by a move to column 0, gives 0. The widths
// come from the model's size hints, not from the current header sections.
int ZephraEditorChNamesPage::columnsWidth(int first, int last) const
{
    if (first > last || m_model == nullptr || m_mainTable == nullptr)
        return 0;
    int width = 0;
    for (int column = first; column <= last; ++column)
        width += ZephraEditorChNamesModel::columnSizeHint(ZephraEditorChNamesModel::columnType(column)).width()
            + m_mainTable->lineWidth();
    return width;
}

int32_t ZephraEditorChNamesPage::fitToContents()
{
    if (m_mainTable == nullptr || m_frozenTable == nullptr)
        return kFailed;
    for (ZephraEditorChNamesTableView* table : { m_frozenTable, m_mainTable }) {
        table->resizeRowsToContents();
        table->resizeColumnsToContents();
    }
    for (ZephraEditorChNamesTableView* table : { m_mainTable, m_frozenTable })
        table->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    // Titles and link marks are placed from section and row positions, so they have to follow the
    // resizing above.
    updateTitleHeaderPosition();
    for (ZephraEditorChNamesTableView* table : { m_frozenTable, m_mainTable })
        table->placeStLinkIcons();
    return 0;
}

void ZephraEditorChNamesPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTableGeometry();
}

void ZephraEditorChNamesPage::updateTableGeometry()
{
    if (m_mainTable == nullptr || m_frozenTable == nullptr)
        return;
    m_mainTable->resize(width(), height());
    // Measured from the laid-out main table and kept once it is above 0; until then each resize
    // tries again. With a height of 500, a header of 30 and a viewport of 450, the space is 20,
    // and the frozen table becomes 20 shorter than the page.
    if (m_bottomSpace <= 0) {
        const int viewportHeight = m_mainTable->viewport()->height();
        if (viewportHeight > 0 && viewportHeight < m_mainTable->height())
            m_bottomSpace
                = qMax(0, m_mainTable->height() - m_mainTable->horizontalHeader()->height() - viewportHeight);
    }
    m_frozenTable->resize(columnsWidth(0, kFrozenColumns - 1), height() - m_bottomSpace);
    // Compares the y position of the last row in both tables. Column 2 is the last one the frozen
    // table shows, and column 4 is one the main table shows beside it.
    const int lastRow = m_frozenTable->model()->rowCount() - 1;
    const QModelIndex frozenLast = m_frozenTable->model()->index(lastRow, 2);
    const QModelIndex mainLast = m_mainTable->model()->index(lastRow, 4);
    QScrollBar* vertical = m_mainTable->verticalScrollBar();
    // Bring the rows of both tables into line again.
    if (m_frozenTable->visualRect(frozenLast).y() != m_mainTable->visualRect(mainLast).y()
        && vertical->value() == vertical->maximum()) {
        // Going to the top first makes both tables really move, so that each works out its bottom
        // position anew.
        m_frozenTable->scrollToTop();
        m_mainTable->scrollToTop();
        m_frozenTable->scrollToBottom();
        m_mainTable->scrollToBottom();
    }
}

void ZephraEditorChNamesPage::scrollTableView()
{
    // The slot serves both tables and depends on sender(), so it has to be reached through a
    // signal; a direct call does nothing.
    if (sender() == m_mainTable) {
        const QModelIndex current = m_mainTable->currentIndex();
        const QPoint corner = m_mainTable->visualRect(current).topLeft();
        const QModelIndex covering = m_frozenTable->indexAt(corner);
        // The main table counts this cell as visible although the frozen table covers its corner,
        // so scrollTo would not help here.
        if (covering.isValid() && covering.column() < kFrozenColumns && current.column() >= kFrozenColumns) {
            QScrollBar* horizontal = m_mainTable->horizontalScrollBar();
            // Moves the cell's left edge to the right edge of the frozen columns. With frozen
            // columns 200 wide and the corner at x 150, the value changes by 150 - 200 = -50, and
            // the cell moves 50 pixels to the right.
            horizontal->setValue(horizontal->value() + corner.x()
                - (m_mainTable->columnWidth(0) + m_mainTable->columnWidth(2) + m_mainTable->columnWidth(1)));
        } else {
            m_mainTable->scrollTo(current, QAbstractItemView::EnsureVisible);
        }
    } else if (sender() == m_frozenTable) {
        m_frozenTable->scrollTo(m_frozenTable->currentIndex(), QAbstractItemView::EnsureVisible);
    }
}

void ZephraEditorChNamesPage::changeCurrentTable()
{
    if (sender() != m_mainTable)
        return;
    // A frozen column became current in the main table, so the keys that follow should be handled
    // by the frozen table.
    if (m_mainTable->currentIndex().column() < kFrozenColumns)
        m_frozenTable->setFocus(Qt::OtherFocusReason);
}

void ZephraEditorChNamesPage::moveCursorToHiddenIndex(const QModelIndex& index)
{
    if (!index.isValid() || sender() != m_frozenTable)
        return;
    m_mainTable->setFocus(Qt::OtherFocusReason);
    const int x = columnsWidth(0, index.column() - 1);
    if (x < 1)
        return;
    // Takes the main table's column that lies just right of the frozen ones at its present scroll
    // position, in the row of the given index. If no column lies there the target is invalid and
    // applyCellAction refuses it.
    const QModelIndex target = m_model->index(index.row(), m_mainTable->indexAt(QPoint(x, 0)).column());
    // Mode 3 with shape 4 starts a new selection of this one cell, without editing or toggling.
    m_mainTable->applyCellAction(target, ZephraEditorChNamesTableView::CellActionRequest { 3, 4, 0, 0 });
}

int32_t ZephraEditorChNamesPage::setActions(const ChNamesActionBlock& actions)
{
    if (m_mainTable == nullptr || m_frozenTable == nullptr)
        return kFailed;
    // Both tables get the actions even if the first call fails; the main table's error is the one
    // reported first.
    const int32_t main = m_mainTable->setActions(actions);
    const int32_t frozen = m_frozenTable->setActions(actions);
    return main != 0 ? main : frozen;
}

int32_t ZephraEditorChNamesPage::setDefault()
{
    return m_mainTable != nullptr ? m_mainTable->setDefaultSelection() : kFailed;
}

int32_t ZephraEditorChNamesPage::copy()
{
    return m_mainTable != nullptr ? m_mainTable->copySelection() : kFailed;
}

int32_t ZephraEditorChNamesPage::paste()
{
    return m_mainTable != nullptr ? m_mainTable->pasteSelection() : kFailed;
}

int32_t ZephraEditorChNamesPage::selectChannel()
{
    return m_mainTable != nullptr ? m_mainTable->selectChannel() : kFailed;
}

int32_t ZephraEditorChNamesPage::toolBarState(ChNames::ToolBarActionState& state)
{
    if (m_mainTable != nullptr)
        m_mainTable->computeToolBarState(state);
    return 0;
}

void ZephraEditorChNamesPage::updateParams()
{
    if (m_mainTable != nullptr)
        m_mainTable->updateParams();
}

void ZephraEditorChNamesPage::updateTitleHeaderPosition()
{
    if (m_mainTable == nullptr || m_frozenTable == nullptr)
        return;
    m_frozenTable->updateTitleLabelPositions();
    m_mainTable->updateTitleLabelPositions();
}

void ZephraEditorChNamesPage::updateStIconPosition()
{
    if (m_mainTable == nullptr || m_frozenTable == nullptr)
        return;
    m_mainTable->placeStLinkIcons();
    m_frozenTable->placeStLinkIcons();
}

} // namespace ZEPHRA
