// The manager page's rows: reloads that keep the selection, the check marks and the selection kept
// in step, and the files of a drop selected.
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage_p.h"

#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QItemSelectionModel>

#include <algorithm>

namespace ZEPHRA {

using namespace FileManagerPageDetail;

namespace {

    // selectedRows promises no order. Sorted, the first row is the topmost, and paths built from
    // the list follow the pane from top to bottom.
    QList<int> sortedRows(const QModelIndexList& indexes)
    {
        QList<int> rows;
        for (const QModelIndex& index : indexes)
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Covers all columns, since selectedRows and isRowSelected count a row just when it is
    // selected across its whole width.
    void selectWholeRow(QItemSelectionModel& selection, int row, QItemSelectionModel::SelectionFlags flags)
    {
        const QAbstractItemModel* model = selection.model();
        selection.select(QItemSelection(model->index(row, 0), model->index(row, model->columnCount() - 1)), flags);
    }

    // The row becomes the current one (selection unchanged) and is scrolled into view.
    void makeCurrent(QAbstractItemView& view, int row, int column)
    {
        const QModelIndex index = view.model()->index(row, column);
        view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        view.scrollTo(index);
    }

} // namespace

// Reloads the model and brings the selection back by path, as row numbers may shift. When none of
// the selected entries is left, a neighbouring row is selected, so the pane keeps its place after
// a delete or a move.
int32_t ZephraEditorFileManagerAbstractPage::refreshPCView()
{
    QItemSelectionModel* selection = m_pcView != nullptr ? m_pcView->selectionModel() : nullptr;
    if (m_pcProxy == nullptr || selection == nullptr)
        return kFailed;
    QStringList paths;
    // Starts past the last row, so the first selected row lowers it.
    int smallestRow = m_pcProxy->rowCount();
    for (const QModelIndex& index : selection->selectedRows(kMarkColumn)) {
        paths.append(rowPath(*m_pcProxy, index.row()));
        smallestRow = std::min(smallestRow, index.row());
    }
    // The reload makes this index stale. Afterwards its row and column serve as plain numbers and
    // its data is not read.
    const QModelIndex current = m_pcView->currentIndex();

    m_pcProxy->reload();
    m_pcView->reset();
    selectPCItems(paths);

    const int rowCount = m_pcProxy->rowCount();
    // With rows 3 and 4 of 5 deleted, smallestRow is 3 and 3 rows remain, so min(3, 2) selects row
    // 2, now the last. In an emptied folder the row becomes -1 and nothing is selected.
    if (!paths.isEmpty() && selection->selectedRows(kMarkColumn).isEmpty()) {
        // What was selected is gone: its first row, or the row before when that is past the end.
        const int row = std::min(smallestRow, rowCount - 1);
        if (row >= 0)
            selectPCItems({ rowPath(*m_pcProxy, row) });
    } else if (current.isValid() && rowCount > 0) {
        // selectPCItems has made the topmost selected row current; this returns to the earlier
        // position, cut back to the last row if the list is shorter now.
        makeCurrent(*m_pcView, std::min(current.row(), rowCount - 1), current.column());
    }
    updateMenus();
    return 0;
}

// Replaces the selection with the rows of these paths. Paths without a row in the pane are passed
// over and the result is still 0; an empty list clears the selection.
int32_t ZephraEditorFileManagerAbstractPage::selectPCItems(const QStringList& paths)
{
    if (m_pcProxy == nullptr || m_pcView == nullptr || m_pcView->selectionModel() == nullptr)
        return kFailed;
    {
        // The action states are decided once, for the selection as it ends.
        const MenuUpdatePause pause(*this);
        m_pcView->setUpdatesEnabled(false);
        markPCRows(paths);
        m_pcView->setUpdatesEnabled(true);
    }
    updateMenus();
    return 0;
}

void ZephraEditorFileManagerAbstractPage::markPCRows(const QStringList& paths)
{
    QItemSelectionModel& selection = *m_pcView->selectionModel();
    // Starts from an empty selection, then goes through every row, so marks on rows that are not
    // wanted are removed too.
    selection.clearSelection();
    for (int row = 0; row < m_pcProxy->rowCount(); ++row) {
        // Compared as plain text: a path has to be spelled just as rowPath gives it.
        const bool wanted = paths.contains(rowPath(*m_pcProxy, row));
        // The mark selects the row (onCheckEvent); a mark set already gives no notice.
        m_pcProxy->setData(m_pcProxy->index(row, kMarkColumn), wanted, Qt::CheckStateRole);
        // Covers a wanted row whose mark was set before: no notice came for it, so it is selected
        // here directly.
        if (wanted && !selection.isRowSelected(row, QModelIndex()))
            selectWholeRow(selection, row, QItemSelectionModel::Select);
    }
    // The topmost selected row becomes the current one, whatever the order of the paths. With none
    // selected there is no current row either.
    const QList<int> rows = sortedRows(selection.selectedRows(kMarkColumn));
    if (rows.isEmpty())
        selection.clearCurrentIndex();
    else
        makeCurrent(*m_pcView, rows.first(), kMarkColumn);
}

void ZephraEditorFileManagerAbstractPage::onSelectionChanged(const QItemSelection&, const QItemSelection&) { }

void ZephraEditorFileManagerAbstractPage::onSelectionChangedMixer(const QItemSelection&, const QItemSelection&) { }

void ZephraEditorFileManagerAbstractPage::onDropPCFile(QStringList droppedFileList)
{
    const WaitCursor wait;
    {
        const MenuUpdatePause pause(*this);
        // The dropped files have no rows until the pane has been reloaded, so the selection has to
        // follow the refresh.
        refreshPCView();
        selectPCItems(droppedFileList);
    }
    updateMenus();
}

void ZephraEditorFileManagerAbstractPage::onCheckEvent(const QModelIndex& index)
{
    selectMarkedRow(m_pcView, index);
}

void ZephraEditorFileManagerAbstractPage::onCheckEventMixer(const QModelIndex&) { }

void ZephraEditorFileManagerAbstractPage::onDataChangedFileModel()
{
    reloadPane(m_pcView, &ZephraEditorFileManagerAbstractPage::refreshPCView);
}

void ZephraEditorFileManagerAbstractPage::onDataChangedMixerModel()
{
    reloadPane(m_mixerView, &ZephraEditorFileManagerAbstractPage::refreshMixerView);
}

// Takes the reload as a member function, so both panes share the pause and the painting stop. The
// view passed has to be the one the function refreshes, or the wrong pane stops painting. The
// refresh result is not used: painting resumes either way.
void ZephraEditorFileManagerAbstractPage::reloadPane(QAbstractItemView* view, int32_t (ZephraEditorFileManagerAbstractPage::*refresh)())
{
    if (view == nullptr)
        return;
    {
        const MenuUpdatePause pause(*this);
        view->setUpdatesEnabled(false);
        (this->*refresh)();
        view->setUpdatesEnabled(true);
    }
    updateMenus();
}

void ZephraEditorFileManagerAbstractPage::onMenuSelectAll()
{
    if (m_pcView == nullptr || m_mixerView == nullptr)
        return;
    QAbstractItemView* view = m_pcView->hasFocus() ? m_pcView : (m_mixerView->hasFocus() ? m_mixerView : nullptr);
    if (view == nullptr)
        return;
    {
        const WaitCursor wait;
        // Selecting all rows sends a notice for many of them; the states are decided once, after
        // the block.
        const MenuUpdatePause pause(*this);
        view->selectAll();
    }
    updateMenus();
}

// Carries a change of the selection over to the check marks; selectMarkedRow does the opposite.
// Both act just where mark and selection differ, which ends the exchange: selecting row 2 sets its
// mark, the notice of that mark finds the row selected already, and nothing more is sent.
void ZephraEditorFileManagerAbstractPage::markSelectionChanges(
    QAbstractItemView* view, const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
    if (model == nullptr)
        return;
    bool changed = false;
    const auto setMarks = [model, &changed](const QItemSelection& range, bool marked) {
        // The range has an index for every column, so a row of four columns turns up four times;
        // the column test below lets one of them through.
        for (const QModelIndex& index : range.indexes()) {
            if (index.column() == kMarkColumn && index.data(Qt::CheckStateRole).toBool() != marked)
                changed = model->setData(index, marked, Qt::CheckStateRole) || changed;
        }
    };
    {
        // Each mark reports back (selectMarkedRow); the states are decided once at the end.
        const MenuUpdatePause pause(*this);
        setMarks(selected, true);
        setMarks(deselected, false);
    }
    // If no mark changed, the states are not decided here.
    if (changed)
        updateMenus();
}

// Carries a check mark over to the selection of its row. The index may come from the view's own
// model or from the model below its proxy, and is mapped in the second case.
void ZephraEditorFileManagerAbstractPage::selectMarkedRow(QAbstractItemView* view, const QModelIndex& sourceIndex)
{
    QItemSelectionModel* selection = view != nullptr ? view->selectionModel() : nullptr;
    if (selection == nullptr || !sourceIndex.isValid())
        return;
    QModelIndex index = sourceIndex;
    if (sourceIndex.model() != view->model()) {
        auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model());
        // A mark of a model the pane does not show (the other bank) selects nothing.
        if (proxy == nullptr || sourceIndex.model() != proxy->sourceModel())
            return;
        index = proxy->mapFromSource(sourceIndex);
    }
    // A row hidden by the find text has no index in the proxy, so its mark selects nothing while
    // it is hidden.
    if (index.isValid()) {
        const bool marked = sourceIndex.data(Qt::CheckStateRole).toBool();
        // Leaves a row alone that already agrees with its mark; selecting it again could send the
        // two looking for each other without need.
        if (marked != selection->isRowSelected(index.row(), QModelIndex()))
            selectWholeRow(*selection, index.row(), marked ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    }
    updateMenus();
}

// The paths of the selected rows from top to bottom, in the order copy and delete work through
// them. A missing view, model or selection gives an empty list, which callers treat as nothing
// selected.
QStringList ZephraEditorFileManagerAbstractPage::selectedPCPaths() const
{
    QStringList paths;
    if (m_pcView == nullptr || m_pcView->selectionModel() == nullptr || m_pcView->model() == nullptr)
        return paths;
    for (int row : sortedRows(m_pcView->selectionModel()->selectedRows(kMarkColumn)))
        paths.append(rowPath(*m_pcView->model(), row));
    return paths;
}

} // namespace ZEPHRA
