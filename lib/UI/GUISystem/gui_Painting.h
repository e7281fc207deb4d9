#pragma once

#include <QSize>
#include <QString>

#include <cstdint>

class QPainter;
class QPoint;
class QRect;

namespace UIWidgets {

struct FaceStyle;

// The opacity a disabled widget paints with (an unbound widget is disabled).
constexpr double kDisabledOpacity = 0.3;

// Paints a background of `type` (BackgroundType) over `rect`: a colour named by `background`,
// or the cached image of that path at the top-left corner or as a nine-patch (margins 25). A
// missing image is drawn as a dark-yellow box filled light grey. 0.
int32_t paintBackground(QPainter& painter, const QRect& rect, int32_t type, const QString& background);

// Paints a face: the style's background, then the caption text, the style's image, or both (the
// image at x 15, the text from the image's width + 25). A caption that is a resource path
// (":/...") is drawn as the image instead. 0.
int32_t paintFace(QPainter& painter, const QRect& rect, int alignment, const QString& caption, const FaceStyle& style,
    bool handled, bool strikeOut, int32_t lineSpacing);

// A black-outlined dark grey box: what a widget with nothing to show draws. 0.
int32_t fillDisabledRect(QPainter& painter, const QRect& rect);

// Draws the cached image of `path` unscaled with its top-left corner at `point`. 0.
int32_t paintImage(QPainter& painter, const QPoint& point, const QString& path);

// The size of the cached image of `path` (empty when it does not load).
QSize imageSize(const QString& path);

} // namespace UIWidgets
