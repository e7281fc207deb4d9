/*
 * Paints each header section from the model's header roles: background, outline, then text in the
 * model's font and alignment.
 */
#include "editor/ChNames/ZephraEditorChNamesTableHeader.h"

#include <QPainter>

namespace ZEPHRA {

ZephraEditorChNamesTableHeader::ZephraEditorChNamesTableHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
    setSectionsClickable(true);
    setSectionsMovable(false);
    setAutoScroll(false);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void ZephraEditorChNamesTableHeader::paintSection(QPainter* painter, const QRect& rect, int section) const
{
    if (painter == nullptr || model() == nullptr)
        return;
    const QVariant background = model()->headerData(section, orientation(), Qt::BackgroundRole);
    // A section without a background is left unfilled.
    if (background.isValid())
        painter->fillRect(rect, background.value<QBrush>());
    painter->setPen(Qt::black);
    // Shifted up and left by one pixel so that neighbours share a line: a section at x 100, 20
    // wide, gets its lines at x 99 and 119, and the next one starts its outline at 119 too.
    painter->drawRect(rect.adjusted(-1, -1, -1, -1));
    const QVariant text = model()->headerData(section, orientation(), Qt::DisplayRole);
    if (!text.canConvert<QString>())
        return;
    const QVariant font = model()->headerData(section, orientation(), Qt::FontRole);
    if (font.canConvert<QFont>())
        painter->setFont(font.value<QFont>());
    const QVariant alignment = model()->headerData(section, orientation(), Qt::TextAlignmentRole);
    // Without an alignment from the model, the default text option applies.
    if (alignment.isValid())
        painter->drawText(rect, alignment.toInt(), text.toString());
    else
        painter->drawText(rect, text.toString(), QTextOption());
}

} // namespace ZEPHRA
