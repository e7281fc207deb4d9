/*
 * Edits a cell's text in a line box: setEditorData fills it from the model's edit role and
 * setModelData hands the text back through setData. While the box is open, eventFilter sees its
 * keys before the base class does and keeps both Tab keys from Qt's own move to the next cell.
 */
#include "editor/ChNames/ZephraEditorChNamesNameEditorDelegate.h"

#include "editor/ChNames/ZephraEditorChNamesModel.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ZEPHRA {

QWidget* ZephraEditorChNamesNameEditorDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* line = new QLineEdit(parent);
    // The box takes no more than a name holds, so what is typed is what is stored.
    line->setMaxLength(ZephraEditorChNamesModel::kNameLength);
    return line;
}

void ZephraEditorChNamesNameEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && index.isValid())
        line->setText(index.data(Qt::EditRole).toString());
}

void ZephraEditorChNamesNameEditorDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && model != nullptr && index.isValid())
        model->setData(index, line->text(), Qt::EditRole);
}

bool ZephraEditorChNamesNameEditorDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line != nullptr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab) {
            // The order matters: the text is committed while the box still exists, the box is then
            // closed without a hint to move, and closeEditorBy comes last so that its receiver can
            // open another cell.
            emit commitData(line);
            emit closeEditor(line, QAbstractItemDelegate::NoHint);
            emit closeEditorBy(Qt::Key_Tab, Qt::NoModifier);
            return true;
        }
        if (key == Qt::Key_Backtab)
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace ZEPHRA
