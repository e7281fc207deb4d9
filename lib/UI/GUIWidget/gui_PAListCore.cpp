/*
 * Provides a list widget without a vertical scroll bar and a slot that reports the current row.
 */
#include "UI/GUIWidget/gui_PAListCore.h"

#include "klib/Report.h"

namespace UIWidgets {

PAListCore::PAListCore(QWidget* parent)
    : QListWidget(parent)
{
    // Hides only the bar; the view can still be scrolled from code.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PAListCore::slotitemSelectionChanged()
{
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "PAListCore::current row: %d", currentRow());
}

} // namespace UIWidgets
