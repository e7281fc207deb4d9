/*
 * Paints a dark panel with a border and a class name in its middle; everything else about the view
 * is left to ZephraView.
 */
#include "editor/ZephraPlaceholderView.h"

#include <QPainter>

namespace ZEPHRA {

ZephraPlaceholderView::ZephraPlaceholderView(UIWidgets::ViewInfo* viewInfo, QWidget* parent, const QString& className)
    : ZephraView(viewInfo, parent)
    , m_className(className)
{
    setObjectName(className);
}

ZephraPlaceholderView::~ZephraPlaceholderView() = default;

int32_t ZephraPlaceholderView::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    setGeometry(rect);
    return ZephraView::eventOpen(rect, properties);
}

void ZephraPlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    painter.setPen(QColor(0x60, 0x60, 0x60));
    // An outline drawn with a one-pixel pen spans one pixel more than the rectangle, so a 100x50
    // view needs 99x49 for its right and bottom edges to show.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, m_className);
}

} // namespace ZEPHRA
