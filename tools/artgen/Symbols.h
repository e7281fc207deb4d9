#pragma once

#include <QString>

#include <functional>

class QPainter;
class QRectF;

namespace ArtGen {

struct CaptionFonts;

// Pictures listed by name whose content is a symbol or a word a user must read at a glance
// (transport keys, direction keys, lamps, marks): draws the picture of `path` into `rect` and
// answers true, or answers false for a picture not listed. `paintKeyFace` draws the key face
// under a symbol that sits on a key.
bool paintSymbolArt(QPainter& painter, const QRectF& rect, const QString& path, const CaptionFonts& fonts,
    const std::function<void()>& paintKeyFace);

} // namespace ArtGen
