#pragma once

#include <QGraphicsProxyWidget>

namespace ZEPHRA {

// Hosts the editor window in the graphics scene. A press that the widget under the pointer
// lets pass (a touch key waiting for its hold time, a list row waiting to tell a tap from a
// drag) still belongs to the editor window: the scene then sends the release here as well,
// which ends the press inside the editor window. Otherwise the widget that let the press pass
// would keep the mouse and take the next click meant for another control.
//
// The window is drawn through the item's cache: the scene merges the places the window asks to
// repaint into one rectangle for the view, but keeps them apart for the cache. A meter that moves
// then repaints the widgets under it, not every widget between it and another meter that moved
// at the same time. GUI thread.
class EditorProxyWidget : public QGraphicsProxyWidget {
public:
    EditorProxyWidget();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The painter that copies the cache onto the view while the view repaints only places that
    // changed in the window; null otherwise. The copy is then clipped to the places the cache
    // refreshed, not their bounding rectangle.
    void setViewPainter(QPainter* painter) { m_viewPainter = painter; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPainter* m_viewPainter = nullptr;
};

} // namespace ZEPHRA
