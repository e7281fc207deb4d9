/*
 * Works out where a tool window goes relative to an anchor window and puts it there. placeAlong
 * solves one axis, placeWithin joins the two, and placeOnScreenOf finds the anchor's screen,
 * shrinks the window where needed and moves it.
 */
#include "editor/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ZEPHRA {

namespace {

    int placeAlong(int length, int anchorStart, int anchorLength, int availableStart, int availableLength)
    {
        // A window 400 long over an anchor at 1700 of length 200 centres at 1600; in an area from
        // 0 to 1920 it is pulled back to 1520.
        const int centred = anchorStart + (anchorLength - length) / 2;
        // A window longer than the area keeps its start (title bar) inside.
        return std::max(availableStart, std::min(centred, availableStart + availableLength - length));
    }

    QScreen* screenOf(const QWidget& widget)
    {
        // A widget without a native window of its own has no handle; the centre of its geometry
        // then picks the screen.
        const QWindow* handle = widget.windowHandle();
        QScreen* screen = handle != nullptr ? handle->screen() : QGuiApplication::screenAt(widget.geometry().center());
        return screen != nullptr ? screen : QGuiApplication::primaryScreen();
    }

} // namespace

QPoint placeWithin(const QSize& frameSize, const QRect& anchorFrame, const QRect& available)
{
    return QPoint(placeAlong(frameSize.width(), anchorFrame.x(), anchorFrame.width(), available.x(), available.width()),
        placeAlong(frameSize.height(), anchorFrame.y(), anchorFrame.height(), available.y(), available.height()));
}

void placeOnScreenOf(QWidget& window, const QWidget& anchor)
{
    const QScreen* screen = screenOf(anchor);
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QSize decoration = window.isVisible() || window.testAttribute(Qt::WA_WState_Created)
        ? window.frameGeometry().size() - window.geometry().size()
        : anchor.frameGeometry().size() - anchor.geometry().size();
    const QSize fitting = window.size().boundedTo(available.size() - decoration);
    // The minimum size wins over the available area, so the window may still stick out at its end.
    if (fitting != window.size())
        window.resize(fitting.expandedTo(window.minimumSize()));
    window.move(placeWithin(window.size() + decoration, anchor.frameGeometry(), available));
}

int widestOnScreenOf(const QWidget& window, const QWidget& anchor)
{
    const QScreen* screen = screenOf(anchor);
    if (screen == nullptr)
        return 0;
    return screen->availableGeometry().width() - (window.frameGeometry().width() - window.geometry().width());
}

} // namespace ZEPHRA
