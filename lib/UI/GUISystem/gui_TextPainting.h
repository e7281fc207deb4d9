#pragma once

#include <QString>

#include <cstdint>

class QColor;
class QPainter;
class QRect;

namespace UIWidgets {

// Draws `text` in the cached font of `fontKey`. With a negative line spacing the text is drawn
// once into `rect` with `flags`; otherwise line by line (split at "\n", empty lines kept), each
// line top-aligned in a rectangle whose top moves down by `lineSpacing` per line.
// `boundingRect` (may be null) receives the bounding rectangle of what was drawn. 0.
int32_t paintText(QPainter& painter, const QRect& rect, const QString& text, uint32_t fontKey, const QColor& colour,
    int flags, int32_t lineSpacing, QRect* boundingRect, bool strikeOut);

// What `paintText` with a negative line spacing covers when it draws `text` into `rect` with
// `flags` in the cached font of `fontKey`: the laid-out width and the glyphs' height. Empty for
// an empty text.
QRect textBounds(const QRect& rect, const QString& text, uint32_t fontKey, int flags);

// The text unchanged when it fits `widthLimit` pixels in the font of `fontKey`; else its longest
// prefix that fits together with `suffix`, followed by the suffix.
QString elideText(const QString& text, uint32_t fontKey, int32_t widthLimit, const QString& suffix);

} // namespace UIWidgets
