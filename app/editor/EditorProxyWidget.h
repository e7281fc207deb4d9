#pragma once

#include <QGraphicsProxyWidget>

namespace ZEPHRA {

// Hosts the editor window in the graphics scene. A press that the widget under the pointer
// lets pass (a touch key waiting for its hold time, a list row waiting to tell a tap from a
// drag) still belongs to the editor window: the scene then sends the release here as well,
// which ends the press inside the editor window. Otherwise the widget that let the press pass
// would keep the mouse and take the next click meant for another control. GUI thread.
class EditorProxyWidget : public QGraphicsProxyWidget {
public:
    using QGraphicsProxyWidget::QGraphicsProxyWidget;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
};

} // namespace ZEPHRA
