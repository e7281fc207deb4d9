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
#include <QStyleOptionGraphicsItem>
#include <QWidget>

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
    // a repaint of a part rounds a smoothed pixel a few steps of 255 away from a whole draw. A seam,
    // a stale row or an edge drawn twice differs by far more.
    constexpr int kZoomedRounding = 16;

    bool differ(QRgb shown, QRgb drawn, int tolerance)
    {
        return std::abs(qRed(shown) - qRed(drawn)) > tolerance || std::abs(qGreen(shown) - qGreen(drawn)) > tolerance
            || std::abs(qBlue(shown) - qBlue(drawn)) > tolerance;
    }

    // The differing pixels white, the others black; the count of differing pixels and the first.
    QImage difference(const QImage& shown, const QImage& drawn, int tolerance, int& count, QPoint& first)
    {
        QImage marked(shown.size(), QImage::Format_RGB32);
        marked.fill(Qt::black);
        count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (!differ(shown.pixel(x, y), drawn.pixel(x, y), tolerance))
                    continue;
                if (count++ == 0)
                    first = QPoint(x, y);
                marked.setPixel(x, y, 0xffffffff);
            }
        }
        return marked;
    }
} // namespace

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

QImage WholeDrawPicture::drawnWhole() const
{
    const QRect place = shownPlace();
    ZEPHRA::ZephraGraphicsView& view = *m_window.graphicsView();
    QGraphicsProxyWidget& proxy = proxyOf(m_window);
    // The window's item draws it whole when nothing clips its painter, with the hints it adds at a
    // zoom; drawn on a clear picture and copied onto black, as the view copies the item's picture.
    // Where a widget that claims its whole rectangle leaves a pixel unpainted, the view then shows
    // black as well.
    QImage item(place.size(), QImage::Format_ARGB32_Premultiplied);
    item.fill(Qt::transparent);
    {
        QPainter painter(&item);
        painter.setRenderHints(view.renderHints());
        painter.setWorldTransform(toDevice(m_window) * QTransform::fromTranslate(-place.x(), -place.y()));
        QStyleOptionGraphicsItem option;
        option.exposedRect = proxy.boundingRect();
        proxy.paint(&painter, &option, nullptr);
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
    const int tolerance = toDevice(m_window).type() > QTransform::TxTranslate ? kZoomedRounding : 0;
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
                (void)difference(shownNow, drawn, tolerance, count, first);
                return count == 0;
            }))
        return true;
    const QImage marked
        = shownNow.size() == drawn.size() ? difference(shownNow, drawn, tolerance, count, first) : QImage();
    const QString stem = QDir::current().absoluteFilePath(QStringLiteral("whole-draw-") + name);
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
