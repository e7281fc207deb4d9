/*
 * Turns each kind of input into one of two requests on the local value: a relative step or an
 * absolute position. Mouse and touch share one path, where beginDrag anchors the drag and operate
 * then interprets each move by the operation mode. Both use the same anchor point, start position
 * and turned angle, while separate bits in m_pressState tell which of them is dragging. Wheel,
 * keys and encoder skip the drag state and step directly. The parameter's model and expression are
 * looked up again for each request, so no binding is cached here.
 */
#include "UI/GUIWidget/gui_PADial.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace UIWidgets {

namespace {
    const double kPi = 4.0 * std::atan(1.0);
    constexpr uint32_t kFineSteps = 1;
    constexpr uint32_t kNormalSteps = 2;
    constexpr int32_t kHighestMode = 4;

    // Shift selects the fine step mode for drags and keys alike.
    uint32_t stepModeOf(Qt::KeyboardModifiers modifiers)
    {
        return (modifiers & Qt::ShiftModifier) != 0 ? kFineSteps : kNormalSteps;
    }
} // namespace

PADial::PADial(QWidget* parent)
    : PAWidget(parent)
{
    // The dial takes keyboard focus by tab, click or wheel; without focus keyPressEvent would not
    // be reached.
    setFocusPolicy(Qt::WheelFocus);
}

int32_t PADial::setOperationMode(int32_t mode)
{
    // A negative mode is ignored too. The argument is returned either way, so a caller checks
    // operationMode to learn whether it was taken.
    if (mode >= 0 && mode <= kHighestMode)
        m_operationMode = mode;
    return mode;
}

const Expression::IExpression* PADial::boundExpression() const
{
    // The model is checked first so that expression is not asked about an unbound slot. The local
    // value then receives null for both.
    return modelData(0) != nullptr ? expression(0) : nullptr;
}

int32_t PADial::angle(uint32_t slot) const
{
    ModelFramework::IModelData* data = modelData(slot);
    return static_cast<int32_t>(m_localValue.valuePosition(data, data != nullptr ? expression(slot) : nullptr));
}

void PADial::setAngle(int32_t position, uint32_t slot)
{
    ModelFramework::IModelData* data = modelData(slot);
    // A refused write is reported by the local value and the model; the repaint shows the truth.
    (void)m_localValue.setValueFromPosition(data, data != nullptr ? expression(slot) : nullptr, position);
    update();
}

void PADial::step(int32_t delta, uint32_t acceleration, uint32_t stepMode)
{
    // As above: a refused step is reported where it was refused.
    (void)m_localValue.stepValue(modelData(0), boundExpression(), delta, acceleration, stepMode, 0);
}

void PADial::stepBy(int32_t delta, const QPoint& point, uint32_t stepMode)
{
    // Each move steps by what the pointer moved since the last one, so the value follows it.
    if (delta == 0)
        return;
    // Moving the anchor after each step keeps the total equal to the distance dragged: going up
    // from y 100 to 97 and then to 90 gives 3 and 7 steps, 10 in all.
    step(delta, 1, stepMode);
    m_pressPoint = point;
}

double PADial::angleAround(const QPoint& point) const
{
    const QPoint centre = rect().center();
    // The arguments are x then y, not the usual y then x, which puts zero straight down. The
    // result lies between -pi and pi and is negative left of the centre, so callers negate or
    // subtract it to count clockwise.
    return std::atan2(double(point.x() - centre.x()), double(point.y() - centre.y()));
}

void PADial::beginDrag(const QPoint& point, Qt::KeyboardModifiers modifiers, uint32_t pressBit)
{
    // The reset comes before angle(0) is read below, so a relative rotation starts from the
    // default position and not from the value before the reset.
    if ((modifiers & Qt::ControlModifier) != 0)
        (void)m_localValue.resetToDefault(modelData(0), boundExpression());
    m_pressState |= pressBit;
    m_pressPoint = point;
    m_startPosition = angle(0);
    m_turnedAngle = 0.0;
    update();
}

void PADial::operate(const QPoint& point, uint32_t stepMode)
{
    switch (m_operationMode) {
    case OperateLargerAxis: {
        // Right and up count as positive. A move from (50, 50) to (53, 48) gives dx 3 and dy 2, so
        // 3 steps; on a tie the vertical movement is used.
        const int dx = point.x() - m_pressPoint.x();
        const int dy = m_pressPoint.y() - point.y();
        stepBy(std::abs(dx) > std::abs(dy) ? dx : dy, point, stepMode);
        break;
    }
    case OperateVertical:
        stepBy(m_pressPoint.y() - point.y(), point, stepMode);
        break;
    case OperateHorizontal:
        stepBy(point.x() - m_pressPoint.x(), point, stepMode);
        break;
    case OperateAbsolute: {
        // A point left of the centre has the angle -90 degrees and gives position 90. One to the
        // right has 90, gives -90 and is lifted to 270, so positions stay within 0 to 359.
        int position = static_cast<int>(-angleAround(point) * 180.0 / kPi);
        if (position < 0)
            position += 360;
        setAngle(position, 0);
        break;
    }
    case OperateRelativeRotation: {
        // The angle jumps by a full turn straight above the centre. Moving clockwise from -170 to
        // 170 degrees gives -340, which the correction turns into 20. This holds as long as the
        // pointer turns less than half a circle between two events.
        double turned = angleAround(m_pressPoint) - angleAround(point);
        if (turned < -kPi)
            turned += 2.0 * kPi;
        else if (turned > kPi)
            turned -= 2.0 * kPi;
        m_turnedAngle += turned;
        m_pressPoint = point;
        // The sum is kept as a double and added to the start position each time, so small
        // movements are not lost: three moves of 0.6 degrees make 1.8 and advance one position,
        // where truncating each move would advance none.
        setAngle(m_startPosition + static_cast<int>(m_turnedAngle * 180.0 / kPi), 0);
        break;
    }
    default:
        break;
    }
}

