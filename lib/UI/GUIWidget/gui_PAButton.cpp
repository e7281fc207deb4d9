/*
 * A button that shows the face of its current state, read from the model or from a local index.
 * Mouse events move through phases and, at once or after a hold time, call press() and release().
 * These keep a bit mask of the pressing sources and change the state as the mode says, through
 * setState(), where listeners may refuse. Painting looks the state up again each time, so no copy
 * of the model's value is kept.
 */
#include "UI/GUIWidget/gui_PAButton.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"

#include "ModelFramework/IModelData.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace UIWidgets {

namespace {
    constexpr int kDragDistance = 30;
    constexpr uint32_t kHighestMode = 4;
} // namespace

// A mode outside 0 to 4 becomes 0 here, whereas setButtonMode() refuses it and keeps the old one.
PAButton::PAButton(QWidget* parent, int32_t mode, const QString& text, int32_t holdTime)
    : PAWidget(parent)
    , m_mode(mode >= 0 && static_cast<uint32_t>(mode) <= kHighestMode ? mode : 0)
    , m_holdTime(holdTime)
    , m_text(text)
{
}

int32_t PAButton::addState(const KVariant& value, int32_t fontKey, const char* textColourName, const char* icon,
    const char* iconWhenHandled, int32_t backgroundType, const char* background, const char* backgroundWhenHandled)
{
    const QColor colour = textColourName != nullptr ? QColor(QString::fromLatin1(textColourName)) : QColor();
    m_states.push_back(ButtonFace { value,
        FaceStyle { fontKey, colour, icon, iconWhenHandled, backgroundType, background, backgroundWhenHandled } });
    return kResultOk;
}

void PAButton::clearStates()
{
    m_states.clear();
}

void PAButton::setStateValue(int32_t index, const KVariant& value)
{
    if (index < 0 || index >= stateCount()) {
        K_DBGBRK();
        return;
    }
    m_states[static_cast<size_t>(index)].value = value;
}

int32_t PAButton::setButtonMode(uint32_t mode)
{
    if (mode > kHighestMode)
        return kResultFailed;
    m_mode = static_cast<int32_t>(mode);
    return kResultOk;
}

int32_t PAButton::setHoldTime(int32_t milliseconds)
{
    m_holdTime = milliseconds;
    return kResultOk;
}

// With the model in use, this is the first state whose value equals the model's, 0 when none does
// and -1 without data. For states valued 0, 5 and 9, a model value of 9 gives 2 and a value of 7
// gives 0.
int32_t PAButton::state() const
{
    if (!m_useModelState)
        return m_localState;
    ModelFramework::IModelData* data = modelData(0);
    if (data == nullptr)
        return -1;
    for (size_t index = 0; index < m_states.size(); ++index) {
        int32_t error = 0;
        const KVariant current = data->getValue(0, nullptr, &error);
        if (current == m_states[index].value)
            return static_cast<int32_t>(index);
    }
    return 0;
}

void PAButton::setUseModelState(bool useModelState)
{
    m_useModelState = useModelState;
}

bool PAButton::isOn() const
{
    const int32_t current = state();
    return current != 0 && current != -1;
}

int32_t PAButton::setState(int32_t index, bool confirm)
{
    if (index < 0 || index >= stateCount())
        return kResultFailed;
    if (confirm) {
        // Passed by reference, so a directly connected slot can clear it during the emit. Without
        // listeners the change goes through.
        bool accepted = true;
        emit confirmStateChange(this, accepted);
        if (!accepted)
            return kResultFailed;
    }
    // Lets release() in mode 1 tell a press that switched the button on from one that found it on.
    m_changedDuringPress = true;
    if (m_useModelState) {
        ModelFramework::IModelData* data = modelData(0);
        // A refused write is reported by the model itself; the next paint shows the real value.
        if (data != nullptr)
            data->setValue(m_states[static_cast<size_t>(index)].value, m_writeFlag);
    } else {
        m_localState = index;
    }
    emit stateChanged(this);
    return kResultOk;
}

int32_t PAButton::press(uint32_t sources)
{
    const bool wasPressed = m_pressSources != 0;
    m_pressSources |= sources;
    // Only the first source starts a press. Source 1 followed by source 2 makes the mask 3 but
    // emits pressed() once.
    if (wasPressed == (m_pressSources != 0))
        return kResultOk;
    setHandled(true);
    // Modes 1 and 3 switch on at the press and mode 4 steps to the next state; modes 0 and 2
    // change nothing yet.
    if (m_mode == 1 || m_mode == 3) {
        if (!isOn())
            setState(1, true);
    } else if (m_mode == 4) {
        const int32_t next = state() + 1;
        // Wraps round: with three states, 2 is followed by 0. A state of -1 also leads to 0.
        setState(next < stateCount() ? next : 0, true);
    }
    emit pressed(this);
    update();
    return kResultOk;
}

int32_t PAButton::release(uint32_t sources)
{
    const bool wasPressed = m_pressSources != 0;
    m_pressSources &= ~sources;
    if (m_mode == 0) {
        setState(isOn() ? 0 : 1, true);
    } else if (m_mode == 1) {
        // Mode 1 switches off when the last source lets go, unless this press changed the state.
        // From off, the first press sets state 1 and its release keeps it; the second press finds
        // the button on and its release sets 0.
        const bool lastSourceGone = wasPressed && m_pressSources == 0;
        if (lastSourceGone && !m_changedDuringPress && isOn())
            setState(0, true);
    }
    // Cleared after the mode's step, since setState() above sets it again and the next press has
    // to start without it.
    m_changedDuringPress = false;
    setHandled(false);
    update();
    if (!m_releaseSuppressed)
        emit released(this);
    m_releaseSuppressed = false;
    return kResultOk;
}

