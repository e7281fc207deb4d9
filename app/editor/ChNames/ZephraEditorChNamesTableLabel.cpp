/*
 * Draws a centred title in a grey box and reports a mouse press of any button as a signal.
 */
#include "editor/ChNames/ZephraEditorChNamesTableLabel.h"

#include <QPainter>

namespace ZEPHRA {

ZephraEditorChNamesTableLabel::ZephraEditorChNamesTableLabel(QWidget* parent)
    : QWidget(parent)
{
    m_font.setPointSize(14);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusPolicy(Qt::NoFocus);
}

void ZephraEditorChNamesTableLabel::mousePressEvent(QMouseEvent*)
{
    emit columnsIsSelected(true);
}

void ZephraEditorChNamesTableLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The box may be lower than the widget; the part below stays unpainted, so the header sections
    // under it remain visible.
    const QRect box(0, 0, width(), m_textBoxHeight);
    painter.setBrush(QBrush(Qt::lightGray, Qt::SolidPattern));
    painter.drawRect(box.adjusted(-1, -1, -1, -1));
    painter.setPen(Qt::black);
    painter.setFont(m_font);
    painter.drawText(box, Qt::AlignCenter, m_text);
}

} // namespace ZEPHRA