void PADial::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr || event->button() != Qt::LeftButton)
        return;
    beginDrag(event->pos(), event->modifiers(), MouseDrag);
}

void PADial::mouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr || (m_pressState & MouseDrag) == 0)
        return;
    operate(event->pos(), stepModeOf(event->modifiers()));
    update();
}

void PADial::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr || event->button() != Qt::LeftButton)
        return;
    // Only the mouse bit is cleared, so a touch drag in progress goes on.
    m_pressState &= ~MouseDrag;
    update();
}

void PADial::touchBeginEvent(QTouchEvent* event)
{
    // One touch is followed at a time; -1 means none.
    if (event == nullptr || m_touchId != -1)
        return;
    const QList<QTouchEvent::TouchPoint>& points = event->touchPoints();
    for (const QTouchEvent::TouchPoint& point : points) {
        // A drag starts only if all points have just been pressed, and the last one in the list is
        // followed.
        if (point.state() != Qt::TouchPointPressed)
            return;
    }
    if (points.isEmpty())
        return;
    const QTouchEvent::TouchPoint& tracked = points.back();
    m_touchId = tracked.id();
    beginDrag(tracked.pos().toPoint(), event->modifiers(), TouchDrag);
}

void PADial::touchUpdateEvent(QTouchEvent* event)
{
    if (event == nullptr || (m_pressState & TouchDrag) == 0)
        return;
    for (const QTouchEvent::TouchPoint& point : event->touchPoints()) {
        // Other fingers are ignored; the drag follows the id stored when it began.
        if (point.id() == m_touchId) {
            operate(point.pos().toPoint(), stepModeOf(event->modifiers()));
            return;
        }
    }
}

void PADial::touchEndEvent(QTouchEvent* event)
{
    if (event == nullptr)
        return;
    bool tracked = false;
    for (const QTouchEvent::TouchPoint& point : event->touchPoints()) {
        // The drag ends only when all reported points are released and the followed one is among
        // them. Clearing the id lets the next touch start a drag.
        if (point.state() != Qt::TouchPointReleased)
            return;
        tracked = tracked || point.id() == m_touchId;
    }
    if (tracked) {
        m_pressState &= ~TouchDrag;
        m_touchId = -1;
    }
}

void PADial::wheelEvent(QWheelEvent* event)
{
    if (event == nullptr)
        return;
    // Only the sign of the vertical delta counts, so 120 and 240 both give one fine step, whatever
    // the modifiers.
    step(event->angleDelta().y() < 0 ? -1 : 1, 1, kFineSteps);
}

void PADial::keyPressEvent(QKeyEvent* event)
{
    if (event == nullptr)
        return;
    int32_t delta = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The signal carries the dial itself, so one receiver can serve several dials.
        emit editTriggered(*this);
        break;
    case Qt::Key_PageUp:
        delta = 1;
        break;
    case Qt::Key_PageDown:
        delta = -1;
        break;
    default:
        break;
    }
    step(delta, 1, stepModeOf(event->modifiers()));
    update();
}

bool PADial::panelEncoderEvent(HUIEncoderEvent* event)
{
    if (event == nullptr)
        return false;
    // Holding the panel button while turning has the same effect as the event's own fine flag.
    const bool fine = event->stepModeFlag() != 0 || m_panelButtonHeld;
    step(event->delta(), 1, fine ? kFineSteps : kNormalSteps);
    update();
    return true;
}

bool PADial::panelTouchSensePressEvent(HUIEvent* event)
{
    if (event == nullptr)
        return false;
    // The flag makes dialOperated fire on changes only: a repeated press is accepted but not
    // announced again.
    if (!m_operated) {
        m_operated = true;
        emit dialOperated(true);
        update();
    }
    return true;
}

bool PADial::panelTouchSenseReleaseEvent(HUIEvent* event)
{
    if (event == nullptr)
        return false;
    if (m_operated) {
        m_operated = false;
        emit dialOperated(false);
        update();
    }
    return true;
}

bool PADial::panelButtonPressEvent(HUIButtonEvent* event)
{
    if (event == nullptr)
        return false;
    m_panelButtonHeld = true;
    return true;
}

bool PADial::panelButtonReleaseEvent(HUIButtonEvent* event)
{
    if (event == nullptr)
        return false;
    // From here on the encoder steps normally again, unless its event asks for fine steps.
    m_panelButtonHeld = false;
    return true;
}

} // namespace UIWidgets
