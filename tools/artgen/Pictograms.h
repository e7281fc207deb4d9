#pragma once

class QColor;
class QPainter;
class QRectF;
class QString;

namespace ArtGen {

// Pictograms of icons and keys, chosen by the picture's lower-case file name.

// Whether the name has a figure of its own (house, books, copy, paste, …).
bool hasFigure(const QString& lower);
// Keys drawn as a face with their figure on it.
bool isFigureKey(const QString& lower);
// A simple figure chosen by the name, in `colour` on transparent, centred in `rect`.
void paintPictogram(QPainter& painter, const QRectF& rect, const QString& lower, const QColor& colour);

} // namespace ArtGen
