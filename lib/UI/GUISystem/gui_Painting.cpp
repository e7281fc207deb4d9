/*
 * Draws the backgrounds, faces and images of widgets with a painter the caller supplies. A face is
 * built from the back to the front: paintFace() has paintBackground() fill the rect, then places
 * an image, a text or both on top. Pixmaps are fetched by path from the shared ResourceCache at
 * each call, and this code keeps no state of its own. An image that cannot be found is not
 * reported as an error: the painting functions return kResultOk in every case.
 */
#include "UI/GUISystem/gui_Painting.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include <QPainter>
#include <QPen>

namespace UIWidgets {

namespace {

    constexpr int32_t kNinePatchMargin = 25;
    constexpr int kFaceImageX = 15;
    // Counted from the image's width, not its right edge. As the image starts at 15, the visible
    // space before the text is 10 pixels.
    constexpr int kFaceTextGap = 25;

    // Outline and fill together cover exactly `rect`.
    void drawFilledBox(QPainter& painter, const QRect& rect, const QColor& outline, const QColor& fill)
    {
        painter.setPen(QPen(outline, 1));
        painter.setBrush(QBrush(fill, Qt::SolidPattern));
        // A one-pixel pen draws a rectangle one pixel larger than its size, so a rect of 100 by 30
        // is drawn as 99 by 29.
        painter.drawRect(rect.x(), rect.y(), rect.width() - 1, rect.height() - 1);
    }

    QString textOf(const char* text)
    {
        return text != nullptr ? QString::fromUtf8(text) : QString();
    }

    // The replacement while handled when there is one.
    const char* choose(const char* normal, const char* whenHandled, bool handled)
    {
        return handled && whenHandled != nullptr ? whenHandled : normal;
    }

} // namespace

int32_t paintBackground(QPainter& painter, const QRect& rect, int32_t type, const QString& background)
{
    if (type == BackgroundNone)
        return kResultOk;
    if (type == BackgroundColour) {
        // Here the string is a colour name such as "#202020", not a path, so it must not reach the
        // pixmap lookup.
        const QColor colour(background);
        drawFilledBox(painter, rect, colour, colour);
        return kResultOk;
    }
    const QPixmap pixmap = ResourceCache::instance().pixmap(background);
    if (pixmap.isNull()) {
        // A box that stands out marks the place of a missing picture.
        drawFilledBox(painter, rect, Qt::darkYellow, Qt::lightGray);
        return kResultOk;
    }
    if (type == BackgroundImage)
        painter.drawPixmap(rect.topLeft(), pixmap);
    else if (type == BackgroundNinePatch)
        paintNinePatch(painter, rect, pixmap, kNinePatchMargin, kNinePatchMargin, kNinePatchMargin, kNinePatchMargin);
    return kResultOk;
}

int32_t paintFace(QPainter& painter, const QRect& rect, int alignment, const QString& caption, const FaceStyle& style,
    bool handled, bool strikeOut, int32_t lineSpacing)
{
    paintBackground(
        painter, rect, style.backgroundType, textOf(choose(style.background, style.backgroundWhenHandled, handled)));

    QString imagePath = textOf(choose(style.image, style.imageWhenHandled, handled));
    QString text = caption;
    // ":/" is Qt's resource prefix: such a caption names a picture, which replaces the style's
    // image, the handled one included.
    if (text.startsWith(QLatin1String(":/"))) {
        imagePath = text;
        text.clear();
    }
    const uint32_t fontKey = static_cast<uint32_t>(style.fontKey);
    if (imagePath.isEmpty()) {
        // The caller's alignment and line spacing count only for text without an image; beside
        // one, the text is a single line, left-aligned.
        if (!text.isEmpty())
            paintText(painter, rect, text, fontKey, style.textColour, alignment, lineSpacing, nullptr, strikeOut);
        return kResultOk;
    }
    const QPixmap image = ResourceCache::instance().pixmap(imagePath);
    // Centres the image: in a rect with top 10 and height 50, an image 20 high starts at 25. A
    // taller image sticks out above and below.
    const int imageY = rect.top() + (rect.height() - image.height()) / 2;
    if (text.isEmpty()) {
        painter.drawPixmap(rect.left() + (rect.width() - image.width()) / 2, imageY, image);
        return kResultOk;
    }
    painter.drawPixmap(kFaceImageX, imageY, image);
    QRect textRect = rect;
    // In a rect starting at 0, an image 40 wide covers 15 to 54 and the text begins at 65. A null
    // pixmap has width 0, so the text then begins at 25.
    textRect.setLeft(image.width() + kFaceTextGap);
    paintText(painter, textRect, text, fontKey, style.textColour, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        -1, nullptr, strikeOut);
    return kResultOk;
}

int32_t fillDisabledRect(QPainter& painter, const QRect& rect)
{
    drawFilledBox(painter, rect, Qt::black, Qt::darkGray);
    return kResultOk;
}

int32_t paintImage(QPainter& painter, const QPoint& point, const QString& path)
{
    painter.drawPixmap(point, ResourceCache::instance().pixmap(path));
    return kResultOk;
}

QSize imageSize(const QString& path)
{
    // A null pixmap gives a size of 0 by 0.
    return ResourceCache::instance().pixmap(path).size();
}

} // namespace UIWidgets
