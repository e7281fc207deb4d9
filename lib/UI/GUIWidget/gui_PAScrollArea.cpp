/*
 * Moves one child widget under a fixed window by changing a single clamped pixel offset. Drags,
 * animation frames, flick ticks and encoder steps meet in setOffsetValue, which applies the lock
 * and the range, moves the content and emits offsetChanged. A press takes the mouse from the
 * content and fills a short position history, moves scroll by the latest difference, and the
 * release turns the history into a flick or an animated snap. A flick slows down on a timer and
 * ends in the same snap. Moves and releases without a press before them are ignored.
 */
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_EncoderStep.h"

#include "os/os.h"

#include <QMouseEvent>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace UIWidgets {

namespace {
    // Flick velocity is counted in pixels per tick of this length. The release velocity follows a
    // change, but decay and stop speed apply per tick, so the flick would last a different time.
    constexpr int kFlickTickMs = 50;
    // A release this soon after the press is a swipe.
    constexpr uint32_t kQuickReleaseMs = 500;
    // A swipe longer than this moves one whole cell.
    constexpr int kSwipeDistance = 80;
    // A flick stops below this speed (pixels per tick).
    constexpr float kFlickStopSpeed = 5.0F;
    // Keeps a flick from a wild pointer within whole-number offsets.
    constexpr float kFlickTopSpeed = 100000.0F;
} // namespace

PAScrollArea::PAScrollArea(QWidget* parent)
    : PAWidget(parent)
{
    m_animation.setTargetObject(this);
    // The name must match the Q_PROPERTY, because each frame is written through it to
    // setOffsetValue and so obeys the clamp and the lock.
    m_animation.setPropertyName("offsetValue");
    m_animation.setDuration(m_animationDuration);
    connect(&m_animation, &QPropertyAnimation::finished, this, &PAScrollArea::animationFinished);
}

int32_t PAScrollArea::offsetValue() const
{
    return m_offset;
}

int32_t PAScrollArea::setOrientation(int32_t orientation)
{
    m_orientation = orientation;
    return kResultOk;
}

int32_t PAScrollArea::orientation() const
{
    return m_orientation;
}

int32_t PAScrollArea::setContent(PAWidget* content)
{
    const int32_t result = attachContent(content);
    emit contentResized();
    return result;
}

int32_t PAScrollArea::attachContent(PAWidget* content)
{
    if (content == nullptr) {
        m_content = nullptr;
        m_offset = 0;
        return kResultOk;
    }
    if (m_content != nullptr && m_content != content)
        m_content->setParent(static_cast<QWidget*>(nullptr));
    // Qt hides a widget when its parent changes, so the visibility is read first and restored
    // after.
    const bool wasVisible = content->isVisible();
    m_content = content;
    content->setParent(this);
    if (wasVisible)
        content->show();
    // Set directly, so a swap resets the offset even while scrolling is locked, and emits no
    // offsetChanged.
    m_offset = 0;
    content->move(0, 0);
    return kResultOk;
}

PAWidget* PAScrollArea::content() const
{
    return m_content;
}

int32_t PAScrollArea::setSnapUnit(int32_t unit)
{
    if (unit < 0)
        return kResultBadArgument;
    m_snapUnit = unit;
    return kResultOk;
}

int32_t PAScrollArea::snapUnit() const
{
    return m_snapUnit;
}

int32_t PAScrollArea::setAnimationDuration(int32_t milliseconds)
{
    if (milliseconds < 0)
        return kResultBadArgument;
    m_animationDuration = milliseconds;
    m_animation.setDuration(milliseconds);
    return kResultOk;
}

int32_t PAScrollArea::animationDuration() const
{
    return m_animationDuration;
}

int32_t PAScrollArea::setEasingCurve(QEasingCurve::Type type)
{
    m_animation.setEasingCurve(type);
    return kResultOk;
}

QEasingCurve::Type PAScrollArea::easingCurve() const
{
    return m_animation.easingCurve().type();
}

int32_t PAScrollArea::blockContentMouse()
{
    // Qt's hit test then skips the content and its children, and the area itself takes the mouse
    // until endDrag gives it back.
    if (m_content != nullptr)
        m_content->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    return kResultOk;
}

int32_t PAScrollArea::unblockContentMouse()
{
    if (m_content != nullptr)
        m_content->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return kResultOk;
}

