#include "WholeDrawPicture.h"

#include "RunningEditor.h"

#include "UI/GUIWidget/gui_PABase.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraGraphicsView.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace EditorTest {

namespace {
    QGraphicsProxyWidget& proxyOf(ZEPHRA::ZephraClientWindow& window)
    {
        return *window.getEditorArea()->window()->graphicsProxyWidget();
    }

    QTransform toDevice(ZEPHRA::ZephraClientWindow& window)
    {
        return proxyOf(window).sceneTransform() * window.graphicsView()->viewportTransform();
    }

    // Zoomed, the paint engine's smoothing steps along a row of pixels from where its clip begins:
    // a repaint of a part rounds a smoothed pixel a few steps of 255 away from a whole draw, where
    // the whole draw has an edge. A seam, a stale row or an edge drawn twice differs by far more.
    constexpr int kZoomedRounding = 16;

    bool differ(QRgb shown, QRgb drawn, int tolerance)
    {
        return std::abs(qRed(shown) - qRed(drawn)) > tolerance || std::abs(qGreen(shown) - qGreen(drawn)) > tolerance
            || std::abs(qBlue(shown) - qBlue(drawn)) > tolerance;
    }

    // Smoothing a flat area gives its own colour whatever the clip, within a step for a gradient too
    // gentle to show in a few pixels: where either picture is flat, a pixel off by more belongs to a
    // band or a patch that differs from its surroundings.
    constexpr int kFlatRounding = 1;
    bool flatAround(const QImage& picture, int x, int y)
    {
        const QRgb centre = picture.pixel(x, y);
        for (int row = std::max(y - 1, 0); row <= std::min(y + 1, picture.height() - 1); ++row) {
            for (int column = std::max(x - 1, 0); column <= std::min(x + 1, picture.width() - 1); ++column) {
                if (picture.pixel(column, row) != centre)
                    return false;
            }
        }
        return true;
    }
} // namespace

QImage wholeDrawDifference(const QImage& shown, const QImage& drawn, bool zoomed, int& count, QPoint& first)
{
    QImage marked(shown.size(), QImage::Format_RGB32);
    marked.fill(Qt::black);
    count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool edge = zoomed && !flatAround(drawn, x, y) && !flatAround(shown, x, y);
            const int tolerance = edge ? kZoomedRounding : (zoomed ? kFlatRounding : 0);
            if (!differ(shown.pixel(x, y), drawn.pixel(x, y), tolerance))
                continue;
            if (count++ == 0)
                first = QPoint(x, y);
            marked.setPixel(x, y, 0xffffffff);
        }
    }
    return marked;
}

WholeDrawPicture::WholeDrawPicture(ZEPHRA::ZephraClientWindow& window)
    : m_window(window)
{
}

QRect WholeDrawPicture::shownPlace() const
{
    const QTransform transform = toDevice(m_window);
    QRect place = transform.mapRect(proxyOf(m_window).boundingRect()).toAlignedRect();
    if (transform.type() > QTransform::TxTranslate)
        place.adjust(1, 1, -1, -1);
    return place & m_window.graphicsView()->viewport()->rect();
}

QImage WholeDrawPicture::shown() const
{
    const QRect place = shownPlace();
    const QPoint viewport = m_window.graphicsView()->viewport()->mapTo(&m_window, QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(m_window.winId(), place.x() + viewport.x(), place.y() + viewport.y(), place.width(),
            place.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRect WholeDrawPicture::placeOf(const QWidget& widget) const
{
    const QWidget& editor = *proxyOf(m_window).widget();
    const QRect inEditor(widget.mapTo(&editor, QPoint(0, 0)), widget.size());
    const QRect shownAt = shownPlace();
    // Zoomed, the edge pixels blend with the neighbours.
    const QRect place = toDevice(m_window).mapRect(QRectF(inEditor)).toRect().adjusted(1, 1, -1, -1);
    return (place & shownAt).translated(-shownAt.topLeft());
}

QImage WholeDrawPicture::drawnWhole() const
{
    const QRect place = shownPlace();
    ZEPHRA::ZephraGraphicsView& view = *m_window.graphicsView();
    QWidget& editor = *proxyOf(m_window).widget();
    // The toolkit draws the window's widget tree whole when nothing clips it, with the view's hints
    // and, zoomed, the smoothing the view's item asks; drawn on a clear picture and copied onto
    // black, as the view copies the item's picture. Where a widget that claims its whole rectangle
    // leaves a pixel unpainted, the view then shows black as well.
    const QTransform transform = toDevice(m_window);
    QImage item(place.size(), QImage::Format_ARGB32_Premultiplied);
    item.fill(Qt::transparent);
    {
        QPainter painter(&item);
        painter.setRenderHints(view.renderHints());
        if (transform.type() > QTransform::TxTranslate)
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setWorldTransform(transform * QTransform::fromTranslate(-place.x(), -place.y()));
        editor.render(&painter, QPoint(0, 0), QRegion(editor.rect()));
    }
    QImage drawn(place.size(), QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, item);
    return drawn;
}

bool WholeDrawPicture::showsWholeDraw(const QString& name, QString& why) const
{
    const bool zoomed = toDevice(m_window).type() > QTransform::TxTranslate;
    QImage shownNow;
    QImage drawn;
    int count = 0;
    QPoint first;
    if (spinUntil(
            [&] {
                // What changed so far reaches the screen first: the window's repaint goes through
                // the scene's and the view's posted updates.
                for (int round = 0; round < 3; ++round)
                    QCoreApplication::sendPostedEvents();
                shownNow = shown();
                drawn = drawnWhole();
                if (shownNow.isNull() || shownNow.size() != drawn.size())
                    return false;
                (void)wholeDrawDifference(shownNow, drawn, zoomed, count, first);
                return count == 0;
            }))
        return true;
    const QImage marked
        = shownNow.size() == drawn.size() ? wholeDrawDifference(shownNow, drawn, zoomed, count, first) : QImage();
    // The temporary folder outlives the run's own folder.
    const QString stem = QDir::temp().absoluteFilePath(QStringLiteral("whole-draw-") + name);
    (void)shownNow.save(stem + QStringLiteral("-shown.png"));
    (void)drawn.save(stem + QStringLiteral("-drawn.png"));
    if (!marked.isNull())
        (void)marked.save(stem + QStringLiteral("-difference.png"));
    const QPoint origin = shownPlace().topLeft();
    why = QStringLiteral("%1 pixels differ, the first at %2,%3 of the view (%4,%5 of the editor window at 100 %); see %6-*.png")
              .arg(count)
              .arg(first.x() + origin.x())
              .arg(first.y() + origin.y())
              .arg(toDevice(m_window).inverted().map(first + origin).x())
              .arg(toDevice(m_window).inverted().map(first + origin).y())
              .arg(stem);
    return false;
}

} // namespace EditorTest
