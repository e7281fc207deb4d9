/*
 * Paints a channel cell in layers: the selection background, the colour bar, then the label. The
 * order matters, since the selection fill covers the whole cell and would hide a bar drawn before
 * it.
 */
#include "editor/ChNames/ZephraEditorChNamesChIdIndicator.h"

#include <QPainter>
#include <QWidget>

namespace ZEPHRA {

namespace {
    constexpr int kBarWidth = 10;
    constexpr int kLabelIndent = 15;
}

void ZephraEditorChNamesChIdIndicator::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The delegate's parent must be a widget, because its palette supplies the selection colours;
    // with another parent or none, nothing is painted.
    const auto* owner = qobject_cast<const QWidget*>(parent());
    if (painter == nullptr || owner == nullptr)
        return;
    painter->save();
    QPen pen(Qt::black);
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, owner->palette().brush(option.palette.currentColorGroup(), QPalette::Highlight));
        pen.setBrush(owner->palette().brush(option.palette.currentColorGroup(), QPalette::HighlightedText));
    }
    painter->fillRect(QRect(option.rect.left(), option.rect.top(), kBarWidth, option.rect.height()),
        QColor(index.data(Qt::UserRole).toString()));
    const QVariant font = index.data(Qt::FontRole);
    painter->setFont(font.canConvert<QFont>() ? font.value<QFont>() : QFont());
    painter->setPen(pen);
    // The indent of 15 starts the label 5 pixels to the right of the 10-pixel bar.
    painter->drawText(option.rect.adjusted(kLabelIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
        index.data(Qt::DisplayRole).toString());
    painter->restore();
}

} // namespace ZEPHRA