// Ends the press without the mode's release step: a state the press has already set stays, and
// listeners hear cancelled().
void PAButton::dropPress()
{
    m_pressSources = 0;
    m_changedDuringPress = false;
    setHandled(false);
    emit cancelled(this);
    update();
}

int32_t PAButton::cancelPress()
{
    if (isPressed())
        dropPress();
    return kResultOk;
}

int32_t PAButton::cancelHold(int32_t)
{
    // Only mode 2 gives up a hold. Dropping the press also clears the handled mark, so further
    // moves of the same drag stop here.
    if (m_mode != 2 || !isHandled())
        return kResultOk;
    if (isPressed())
        dropPress();
    // Makes the release that still follows the drag silent; release() resets this, so it covers
    // one release.
    m_releaseSuppressed = true;
    return kResultOk;
}

int32_t PAButton::clearChangedFlag()
{
    m_changedDuringPress = false;
    return kResultOk;
}

void PAButton::setText(const QString& text)
{
    m_text = text;
    update();
}

void PAButton::setAlignment(int32_t alignment)
{
    m_alignment = alignment;
    update();
}

void PAButton::setLineSpacing(int32_t spacing)
{
    m_lineSpacing = spacing;
    update();
}

bool PAButton::panelButtonPressEvent(HUIButtonEvent* event)
{
    return event != nullptr;
}

bool PAButton::panelButtonReleaseEvent(HUIButtonEvent* event)
{
    return event != nullptr;
}

bool PAButton::isBeyondDragDistance(const QPoint& point) const
{
    // Sums both axes: 20 across and 10 down is exactly 30 and still within, 20 and 11 is beyond.
    return (point - m_pressPoint).manhattanLength() > kDragDistance;
}

void PAButton::killHoldTimer()
{
    if (m_holdTimer != 0)
        killTimer(m_holdTimer);
    m_holdTimer = 0;
}

void PAButton::timerEvent(QTimerEvent* event)
{
    if (event == nullptr || m_holdTimer == 0 || event->timerId() != m_holdTimer)
        return;
    // Qt timers repeat, so this one is killed at its first tick to give one press for each hold.
    killHoldTimer();
    press(kSourceMouse);
    m_pressPhase = PhasePressed;
}

void PAButton::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr || !isClickable())
        return;
    m_pressPoint = event->pos();
    if (m_holdTime == 0) {
        press(kSourceMouse);
        m_pressPhase = PhasePressed;
        return;
    }
    killHoldTimer();
    m_holdTimer = startTimer(m_holdTime, Qt::CoarseTimer);
    if (m_holdTimer == 0)
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "<< PAButton::mousePressEvent - couldn't start timer");
    else
        m_pressPhase = PhaseHoldPending;
    // Qt offers an ignored mouse event to the parent widget, which can so follow a drag while the
    // press is undecided.
    event->ignore();
}

void PAButton::mouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr || !isClickable())
        return;
    switch (m_pressPhase) {
    case PhaseHoldPending:
        // Moved away before the hold time was over: press() has not run, and the later release
        // will not run it either.
        if (isBeyondDragDistance(event->pos())) {
            killHoldTimer();
            event->ignore();
            m_pressPhase = PhaseAbandoned;
        }
        break;
    case PhaseAbandoned:
        event->ignore();
        break;
    case PhasePressed:
        // After a completed hold any move cancels it. Without a hold time the pointer must first
        // pass the drag distance, and m_moved remembers that even if it comes back.
        if (m_holdTime != 0) {
            cancelHold(0);
        } else {
            if (!m_moved && isBeyondDragDistance(event->pos()))
                m_moved = true;
            if (m_moved)
                cancelHold(0);
        }
        break;
    default:
        break;
    }
}

void PAButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr || !isClickable())
        return;
    m_moved = false;
    switch (m_pressPhase) {
    case PhaseHoldPending:
        // Let go before the hold time was over: this counts as a click, so press and release run
        // together.
        killHoldTimer();
        press(kSourceMouse);
        release(kSourceMouse);
        event->ignore();
        break;
    case PhaseAbandoned:
        event->ignore();
        break;
    case PhasePressed:
        release(kSourceMouse);
        if (m_holdTime != 0)
            event->ignore();
        break;
    default:
        break;
    }
    m_pressPhase = PhaseIdle;
}

void PAButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press of a double click; without it, fast
    // clicking would lose presses.
    mousePressEvent(event);
}

void PAButton::keyPressEvent(QKeyEvent* event)
{
    if (event != nullptr)
        event->accept();
}

void PAButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event != nullptr)
        event->accept();
}

void PAButton::focusOutEvent(QFocusEvent*)
{
    update();
}

void PAButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    int32_t current = state();
    if (!isEnabled() || current < 0) {
        // Qt does not clear the ground under a widget that paints opaquely, so black goes below
        // the translucent face.
        if (isOpaquePaintEvent())
            painter.fillRect(area, Qt::black);
        painter.setOpacity(kDisabledOpacity);
        // Without model data the first face is drawn, dimmed.
        if (current < 0)
            current = 0;
    }
    // Fails when there are no states, or when clearStates() left the local index beyond the states
    // added since.
    if (current < stateCount())
        paintFace(painter, area, m_alignment, m_text, m_states[static_cast<size_t>(current)].style, isHandled(),
            strikeOut(), m_lineSpacing);
    else
        fillDisabledRect(painter, area);
}

} // namespace UIWidgets
