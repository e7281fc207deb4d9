/*
 * Extends PAList so that a selection change reports the current row and scrolls it into view.
 */
#include "UI/GUIWidget/gui_PAMenu.h"

#include "UI/GUIWidget/gui_PAListCore.h"

#include "klib/Report.h"

namespace UIWidgets {

PAMenu::PAMenu(QWidget* parent)
    : PAList(parent)
{
    connect(this, &PAList::itemSelectionChanged, this, &PAMenu::slotitemSelectionChanged);
}

void PAMenu::slotitemSelectionChanged()
{
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "PAMenu::current row: %d", currentRow());
    // With no current item there is nothing to scroll to; EnsureVisible moves the view only when
    // the row is out of sight.
    if (QListWidgetItem* current = listCore()->currentItem())
        listCore()->scrollToItem(current, QAbstractItemView::EnsureVisible);
}

} // namespace UIWidgets
