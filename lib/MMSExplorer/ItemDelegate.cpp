/*
 * Relays the end of editing in a line edit as the delegate's own signal; other editors are
 * returned without a connection.
 */
#include "MMSExplorer/ItemDelegate.h"

#include <QLineEdit>

namespace UI {

QWidget* ItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QItemDelegate::createEditor(parent, option, index);
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor))
        connect(lineEdit, &QLineEdit::editingFinished, this, &ItemDelegate::editingFinished);
    return editor;
}

} // namespace UI
