/*
 * Builds the widgets of a two-pane page and keeps its tables' columns, selection and current row
 * in order. createManagerPageViews has to run first, since managerPageWidgets copies the pointers
 * it returns into the set for the page base. The other functions work on a view they are given and
 * store nothing of their own. markManagerRows and restoreManagerCurrent go through the view's
 * model and selection model, so these must be set before.
 */
#include "editor/LibSceneManager/ManagerPageViews.h"

#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerDesign.h"
#include "editor/LibSceneManager/ZephraEditorSearchLineEdit.h"
#include "editor/LibSceneManager/ZephraEditorTableView.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

namespace ZEPHRA {

ManagerPageViews createManagerPageViews(const ZephraEditorManagerTabDesign& tab)
{
    ManagerPageViews views;
    // The tab becomes the parent of the new widgets and deletes them; the returned struct merely
    // carries pointers.
    views.pcFindBox = new ZephraEditorSearchLineEdit(tab.tab);
    views.pcFindBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    tab.gridLayoutPC->addWidget(views.pcFindBox, 0, 5, Qt::AlignRight | Qt::AlignVCenter);
    views.pcView = new ZephraEditorTableView(tab.tab);
    views.pcView->setObjectName(QStringLiteral("FileTableView"));
    views.pcView->setHighlightFolders(true);
    tab.gridLayoutPC->addWidget(views.pcView, 2, 0, 1, 6);

    views.mixerFindBox = new ZephraEditorSearchLineEdit(tab.tab);
    views.mixerFindBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tab.gridLayoutMixer->addWidget(views.mixerFindBox, 0, 3, Qt::AlignRight | Qt::AlignVCenter);
    views.mixerView = new ZephraEditorTableViewMixer(tab.tab);
    tab.gridLayoutMixer->addWidget(views.mixerView, 1, 0, 1, 4);
    return views;
}

ZephraEditorFileManagerAbstractPage::Widgets managerPageWidgets(
    const ZephraEditorLibrarySceneManagerDesign& form, const ZephraEditorManagerTabDesign& tab, const ManagerPageViews& views)
{
    ZephraEditorFileManagerAbstractPage::Widgets widgets;
    widgets.newFolder = form.actionNewFolder;
    widgets.copy = form.actionCopy;
    widgets.cut = form.actionCut;
    widgets.paste = form.actionPaste;
    widgets.selectAll = form.actionSelect_All;
    widgets.extractProjectFile = form.actionExtract_ProjectFile;
    widgets.deleteItems = form.actionDelete;
    widgets.upButton = tab.buttonDirUp;
    widgets.backButton = tab.buttonDirBack;
    widgets.forwardButton = tab.buttonDirForward;
    widgets.pcFindBox = views.pcFindBox;
    widgets.pathBox = tab.lineEditPath;
    widgets.pcView = views.pcView;
    widgets.mixerFindBox = views.mixerFindBox;
    widgets.bankAButton = tab.buttonBankA;
    widgets.bankBButton = tab.buttonBankB;
    widgets.mixerView = views.mixerView;
    widgets.splitter = tab.splitter;
    return widgets;
}

void setupManagerColumns(QTableView& view, std::initializer_list<ManagerColumn> columns, int (*widthOf)(int column))
{
    QHeaderView* header = view.horizontalHeader();
    for (const ManagerColumn& each : columns) {
        if (each.delegate != nullptr) {
            // setItemDelegateForColumn() does not take ownership, so the parent is what makes the
            // view delete the delegate.
            each.delegate->setParent(&view);
            view.setItemDelegateForColumn(each.column, each.delegate);
        }
        // The header works out a stretched section's width itself, so widthOf is not asked for it.
        if (each.width == ManagerColumn::kStretch) {
            header->setSectionResizeMode(each.column, QHeaderView::Stretch);
            continue;
        }
        view.setColumnWidth(each.column, widthOf(each.column));
        // A kInitial column keeps the header's present resize mode and gets just its starting
        // width.
        if (each.width == ManagerColumn::kFixed)
            header->setSectionResizeMode(each.column, QHeaderView::Fixed);
    }
}

int managerColumnsShortfall(const QAbstractItemView* view)
{
    // qobject_cast also gives null for a null view, which therefore answers 0.
    const auto* table = qobject_cast<const QTableView*>(view);
    if (table == nullptr)
        return 0;
    const QHeaderView* header = table->horizontalHeader();
    int needed = 0;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        // A stretched section may have been squeezed below its title. With other columns of 200
        // and 80 and a stretched one of 40 whose title needs 90, needed is 370; a viewport of 320
        // then lacks 50.
        needed += header->sectionResizeMode(section) == QHeaderView::Stretch
            ? std::max(header->sectionSize(section), header->sectionSizeHint(section))
            : header->sectionSize(section);
    }
    // The viewport is measured rather than the table, whose width also holds the frame, vertical
    // header and scroll bar.
    return std::max(0, needed - table->viewport()->width());
}

int32_t markManagerRows(QAbstractItemView* view, const std::function<bool(const QModelIndex& row)>& isMarked)
{
    QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
    QItemSelectionModel* selection = view != nullptr ? view->selectionModel() : nullptr;
    if (model == nullptr || selection == nullptr)
        return static_cast<int32_t>(0x80000000u);
    // Without this, rows selected earlier could stay selected beside the newly marked ones.
    selection->clearSelection();
    // Holds back repainting while the rows change one by one. A return added before updates are
    // enabled again would leave the view frozen.
    view->setUpdatesEnabled(false);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex mark = model->index(row, 0);
        // The mark selects the row through the model's changeMarking.
        model->setData(mark, isMarked(mark), Qt::CheckStateRole);
    }
    QModelIndexList selected = selection->selectedRows(0);
    if (selected.isEmpty()) {
        selection->clearCurrentIndex();
    } else {
        // selectedRows() promises no order; model indexes compare by row first, so after sorting
        // first() is the topmost selected row.
        std::sort(selected.begin(), selected.end());
        // NoUpdate moves the current index without changing the selection just made.
        selection->setCurrentIndex(selected.first(), QItemSelectionModel::NoUpdate);
        view->scrollTo(selected.first(), QAbstractItemView::EnsureVisible);
    }
    view->setUpdatesEnabled(true);
    return 0;
}

void restoreManagerCurrent(QAbstractItemView& view, int row, int column)
{
    QAbstractItemModel* model = view.model();
    if (model == nullptr || row < 0 || model->rowCount() == 0)
        return;
    // With row 7 noted and five rows left, min(7, 4) makes the last row current. A negative row,
    // as an invalid index has, was turned away above.
    const QModelIndex current = model->index(std::min(row, model->rowCount() - 1), column);
    view.selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    view.scrollTo(current, QAbstractItemView::EnsureVisible);
}

} // namespace ZEPHRA
