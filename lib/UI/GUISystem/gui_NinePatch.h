#pragma once

#include <QString>

#include <cstdint>

class QPainter;
class QPixmap;
class QRect;

namespace UIWidgets {

// Draws `pixmap` over `rect` as a nine-patch: the corners as they are, the edges and the centre
// tiled at 1:1 (never scaled), the last tile of each row and column cut. Margins wider than
// the rectangle are halved to fit. A pixmap whose centre tile is empty draws its corners and
// the edges that can be tiled. 0, or 0x80000000 (nothing drawn) for a negative margin.
int32_t paintNinePatch(QPainter& painter, const QRect& rect, const QPixmap& pixmap, int32_t left, int32_t right,
    int32_t top, int32_t bottom);
// The same with the cached pixmap of `path`.
int32_t paintNinePatchImage(QPainter& painter, const QRect& rect, const QString& path, int32_t left, int32_t right,
    int32_t top, int32_t bottom);

// A nine-patch cut across the middle row of the pixmap (top = height / 2, bottom = the rest).
int32_t paintHorizontalThreePatch(
    QPainter& painter, const QRect& rect, const QPixmap& pixmap, int32_t left, int32_t right);
int32_t paintHorizontalThreePatchImage(
    QPainter& painter, const QRect& rect, const QString& path, int32_t left, int32_t right);
// A nine-patch cut down the middle column of the pixmap (left = width / 2, right = the rest).
int32_t paintVerticalThreePatch(
    QPainter& painter, const QRect& rect, const QPixmap& pixmap, int32_t top, int32_t bottom);
int32_t paintVerticalThreePatchImage(
    QPainter& painter, const QRect& rect, const QString& path, int32_t top, int32_t bottom);

} // namespace UIWidgets
