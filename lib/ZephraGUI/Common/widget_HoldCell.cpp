/*
 * Turns raw mouse and timer events into pressed and released signals through one small state
 * machine. A press arms a timer; whichever comes first, the timer, a long enough move or the
 * release, decides whether the gesture is a hold, a drag or a tap. The state and the timer id
 * change together, so a timer runs only while the state is Pressed.
 */
#include "ZephraGUI/Common/widget_HoldCell.h"

#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QTimerEvent>

namespace ZEPHRA {

namespace {
    constexpr int kHoldMs = 300;
    constexpr int kDragDistance = 10;
    constexpr int32_t kCentred = 0x84;
} // namespace

Widget_HoldCell::Widget_HoldCell(QWidget* parent, const QSize& size, bool repressWhileHeld)
    : PATableCell(parent)
    , m_label(this)
    , m_repressWhileHeld(repressWhileHeld)
{
    resize(size);
    m_label.setGeometry(0, 0, size.width(), size.height());
    m_label.setAlignment(kCentred);
    m_label.setShowParameterValue(false);
    m_label.setBackground(KVariant(), UIWidgets::BackgroundColour, "transparent");
    // Not opaque either, so the cell's own face shows behind the text.
    m_label.setOpaquePaintEvent(false);
    m_label.setDebuggable(false);
    // The cell takes the label's presses.
    m_label.setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setDebuggable(false);
}

void Widget_HoldCell::killHoldTimer()
{
    if (m_holdTimer != 0)
        killTimer(m_holdTimer);
    m_holdTimer = 0;
}

void Widget_HoldCell::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    m_pressPoint = event->pos();
    // A second press without a release between would otherwise leave the first timer running with
    // its id lost.
    killHoldTimer();
    m_holdTimer = startTimer(kHoldMs, Qt::CoarseTimer);
    // startTimer returns 0 on failure. Idle then makes the coming release report nothing.
    if (m_holdTimer == 0) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "Widget_HoldCell: the hold timer did not start");
        m_pressState = Idle;
    } else {
        m_pressState = Pressed;
    }
    event->ignore();
}

void Widget_HoldCell::mouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    // The distance is horizontal plus vertical: 6 right and 4 down make 10 and already count as a
    // drag.
    if (m_pressState == Pressed && (event->pos() - m_pressPoint).manhattanLength() >= kDragDistance) {
        killHoldTimer();
        m_pressState = Dragged;
    } else if (m_pressState == Held && m_repressWhileHeld) {
        emit pressed(reportedIndex());
    }
    event->ignore();
}

void Widget_HoldCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    // Kept because the state is reset before the signals go out, so their receivers already see
    // Idle.
    const int32_t before = m_pressState;
    killHoldTimer();
    m_pressState = Idle;
    if (before == Pressed) {
        emit pressed(reportedIndex());
        emit released(reportedIndex());
    } else if (before == Held) {
        emit released(reportedIndex());
    }
    event->ignore();
}

void Widget_HoldCell::timerEvent(QTimerEvent* event)
{
    if (event == nullptr || m_holdTimer == 0 || event->timerId() != m_holdTimer) {
        PATableCell::timerEvent(event);
        return;
    }
    // Qt timers repeat until killed; this makes the hold fire once per press.
    killHoldTimer();
    emit pressed(reportedIndex());
    m_pressState = Held;
}

} // namespace ZEPHRA