int32_t PAScrollArea::stopScrolling(bool keepAnimation)
{
    if (!keepAnimation)
        m_animation.stop();
    killFlickTimer();
    return kResultOk;
}

bool PAScrollArea::isScrolling() const
{
    return m_flickTimer != 0 || m_animation.state() == QAbstractAnimation::Running;
}

int32_t PAScrollArea::offsetAboutToChange(int32_t)
{
    return kResultOk;
}

int32_t PAScrollArea::contentLength() const
{
    if (m_content == nullptr)
        return 0;
    return m_orientation == kHorizontal ? m_content->width() : m_content->height();
}

int32_t PAScrollArea::viewportLength() const
{
    return m_orientation == kHorizontal ? width() : height();
}

int PAScrollArea::along(const QPoint& point) const
{
    return m_orientation == kHorizontal ? point.x() : point.y();
}

void PAScrollArea::setOffsetValue(int32_t value)
{
    if (m_scrollLocked || m_content == nullptr)
        return;
    // Content 1000 long in a window of 300 has a range of 700, so a request for 750 ends at 700.
    // Content shorter than the window has range 0 and stays at the start.
    const int32_t range = std::max(0, contentLength() - viewportLength());
    const int32_t offset = std::clamp(value, 0, range);
    const bool changed = offset != m_offset;
    // The hook runs while offsetValue() still gives the old offset; offsetChanged follows once the
    // content and m_offset agree.
    if (changed)
        offsetAboutToChange(offset);
    if (m_orientation == kHorizontal)
        m_content->move(-offset, m_content->y());
    else
        m_content->move(m_content->x(), -offset);
    m_offset = offset;
    if (changed)
        emit offsetChanged();
}

void PAScrollArea::setOffsetValueWithAnimated(int32_t value, int32_t duration, bool enableEmitAnimStart)
{
    if (duration < 0)
        duration = m_animationDuration;
    if (duration == 0) {
        setOffsetValue(value);
        return;
    }
    // Restarted from where the offset is now, so a redirected animation never jumps.
    m_animation.stop();
    if (enableEmitAnimStart)
        emit animationStarted();
    if (value == m_offset) {
        emit animationFinished();
        return;
    }
    m_animation.setStartValue(m_offset);
    // The end may lie past the range, as a snap to the last cell can; setOffsetValue clamps each
    // frame.
    m_animation.setEndValue(value);
    m_animation.setDuration(duration);
    m_animation.start();
}

void PAScrollArea::setOffsetValueWithAnimated(int32_t value, int32_t duration)
{
    setOffsetValueWithAnimated(value, duration, true);
}

int32_t PAScrollArea::nearestCell() const
{
    if (m_snapUnit <= 0)
        return m_offset;
    // Adding half a cell rounds to the nearest: with cells of 100, offset 149 gives 1 and 150
    // gives 2.
    return (m_offset + m_snapUnit / 2) / m_snapUnit;
}

int32_t PAScrollArea::snapTarget(const QPoint& pointer, bool quick)
{
    if (m_content == nullptr)
        return 0;
    if (m_snapUnit <= 0)
        return m_offset;
    // Index of the cell that holds the last pixel: 450 pixels in cells of 100 give 449 / 100 = 4.
    const int32_t maxIndex = std::max(0, (contentLength() - 1) / m_snapUnit);
    const int d = along(pointer) - along(m_pressPoint);
    int32_t index = 0;
    // A swipe counts from the cell at the press, not from where the drag has got to, so it moves
    // one cell however far it went. From cell 2, d = -120 leads to cell 3 and d = 120 to cell 1.
    if (quick && std::abs(d) > kSwipeDistance)
        index = std::clamp(m_pressIndex + (d < 0 ? 1 : -1), 0, maxIndex);
    else
        index = nearestCell();
    m_pressIndex = index;
    return index * m_snapUnit;
}

void PAScrollArea::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    blockContentMouse();
    m_pressIndex = m_snapUnit > 0 ? nearestCell() : 0;
    const uint32_t now = osGetMilliseconds();
    m_pointHistory.clear();
    m_timeHistory.clear();
    // Filling the whole history with the press lets the release find kHistoryLength entries even
    // when no move came in between.
    for (int i = 0; i < kHistoryLength; ++i) {
        m_pointHistory.append(event->pos());
        m_timeHistory.append(now);
    }
    m_pressPoint = event->pos();
    m_pressTime = now;
    if (m_animation.state() == QAbstractAnimation::Running)
        m_animation.pause();
    killFlickTimer();
    emit pressed();
    m_pressed = true;
}

void PAScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr || m_pointHistory.isEmpty())
        return;
    const int d = along(event->pos()) - along(m_pointHistory.front());
    if (d != 0)
        setOffsetValue(m_offset - d);
    m_pointHistory.prepend(event->pos());
    m_timeHistory.prepend(osGetMilliseconds());
    while (m_pointHistory.size() > kHistoryLength)
        m_pointHistory.removeLast();
    while (m_timeHistory.size() > kHistoryLength)
        m_timeHistory.removeLast();
}

void PAScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr || !m_pressed)
        return;
    const uint32_t now = osGetMilliseconds();
    int d = 0;
    uint32_t elapsed = 0;
    if (m_pointHistory.size() == kHistoryLength && m_timeHistory.size() == kHistoryLength) {
        // The last entry is the oldest, so distance and time cover the latest moves and not the
        // whole drag. Unsigned subtraction stays right when the millisecond counter wraps round.
        elapsed = now - m_timeHistory.takeLast();
        d = along(event->pos()) - along(m_pointHistory.takeLast());
    }
    // Moves after the release must not scroll.
    m_pointHistory.clear();
    m_timeHistory.clear();
    if (m_flickEnabled && d != 0 && elapsed > 0) {
        // 30 pixels in 60 ms become 30 * 50 / 60 = 25 pixels per tick.
        m_flickVelocity = std::clamp(
            static_cast<float>(d) * kFlickTickMs / static_cast<float>(elapsed), -kFlickTopSpeed, kFlickTopSpeed);
        killFlickTimer();
        m_flickTimer = startTimer(kFlickTickMs, Qt::CoarseTimer);
        emit animationStarted();
        // Without a timer the flick ends where it is, on the nearest cell.
        if (m_flickTimer == 0)
            setOffsetValueWithAnimated(snapTarget(event->pos(), false), -1, false);
    } else {
        const bool quick = now - m_pressTime < kQuickReleaseMs;
        setOffsetValueWithAnimated(snapTarget(event->pos(), quick), -1, true);
    }
    emit released();
    endDrag();
}

int32_t PAScrollArea::endDrag()
{
    m_pointHistory.clear();
    m_timeHistory.clear();
    m_pressed = false;
    return unblockContentMouse();
}

void PAScrollArea::timerEvent(QTimerEvent* event)
{
    if (event == nullptr || m_flickTimer == 0 || event->timerId() != m_flickTimer) {
        PAWidget::timerEvent(event);
        return;
    }
    flickStep();
}

void PAScrollArea::flickStep()
{
    // Rounds to whole pixels. With decay 0.6, a velocity of 25 moves 25, 15, 9 and 5 pixels; after
    // the fourth tick it is 3.24, below the stop speed, and the snap follows.
    const auto step = static_cast<int32_t>(std::floor(m_flickVelocity + 0.5F));
    const int32_t before = m_offset;
    if (step != 0)
        setOffsetValue(m_offset - step);
    m_flickVelocity *= m_flickDecay;
    // An offset that did not change means that an end was reached or scrolling is locked, so
    // further ticks would do nothing.
    if (std::fabs(m_flickVelocity) >= kFlickStopSpeed && m_offset != before)
        return;
    m_flickVelocity = 0.0F;
    killFlickTimer();
    setOffsetValueWithAnimated(snapTarget(m_pressPoint, false), -1, false);
}

void PAScrollArea::killFlickTimer()
{
    if (m_flickTimer != 0)
        killTimer(m_flickTimer);
    m_flickTimer = 0;
}

bool PAScrollArea::panelEncoderEvent(HUIEncoderEvent* event)
{
    if (event == nullptr || m_content == nullptr)
        return false;
    int32_t unit = 1;
    int32_t position = m_offset;
    if (m_snapUnit > 0) {
        unit = m_snapUnit;
        position = nearestCell();
        m_pressIndex = position;
    }
    // Without snapping the unit is one pixel and the last index is the last pixel of the content,
    // which setOffsetValue then cuts down to the range.
    const int32_t maxIndex = std::max(0, (contentLength() - 1) / unit);
    const int32_t step = encoderStepSize(maxIndex, event->acceleration());
    position = std::clamp(position + (event->delta() < 1 ? -step : step), 0, maxIndex);
    setOffsetValue(unit * position);
    return true;
}

} // namespace UIWidgets
