#pragma once

#include <QGraphicsView>
#include <QMap>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QTransform>

class QContextMenuEvent;
class QEvent;
class QMouseEvent;
class QObject;
class QTouchEvent;

namespace ZEPHRA {

class EditorProxyWidget;

// The main window's view of the scene that hosts the editor window. It scales the editor for
// zoom and routes mouse and touch input to the widget under the point in the unscaled editor
// window: a view under the mouse gets the event directly, a touch goes to the widget where the
// finger went down until it is lifted; a right click over a console line edit opens its edit menu.
class ZephraGraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    explicit ZephraGraphicsView(QWidget* parent = nullptr);
    ~ZephraGraphicsView() override;

    void setProxyWidget(EditorProxyWidget* proxy) { m_proxy = proxy; }

public slots:
    void destroyedTarget(QObject* pTargetObject);

protected:
    bool viewportEvent(QEvent* event) override;
    // Black only where the editor window leaves the viewport uncovered; the editor window is then
    // copied over its place, not blended: it is opaque, and under it lies nothing to keep.
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The deepest child of the editor window at a scene point, or null.
    QWidget* childAtScenePoint(const QPoint& scenePoint) const;
    QPoint toScenePoint(const QPoint& viewPoint) const;
    void routeMouseEvent(QEvent* event);
    // The view under a point of the viewport, null when none.
    QWidget* viewAt(const QPoint& viewPoint) const;
    // A double click whose first click went to a screen that is gone since (it closed on that
    // click) is dropped with its release: it never acts on the screen that came out beneath.
    bool dropsDoubleClick(const QMouseEvent& event);
    // A right click over a console line edit runs its edit menu with the main window's menus
    // disabled; false when the point holds none or there is no GUI controller.
    bool showLineEditMenu(const QContextMenuEvent& event);
    // Whether a point went to a target.
    bool routeTouchEvent(QTouchEvent* event);

    EditorProxyWidget* m_proxy = nullptr;
    // What the last repaint drew with; a repaint with the same, wholly inside the editor window,
    // repaints only the places that changed in the window.
    QTransform m_paintedTransform;
    QSize m_paintedSize;
    QRectF m_paintedItem;
    bool m_repaintsPlacesOnly = false;
    QPointer<QWidget> m_pressedView;
    bool m_dropRelease = false;
    QMap<int, QObject*> m_touchTargets;
};

} // namespace ZEPHRA
