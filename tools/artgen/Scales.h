#pragma once

class QColor;
class QPainter;
class QRectF;
class QString;

namespace ArtGen {

struct CaptionFonts;

// A scale beside a meter or fader: ticks along the edge next to the bar and, for a scale whose
// meter is known by its resource path, the level figures at the heights the bar reaches them.
void paintScale(
    QPainter& painter, const QRectF& rect, const QString& path, const QColor& ink, const CaptionFonts& fonts);

} // namespace ArtGen
