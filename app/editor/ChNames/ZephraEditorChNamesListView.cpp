/*
 * Reports the row of the drop-down list as the list is hidden, provided exactly one index is
 * selected; otherwise it sends no signal.
 */
#include "editor/ChNames/ZephraEditorChNamesListView.h"

#include <QItemSelectionModel>

namespace ZEPHRA {

void ZephraEditorChNamesListView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    const QItemSelectionModel* selection = selectionModel();
    if (selection == nullptr)
        return;
    const QModelIndexList selected = selection->selectedIndexes();
    if (selected.size() == 1)
        emit isHidden(selected.first().row());
}

} // namespace ZEPHRA
