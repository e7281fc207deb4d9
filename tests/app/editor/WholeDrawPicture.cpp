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

    // The differing pixels white, the others black; the count of differing pixels and the first.
    QImage difference(const QImage& shown, const QImage& drawn, int& count, QPoint& first)
    {
        QImage marked(shown.size(), QImage::Format_RGB32);
        marked.fill(Qt::black);
        count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) == drawn.pixel(x, y))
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
    QImage drawn(place.size(), QImage::Format_RGB32);
    // Where a widget that claims its whole rectangle leaves a pixel unpainted, the view's cache,
    // which starts transparent, shows black as well.
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    painter.setRenderHints(view.renderHints());
    painter.setWorldTransform(toDevice(m_window) * QTransform::fromTranslate(-place.x(), -place.y()));
    proxyOf(m_window).widget()->render(&painter);
    return drawn;
}

bool WholeDrawPicture::showsWholeDraw(const QString& name, QString& why) const
{
    QImage shownNow;
    QImage drawn;
    if (spinUntil(
            [&] {
                // What changed so far reaches the screen first: the window's repaint goes through
                // the scene's and the view's posted updates.
                for (int round = 0; round < 3; ++round)
                    QCoreApplication::sendPostedEvents();
                shownNow = shown();
                drawn = drawnWhole();
                return !shownNow.isNull() && shownNow == drawn;
            }))
        return true;
    int count = 0;
    QPoint first;
    const QImage marked = shownNow.size() == drawn.size() ? difference(shownNow, drawn, count, first) : QImage();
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
