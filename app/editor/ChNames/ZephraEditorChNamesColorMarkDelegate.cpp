/*
 * Splits the painting of a checked colour cell in two: the style draws the cell without its text,
 * then the mark goes on top in the model's foreground colour. Other cells go to the standard
 * delegate unchanged.
 */
#include "editor/ChNames/ZephraEditorChNamesColorMarkDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace ZEPHRA {

void ZephraEditorChNamesColorMarkDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (painter == nullptr)
        return;
    const QVariant colour = index.data(Qt::ForegroundRole);
    if (index.data(Qt::UserRole).toInt() != Qt::Checked || !colour.canConvert<QColor>()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem look(option);
    initStyleOption(&look, index);
    // The mark is taken out before the style draws; left in, it would be painted twice, the first
    // time in the style's own text colour.
    const QString mark = look.text;
    look.text.clear();
    // The cell's background and selection as the table's style draws them, then the mark.
    QStyle* style = look.widget != nullptr ? look.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &look, painter, look.widget);
    painter->save();
    painter->setFont(look.font);
    painter->setPen(colour.value<QColor>());
    painter->drawText(look.rect, static_cast<int>(look.displayAlignment), mark);
    painter->restore();
}

} // namespace ZEPHRA
