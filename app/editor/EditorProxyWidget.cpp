#include "editor/EditorProxyWidget.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ZEPHRA {

namespace {

    // The window's picture lives in the pixmap cache. One that does not fit there is thrown out
    // and drawn whole again on every frame: the cache keeps room for it beside its other users.
    void keepRoomFor(const QPaintDevice& picture)
    {
        constexpr int kOtherUsersKB = 10240;
        const qint64 pictureKB = qint64(picture.width()) * picture.height() * 4 / 1024;
        const int needed = static_cast<int>(std::min<qint64>(pictureKB + kOtherUsersKB, INT_MAX));
        if (QPixmapCache::cacheLimit() < needed)
            QPixmapCache::setCacheLimit(needed);
    }

    // Whether the item's pixels lie on whole device pixels: not zoomed and not moved by a fraction
    // of a pixel (the view centres the window, which can put it half a pixel off).
    bool onWholePixels(const QTransform& toDevice)
    {
        return toDevice.type() <= QTransform::TxTranslate && toDevice.dx() == std::floor(toDevice.dx())
            && toDevice.dy() == std::floor(toDevice.dy());
    }

    // The places to repaint, in item coordinates: the window pixels under every device pixel the
    // cache asks for. Off whole pixels a device pixel shows parts of two window pixels; the
    // painter's clip mapped back to the item would lose such a pixel at its edges, and it would
    // stay empty in the cache: a dark seam. The asked pixels are therefore read in device
    // coordinates.
    QRegion exposedPlaces(QPainter& painter, const QRect& exposed)
    {
        if (!painter.hasClipping())
            return exposed;
        const QTransform toDevice = painter.worldTransform();
        if (onWholePixels(toDevice))
            return painter.clipRegion() & exposed;
        painter.setWorldTransform(QTransform());
        const QRegion asked = painter.clipRegion();
        painter.setWorldTransform(toDevice);
        const QTransform toItem = toDevice.inverted();
        QRegion places;
        for (const QRect& pixels : asked)
            places += toItem.mapRect(QRectF(pixels)).toAlignedRect();
        return places & exposed;
    }

    // What the window is asked to draw for those places. Some widgets draw only the parts of their
    // picture that their paint event's region reaches; off whole pixels, a part's smoothed edge
    // reaches a device pixel of the next window pixel as well. The window is then asked for one
    // pixel more round the places, so every part that reaches an asked device pixel is drawn.
    QRegion askedOf(const QRegion& places, const QRect& exposed, bool wholePixels)
    {
        if (wholePixels)
            return places;
        QRegion grown;
        for (const QRect& place : places)
            grown += place.adjusted(-1, -1, 1, 1);
        return grown & exposed;
    }

} // namespace

EditorProxyWidget::EditorProxyWidget()
{
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}

void EditorProxyWidget::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    QWidget* window = widget();
    if (painter == nullptr || option == nullptr || window == nullptr || !window->isVisible())
        return;
    if (painter->device() != nullptr)
        keepRoomFor(*painter->device());
    const QRect exposed = (option->exposedRect & rect()).toAlignedRect();
    const bool partial = painter->hasClipping();
    const QRegion places = exposedPlaces(*painter, exposed);
    if (places.isEmpty())
        return;
    const bool zoomed = painter->worldTransform().type() > QTransform::TxTranslate;
    const QRegion asked = askedOf(places, exposed, onWholePixels(painter->worldTransform()));
    // Each widget then clips to its own place, as in a whole draw: a clip left on the painter would
    // stand for all of theirs, and a child would paint past its parent's edge.
    painter->setClipping(false);
    // Zoomed, the paint engine scales a picture the quick way only under a one-rectangle clip and
    // the smoothing way under any other, with other edges; a repaint of some places clips a widget
    // to several rectangles where a whole draw clips it to one. Always smoothing, both draw alike.
    const bool smoothed = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    if (zoomed)
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
    window->render(painter, asked.boundingRect().topLeft(), asked);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smoothed);
    painter->setClipping(partial);
    // The view's painter is set to this item's coordinates while the cache refreshes.
    if (m_viewPainter != nullptr && partial)
        m_viewPainter->setClipRegion(places, Qt::IntersectClip);
}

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
