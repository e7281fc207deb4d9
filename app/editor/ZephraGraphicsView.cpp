#include "editor/ZephraGraphicsView.h"

#include "UI/GUISystem/gui_View.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "editor/EditorProxyWidget.h"
#include "editor/ZephraClientGUI.h"

#include <QBackingStore>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTouchEvent>

// The view's item cache repaints the places that changed through a picture as large as their
// bounding rectangle, made anew for each frame; zoomed to 200 %, a meter frame's picture is some
// 13 MB. The allocator by default hands such a block back to the system when it is freed, and
// the next frame's picture then faults in every page afresh: several times the frame's own drawing.
// Freed pages are therefore kept for the next allocation. (Read by the allocator at its start.)
extern "C" {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the allocator's own name.
const char* malloc_conf = "dirty_decay_ms:-1";
}

namespace ZEPHRA {

namespace {
    // A smoothed repaint reaches this far beyond its place.
    constexpr int kSmoothingMargin = 3;
} // namespace

ZephraGraphicsView::ZephraGraphicsView(QWidget* parent)
    : QGraphicsView(parent)
{
    // The painter keeps what drawBackground leaves it for the editor window.
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    // drawBackground and the editor window paint every pixel of a repainted place.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

ZephraGraphicsView::~ZephraGraphicsView() = default;

void ZephraGraphicsView::drawBackground(QPainter* painter, const QRectF& rect)
{
    const QTransform toDevice = painter->worldTransform();
    QRegion uncovered(toDevice.mapRect(rect).toAlignedRect());
    // The editor window's cache is copied over every pixel it reaches, those it covers only in part
    // as well. A repaint of the places that changed clips that copy to them: a pixel filled here
    // outside them, such as the window's edge row within the view's margin round a change, would
    // stay black where it showed the window.
    if (m_proxy != nullptr && m_proxy->isVisible())
        uncovered -= toDevice.mapRect(m_proxy->sceneBoundingRect()).toAlignedRect();
    painter->resetTransform();
    for (const QRect& place : uncovered)
        painter->fillRect(place, backgroundBrush());
    painter->setWorldTransform(toDevice);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    // Only the backing store holds the rest of the picture; a grab paints into a fresh one.
    QBackingStore* store = viewport()->backingStore();
    QPaintEngine* engine = painter->paintEngine();
    if (m_proxy != nullptr && m_repaintsPlacesOnly && store != nullptr && engine != nullptr
        && engine->paintDevice() == store->paintDevice())
        m_proxy->setViewPainter(painter);
}

// The view repaints the bounding rectangle of all places that changed in the editor window at
// once: the meter key at the top and the strips at the bottom make that nearly the whole window.
// Unless the picture moved or the backing store was made anew, everything else of it is on
// screen already.
void ZephraGraphicsView::paintEvent(QPaintEvent* event)
{
    const QTransform transform = viewportTransform();
    const QSize size = viewport()->window()->size();
    const QRectF item = m_proxy != nullptr ? m_proxy->sceneBoundingRect() : QRectF();
    m_repaintsPlacesOnly = m_proxy != nullptr && transform == m_paintedTransform && size == m_paintedSize
        && item == m_paintedItem
        && mapFromScene(item).boundingRect().adjusted(-kSmoothingMargin, -kSmoothingMargin, kSmoothingMargin, kSmoothingMargin)
               .contains(event->region().boundingRect());
    QGraphicsView::paintEvent(event);
    if (m_proxy != nullptr)
        m_proxy->setViewPainter(nullptr);
    m_repaintsPlacesOnly = false;
    m_paintedTransform = transform;
    m_paintedSize = size;
    m_paintedItem = item;
}

QPoint ZephraGraphicsView::toScenePoint(const QPoint& viewPoint) const
{
    return mapToScene(viewPoint).toPoint();
}

QWidget* ZephraGraphicsView::childAtScenePoint(const QPoint& scenePoint) const
{
    QWidget* editorWindow = m_proxy != nullptr ? m_proxy->widget() : nullptr;
    return editorWindow != nullptr ? editorWindow->childAt(scenePoint) : nullptr;
}

bool ZephraGraphicsView::viewportEvent(QEvent* event)
{
    bool touchRouted = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (dropsDoubleClick(*static_cast<QMouseEvent*>(event)))
            return true;
        routeMouseEvent(event);
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        touchRouted = routeTouchEvent(static_cast<QTouchEvent*>(event));
        break;
    case QEvent::ContextMenu:
        if (showLineEditMenu(*static_cast<QContextMenuEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    const bool handled = QGraphicsView::viewportEvent(event);
    // The toolkit sends a finger's later events only where its first one was accepted.
    if (touchRouted && event->type() == QEvent::TouchBegin)
        event->accept();
    return handled;
}

// A view under the point takes the event itself first (sendEvent clears its spontaneous flag);
// the scene's own delivery follows.
void ZephraGraphicsView::routeMouseEvent(QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    auto* view = qobject_cast<UIWidgets::View*>(childAtScenePoint(toScenePoint(mouse->pos())));
    if (view != nullptr)
        QCoreApplication::sendEvent(view, event);
}

QWidget* ZephraGraphicsView::viewAt(const QPoint& viewPoint) const
{
    for (QWidget* widget = childAtScenePoint(toScenePoint(viewPoint)); widget != nullptr;
         widget = widget->parentWidget()) {
        if (qobject_cast<UIWidgets::View*>(widget) != nullptr)
            return widget;
    }
    return nullptr;
}

bool ZephraGraphicsView::dropsDoubleClick(const QMouseEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        m_pressedView = viewAt(event.pos());
        m_dropRelease = false;
        return false;
    case QEvent::MouseButtonDblClick:
        m_dropRelease = m_pressedView.isNull() || !m_pressedView->isVisible() || m_pressedView != viewAt(event.pos());
        return m_dropRelease;
    case QEvent::MouseButtonRelease:
        if (!m_dropRelease || event.buttons() != Qt::NoButton)
            return false;
        m_dropRelease = false;
        return true;
    default:
        return false;
    }
}

bool ZephraGraphicsView::showLineEditMenu(const QContextMenuEvent& event)
{
    const QWidget* child = childAtScenePoint(toScenePoint(event.pos()));
    auto* lineEdit = child != nullptr ? qobject_cast<Widget_ZephraLineEdit*>(child->parentWidget()) : nullptr;
    QCoreApplication* application = QCoreApplication::instance();
    auto* controller = application != nullptr
        ? qobject_cast<ZephraClientGUI*>(application->findChild<QObject*>(QStringLiteral("GUISystem")))
        : nullptr;
    if (lineEdit == nullptr || controller == nullptr)
        return false;
    controller->setMenuEnabled(false, false);
    (void)lineEdit->showContextMenu(parentWidget(), event.globalPos());
    controller->setMenuEnabled(true, false);
    return true;
}

bool ZephraGraphicsView::routeTouchEvent(QTouchEvent* event)
{
    bool delivered = false;
    QList<QTouchEvent::TouchPoint> mapped = event->touchPoints();
    for (QTouchEvent::TouchPoint& point : mapped)
        point.setPos(QPointF(toScenePoint(point.pos().toPoint())));

    for (const QTouchEvent::TouchPoint& point : mapped) {
        const int id = point.id();
        QObject* target = m_touchTargets.value(id, nullptr);
        QEvent::Type type = QEvent::None;
        switch (point.state()) {
        case Qt::TouchPointPressed: {
            type = QEvent::TouchBegin;
            QWidget* child = childAtScenePoint(point.pos().toPoint());
            if (child == nullptr)
                continue;
            target = child;
            m_touchTargets.insert(id, target);
            connect(target, &QObject::destroyed, this, &ZephraGraphicsView::destroyedTarget, Qt::UniqueConnection);
            break;
        }
        case Qt::TouchPointMoved:
            type = QEvent::TouchUpdate;
            break;
        case Qt::TouchPointReleased:
            type = QEvent::TouchEnd;
            m_touchTargets.remove(id);
            break;
        default:
            continue;
        }
        if (target == nullptr)
            continue;
        QTouchEvent routed(type, nullptr, Qt::NoModifier, Qt::TouchPointStates(point.state()), mapped);
        routed.setTarget(target);
        routed.setTimestamp(event->timestamp());
        routed.setAccepted(true);
        QCoreApplication::sendEvent(target, &routed);
        delivered = true;
    }
    return delivered;
}

void ZephraGraphicsView::destroyedTarget(QObject* pTargetObject)
{
    for (auto entry = m_touchTargets.begin(); entry != m_touchTargets.end(); ++entry) {
        if (entry.value() == pTargetObject)
            entry.value() = nullptr;
    }
}

} // namespace ZEPHRA
