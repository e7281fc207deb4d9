#include "editor/EditorProxyWidget.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <climits>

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

    // The places to repaint, in item coordinates: the cache's clip holds each of them. Mapped
    // back through a zoom a clip can lose a pixel at its edges, so each place grows by one.
    QRegion exposedPlaces(const QPainter& painter, const QRect& exposed)
    {
        if (!painter.hasClipping())
            return exposed;
        const QRegion clip = painter.clipRegion();
        if (painter.worldTransform().type() <= QTransform::TxTranslate)
            return clip & exposed;
        QRegion grown;
        for (const QRect& place : clip)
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
    const QRegion places = exposedPlaces(*painter, (option->exposedRect & rect()).toAlignedRect());
    if (places.isEmpty())
        return;
    // The toolkit narrows its clip to each widget and its parents only when the painter carries
    // none of its own: a refresh of part of the cache would let a widget draw past its parent's edge.
    // The places given to the render keep the drawing inside them.
    const bool clipped = painter->hasClipping();
    painter->setClipping(false);
    window->render(painter, places.boundingRect().topLeft(), places);
    painter->setClipping(clipped);
    // The view's painter is set to this item's coordinates while the cache refreshes.
    if (m_viewPainter != nullptr && painter->hasClipping())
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
