#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <initializer_list>

namespace ArtGen {

// Figures are laid out in unit coordinates of their box: (0, 0) top left, (1, 1) bottom right.
inline QPointF at(const QRectF& box, qreal x, qreal y)
{
    return QPointF(box.left() + box.width() * x, box.top() + box.height() * y);
}

inline QPolygonF polygonIn(const QRectF& box, std::initializer_list<QPointF> unitPoints)
{
    QPolygonF polygon;
    for (const QPointF& point : unitPoints)
        polygon << at(box, point.x(), point.y());
    return polygon;
}

} // namespace ArtGen
