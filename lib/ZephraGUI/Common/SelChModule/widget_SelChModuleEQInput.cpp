/*
 * Turns the screen encoder, the panel keys, the mouse and two-finger touches into changes of the
 * EQ's values. Encoder and keys act on the focused handle, and the knob assign decides which of
 * its values a turn reaches. A mouse press on the graph is only stored and a timer started; until
 * the press is acted on, moves drag nothing, and an early release carries it out itself. A pinch
 * stops that timer, so one gesture is not taken for both.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ_p.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQHandles.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "surface/surface_PanelLEDState.h"
#include "wmsg/ShowWarning.h"

#include "ModelFramework/IModelData.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include <cmath>

namespace ZEPHRA {

using namespace SelChEQDetail;

// ----- Panel keys and the screen encoder -----

void Widget_SelChModuleEQ::encoderHandle(PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool& returnConsumed)
{
    if (&widget != m_focusedHandle || event.panelId().index1() != kScreenEncoder) {
        returnConsumed = false;
        return;
    }
    // The first turn makes a plain push (1) a turned push (2), which keeps panelHandle from
    // toggling the assign on release.
    if (m_pushState == 1)
        m_pushState = 2;
    else if (m_pushState != 0 && m_pushState != 2)
        return;
    const int32_t index = handleIndex(m_focusedHandle);
    uint32_t slot = SlotNone;
    int32_t direction = 1;
    uint32_t stepMode = 2;
    switch (effectiveKnobAssign()) {
    case AssignF:
        slot = handleSlot(index, ColumnFrequency);
        // Turned while pushed: the push reaches for Q until it is released.
        if (m_pushState == 2 && isShown(m_strip->labelQ)) {
            // The assign itself is written, not just this step's slot; panelHandle puts F back on
            // release.
            writeKnobAssign(AssignQ);
            slot = handleSlot(index, ColumnQ);
            direction = -1;
        }
        break;
    case AssignG:
        slot = handleSlot(index, ColumnGain);
        stepMode = m_pushState == 2 || event.stepModeFlag() != 0 ? 1 : 2;
        break;
    case AssignQ:
        slot = handleSlot(index, ColumnQ);
        direction = -1;
        break;
    default:
        return;
    }
    // An acceleration of 0 still counts as one step. Q runs against the knob: a delta of 1 reaches
    // stepSlot as -1.
    const uint32_t steps = static_cast<uint32_t>(event.acceleration() == 0 ? 1 : event.acceleration());
    stepSlot(slot, event.delta() * direction, steps, stepMode);
}

// A release with the state still 1 was a click and toggles the assign; after a turn (2) it only
// ends the push.
void Widget_SelChModuleEQ::panelHandle(PAWidget& widget, UIWidgets::HUIButtonEvent& event, bool&)
{
    if (&widget != m_focusedHandle || event.panelId().index1() != kScreenEncoder)
        return;
    if (event.type() == UIWidgets::GUIEventTypes::instance().buttonPress) {
        m_pushState = 1;
        return;
    }
    if (event.type() != UIWidgets::GUIEventTypes::instance().buttonRelease)
        return;
    if (m_pushState == 1)
        toggleKnobAssign();
    m_pushState = 0;
    // Checked after the toggle as well, so Q does not outlast the release, whichever way it was
    // reached.
    if (slotInt(SlotKnobAssign) == AssignQ)
        writeKnobAssign(AssignF);
}

bool Widget_SelChModuleEQ::panelButtonPressEvent(UIWidgets::HUIButtonEvent* event)
{
    if (event == nullptr || event->panelId().index1() != kShiftKey)
        return true;
    // 1 is held down, 2 is held long enough for the gain reset, 0 is up.
    m_shiftState = 1;
    if (m_focusedHandle != nullptr && isShown(m_strip->labelG)) {
        // Kept from the press, so the reset goes to this handle even if the focus moves during the
        // hold.
        m_shiftHandle = m_focusedHandle;
        m_shiftHoldTimer.start();
    }
    return true;
}

void Widget_SelChModuleEQ::panelShiftHolded()
{
    // Tells the release that this press is used up, so it does not toggle the assign too.
    m_shiftState = 2;
    resetGain(handleIndex(m_shiftHandle));
    m_shiftHandle = nullptr;
}

bool Widget_SelChModuleEQ::panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event)
{
    if (event == nullptr || event->panelId().index1() != kShiftKey)
        return true;
    if (m_shiftState != 2)
        toggleKnobAssign();
    m_shiftState = 0;
    m_shiftHandle = nullptr;
    // A short press must not reset the gain after the key is up.
    m_shiftHoldTimer.stop();
    return true;
}

// Lights the Shift key while the focused handle's gain differs from its default, that is while
// holding the key has something to reset. `ledOff` darkens it even when the module is closed or
// its view is not on top; otherwise nothing is written then.
int32_t Widget_SelChModuleEQ::releaseShift(bool ledOff)
{
    if (!ledOff && (!isOwnerViewTop() || !isOpenModule()))
        return UIWidgets::kResultOk;
    bool lit = false;
    const int32_t index = handleIndex(m_focusedHandle);
    const uint32_t gain = handleSlot(index, ColumnGain);
    if (!ledOff && index >= 0 && isShown(m_strip->labelG) && gain != SlotNone) {
        int32_t error = 0;
        lit = modelData(gain)->getDefault(&error).getInteger() != slotInt(gain);
    }
    return Surface::setPanelLEDState("Shift", lit ? 1 : 0, 0);
}

// ----- Mouse and touch -----

int32_t Widget_SelChModuleEQ::handleAt(const QPoint& point) const
{
    // Disabled handles are found only with one knob on, so that actOnPress can answer with a
    // warning; at other times such a press counts as one beside the handles.
    return SelChEQHandles::nearestHandle(m_handles, *this, point, isOneKnobOn());
}

void Widget_SelChModuleEQ::stepRtaMode()
{
    m_rtaMode = (m_rtaMode + 1) % 3;
    // The editor has no analyser to show.
    if (m_rtaMode == RtaAnalyser && isEditor())
        m_rtaMode = RtaPiano;
    if (m_graph != nullptr)
        m_graph->update();
    // The timer runs only in analyser mode, and the test for 0 keeps a second one from starting.
    if (m_rtaMode == RtaAnalyser && m_graphTimer == 0)
        m_graphTimer = startTimer(kTimerMs, Qt::CoarseTimer);
    else if (m_rtaMode != RtaAnalyser)
        (void)killTimerIfRunning(m_graphTimer);
}

// Works from the stored press position, not from where the pointer has moved since. A handle wins
// over the overlay area it may cover.
void Widget_SelChModuleEQ::actOnPress()
{
    const int32_t index = handleAt(m_pressPos);
    m_rtaOffsetFocus = false;
    UIWidgets::PAButton* target = handle(index);
    if (target == nullptr) {
        if (kOverlayArea.contains(m_pressPos))
            stepRtaMode();
        (void)restoreFocus();
        return;
    }
    if (!target->isEnabled()) {
        shakeOneKnob();
        (void)showWarning("WMID_ONEKNOB_ENABLED");
        return;
    }
    // Set before setFocus, which can run the focus delegate before it returns.
    m_draggedHandle = target;
    // Qt sends no focus event to a widget that already has the focus, so setFocusedHandle is
    // called directly.
    if (target->hasFocus()) {
        setFocusedHandle(target, true);
    } else {
        target->setFocus(Qt::OtherFocusReason);
        target->raise();
    }
    target->setHandled(true);
    m_handleStartPos = target->pos();
    normaliseKnobAssign();
}

void Widget_SelChModuleEQ::dragTo(const QPoint& point)
{
    const int32_t index = handleIndex(m_draggedHandle);
    if (index < 0)
        return;
    if (!m_dragging) {
        // Once passed, the threshold no longer applies, so a drag can come back close to its
        // start.
        if ((point - m_pressPos).manhattanLength() <= kDragThreshold)
            return;
        m_dragging = true;
    }
    // Reckoned from the start of the drag, so rounding does not add up. Handle at (100, 50), press
    // at (120, 60), pointer at (130, 55): moved is (110, 45).
    QPoint moved = m_handleStartPos + (point - m_pressPos);
    // The pass filters move only along the frequency axis.
    if (isPassFilterHandle(index))
        moved.setY(m_handleStartPos.y());
    setValuesFromHandle(index, moved);
    placeHandle(index);
}

void Widget_SelChModuleEQ::mouseGraph(PAWidget&, QMouseEvent& event, bool&)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // 0 or more means a pinch is under way; -1 means none.
        if (m_pinchDistance >= 0)
            return;
        m_pressPos = event.pos();
        m_pointer = m_pressPos;
        m_dragging = false;
        (void)killTimerIfRunning(m_pressTimer);
        // The delay leaves time for a second finger, with which touchGraph cancels the press.
        m_pressTimer = startTimer(kPressDelayMs, Qt::CoarseTimer);
        return;
    case QEvent::MouseMove:
        m_pointer = event.pos();
        if (m_pressTimer == 0)
            dragTo(m_pointer);
        return;
    case QEvent::MouseButtonRelease:
        // Released before the timer fired: press and drag are made up here, so a quick flick still
        // moves the handle.
        if (m_pressTimer != 0) {
            (void)killTimerIfRunning(m_pressTimer);
            actOnPress();
            dragTo(event.pos());
        }
        if (m_draggedHandle != nullptr) {
            if (!m_dragging && m_focusedHandle == m_previousHandle)
                toggleKnobAssign();
            m_draggedHandle->setHandled(false);
            m_draggedHandle = nullptr;
            m_dragging = false;
        }
        return;
    default:
        return;
    }
}

void Widget_SelChModuleEQ::mouseHandle(PAWidget& widget, QMouseEvent& event, bool&)
{
    const int32_t index = handleIndex(&widget);
    if (event.type() == QEvent::MouseButtonDblClick && !isOneKnobOn()) {
        resetGain(index);
        return;
    }
    // Not the handle's: the graph gets it.
    event.ignore();
}

void Widget_SelChModuleEQ::touchGraph(PAWidget&, QTouchEvent& event, bool& returnConsumed)
{
    if (isOneKnobOn()) {
        returnConsumed = false;
        return;
    }
    const int32_t index = handleIndex(m_focusedHandle);
    const uint32_t q = handleSlot(index, ColumnQ);
    const int touching = SelChEQHandles::fingersDown(event);
    // Anything but two fingers on a focused band with a shown Q ends the pinch and lets mouse
    // presses through again.
    if (index < 0 || m_draggedHandle != nullptr || !isShown(m_strip->labelQ) || q == SlotNone || touching != 2) {
        m_pinchDistance = -1;
        returnConsumed = false;
        return;
    }
    // A pinch is no press.
    (void)killTimerIfRunning(m_pressTimer);
    const QList<QTouchEvent::TouchPoint>& points = event.touchPoints();
    const qreal distance = std::abs(points[0].pos().x() - points[1].pos().x());
    // The first two-finger event only sets the distance to measure from.
    if (m_pinchDistance < 0) {
        m_pinchDistance = int32_t(distance);
        return;
    }
    // Fingers moving together give positive steps. The fraction is cut off, and the old distance
    // stays until small moves add up to a whole step.
    const int32_t steps = int32_t((m_pinchDistance - distance) / double(kPinchStepPixels));
    if (steps == 0)
        return;
    stepSlot(q, steps, 0, 2);
    m_pinchDistance = int32_t(distance);
}

void Widget_SelChModuleEQ::mouseRTAOffset(PAWidget&, QMouseEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    if (event.type() != QEvent::MouseButtonPress)
        return;
    // Set before the module is opened, so code run by the opening can already see it; actOnPress
    // clears it.
    m_rtaOffsetFocus = true;
    (void)setParameterValue(KVariant(kModuleId), SlotOpenModule);
}

// Null is refused and leaves the widget set before in place.
int32_t Widget_SelChModuleEQ::setRTAOffsetWidget(UIWidgets::PAWidget* widget)
{
    if (widget == nullptr)
        return UIWidgets::kResultFailed;
    m_rtaOffsetWidget = widget;
    connect(widget, &UIWidgets::PAWidget::delegateMouseEvent, this, &Widget_SelChModuleEQ::mouseRTAOffset);
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
