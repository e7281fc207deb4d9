#include "editor/EditorProxyWidget.h"

#include <QGraphicsSceneMouseEvent>

namespace ZEPHRA {

void EditorProxyWidget::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsProxyWidget::mousePressEvent(event);
    event->accept();
}

void EditorProxyWidget::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsProxyWidget::mouseDoubleClickEvent(event);
    event->accept();
}

} // namespace ZEPHRA
