/*
 * Paints the icon column and runs its editor from opening to commit. When the new combo box gets
 * the focus, the event filter opens its list; when the list closes, its signal is passed on
 * through the combo box to the finishing slot, which selects the row, commits and closes. The view
 * answers the commit by calling setModelData, which hands the entry's stored value, not its label,
 * to the model.
 */
#include "editor/ChNames/ZephraEditorChNamesIconMenuDelegate.h"

#include "editor/ChNames/ChNamesIconTable.h"
#include "editor/ChNames/ZephraEditorChNamesComboBox.h"
#include "editor/ChNames/ZephraEditorChNamesListView.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace ZEPHRA {

namespace {
    constexpr int kIconColumn = 1;
    constexpr int kVisibleItems = 10;
    // Marks a combo box whose list has been opened once.
    const char* const kPopupShown = "chNamesPopupShown";
}

void ZephraEditorChNamesIconMenuDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* owner = qobject_cast<const QWidget*>(parent());
    if (painter == nullptr || owner == nullptr || index.column() != kIconColumn)
        return;
    painter->save();
    const QVariant foreground = index.data(Qt::ForegroundRole);
    QPen pen(foreground.canConvert<QColor>() ? foreground.value<QColor>() : QColor(Qt::black));
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, owner->palette().brush(option.palette.currentColorGroup(), QPalette::Highlight));
        pen.setBrush(owner->palette().brush(option.palette.currentColorGroup(), QPalette::HighlightedText));
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    // Editable cells show a picture and the rest show their text, such as a monitor's dash. An
    // editable cell whose picture has no path or fails to load shows just the background.
    if (index.flags() & Qt::ItemIsEditable) {
        QPixmap image;
        const QString path = ChNamesIconTable::imagePath(ChNamesIconTable::find(text));
        if (!path.isEmpty() && image.load(path)) {
            // The picture keeps its proportions: a square one in a cell of 100 by 40 becomes 40 by
            // 40 and is centred.
            const QPixmap scaled = image.scaled(option.rect.size(), Qt::KeepAspectRatio, Qt::FastTransformation);
            painter->setRenderHint(QPainter::Antialiasing, true);
            const QPoint centre = option.rect.center();
            painter->drawPixmap(centre.x() - scaled.width() / 2, centre.y() - scaled.height() / 2, scaled);
        }
    } else {
        painter->setPen(pen);
        painter->drawText(option.rect, index.data(Qt::TextAlignmentRole).toInt(), text);
    }
    painter->restore();
}

QWidget* ZephraEditorChNamesIconMenuDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new ZephraEditorChNamesComboBox(parent);
    auto* list = new ZephraEditorChNamesListView(editor);
    editor->setView(list);
    editor->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { margin: 5px;}"));
    connect(list, &ZephraEditorChNamesListView::isHidden, editor, &ZephraEditorChNamesComboBox::finishEditMode);
    editor->setMaxVisibleItems(kVisibleItems);
    for (int position = 0; position < ChNamesIconTable::count(); ++position) {
        const ChNamesIconTable::Icon& icon = ChNamesIconTable::at(position);
        // The label is what the user reads; the value kept as user data is what the model stores
        // and what setEditorData searches for.
        editor->addItem(QIcon(ChNamesIconTable::imagePath(position)), QString::fromLatin1(icon.label),
            QString::fromLatin1(icon.value));
    }
    editor->setCurrentIndex(ChNamesIconTable::find(index.data(Qt::DisplayRole).toString()));
    // The connection is queued so that the slot, which asks for the editor to be closed, runs
    // after the list has finished its own closing rather than in the middle of it.
    connect(editor, &ZephraEditorChNamesComboBox::finishEditMode, this,
        &ZephraEditorChNamesIconMenuDelegate::onFinishEditMode, Qt::QueuedConnection);
    return editor;
}

void ZephraEditorChNamesIconMenuDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* comboBox = qobject_cast<QComboBox*>(editor);
    if (comboBox == nullptr)
        return;
    // Text that matches no entry exactly, case included, gives -1, which leaves the combo box
    // without a selection.
    comboBox->setCurrentIndex(
        comboBox->findData(index.data(Qt::DisplayRole).toString(), Qt::UserRole, Qt::MatchCaseSensitive));
}

void ZephraEditorChNamesIconMenuDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* comboBox = qobject_cast<QComboBox*>(editor);
    if (comboBox == nullptr || model == nullptr)
        return;
    model->setData(index, comboBox->currentData(Qt::UserRole), Qt::EditRole);
}

void ZephraEditorChNamesIconMenuDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    if (editor != nullptr)
        editor->setGeometry(option.rect);
}

bool ZephraEditorChNamesIconMenuDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* comboBox = qobject_cast<ZephraEditorChNamesComboBox*>(object);
    // The focus can return to the combo box when its list closes. The property on the editor keeps
    // that from opening the list again, and as createEditor makes a new combo box, the next edit
    // starts without it.
    if (comboBox != nullptr && event->type() == QEvent::FocusIn && !comboBox->property(kPopupShown).toBool()) {
        comboBox->setProperty(kPopupShown, true);
        comboBox->raise();
        comboBox->showPopup();
    }
    // The base filter still has to see the event, since it handles the editor's keys and loss of
    // focus.
    return QStyledItemDelegate::eventFilter(object, event);
}

void ZephraEditorChNamesIconMenuDelegate::onFinishEditMode(int row)
{
    auto* comboBox = qobject_cast<ZephraEditorChNamesComboBox*>(sender());
    if (comboBox == nullptr)
        return;
    // The row must be current before commitData, because setModelData reads the combo box's
    // current entry.
    comboBox->setCurrentIndex(row);
    emit commitData(comboBox);
    emit closeEditor(comboBox, QAbstractItemDelegate::NoHint);
}

} // namespace ZEPHRA
