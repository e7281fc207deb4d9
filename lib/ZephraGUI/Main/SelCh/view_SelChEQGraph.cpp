/*
 * Maps pointer, touch, encoder and Shift input on the equaliser graph to model values, and draws
 * the curve and handles back from those values. Input is resolved to a handle index, then through
 * kHandles to a model slot, and written through m_localValue. The focused handle is the state that
 * the parts share: labels, knob assignment, blinking, Shift LED and the painted curve follow it,
 * so it changes through setFocusedHandle or the focus-out branch of focusHandle. The curve is
 * cached in m_pixmap and repainted there when m_dirty is set. A press takes effect after a short
 * timer or on release, which leaves a second finger time to turn it into a pinch.
 */
#include "ZephraGUI/Main/SelCh/view_SelChEQ.h"
#include "ZephraGUI/Main/SelCh/view_SelChEQ_p.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_LinearConversion.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/SelChModule/view_SelChEQLayout.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQHandles.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "surface/surface_PanelLEDState.h"
#include "wmsg/ShowWarning.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace ZEPHRA {

using namespace SelChEQPage;

namespace {
    QPixmap image(const char* path)
    {
        return UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(path));
    }
} // namespace

// ----- Handles and their values -----

UIWidgets::PAButton* View_SelChEQ::handle(int32_t index) const
{
    // An index outside the table gives null, so handle(handleIndex(widget)) can be used on a
    // widget that is no handle: -1 comes back as null.
    return index >= 0 && index < kHandleCount ? m_handles[size_t(index)] : nullptr;
}

// Searches by pointer. The null test keeps a null widget from matching an empty entry in
// m_handles.
int32_t View_SelChEQ::handleIndex(const QWidget* widget) const
{
    for (int32_t index = 0; index < kHandleCount; ++index) {
        if (widget != nullptr && m_handles[size_t(index)] == widget)
            return index;
    }
    return -1;
}

// Resolves a handle and column to a slot that has model data; callers may therefore dereference
// modelData(slot) once they have ruled out SlotNone. Index 2 with ColumnGain gives slot 13, while
// index 0 with ColumnGain gives SlotNone. The column itself is not range-checked.
uint32_t View_SelChEQ::handleSlot(int32_t index, int32_t column) const
{
    if (index < 0 || index >= kHandleCount)
        return SlotNone;
    const uint32_t slot = kHandles[index].columns[column];
    // An unbound slot is never written.
    return slot != SlotNone && modelData(slot) != nullptr ? slot : SlotNone;
}

// A handle without a type slot reports 0, which differs from kSwitchedBandType, so it is not
// mistaken for a switched band.
int32_t View_SelChEQ::handleType(int32_t index) const
{
    const uint32_t slot = handleSlot(index, ColumnType);
    return slot == SlotNone ? 0 : parameterInt(slot);
}

// A band of type 2 still has a gain slot, but its gain is not used: the handle stays at mid-height
// and a vertical drag writes nothing.
bool View_SelChEQ::hasGain(int32_t index) const
{
    return handleSlot(index, ColumnGain) != SlotNone && handleType(index) != kSwitchedBandType;
}

// isVisibleTo asks whether the widget would show if this view did, so handles can be placed while
// the page itself is still hidden.
bool View_SelChEQ::isShown(const QWidget* widget) const
{
    return widget != nullptr && widget->isVisibleTo(this);
}

// The number of index steps for a handle's frequency, one per plot pixel. placeHandle and
// moveHandleTo must use the same count, or a handle would jump away from the pointer after a drag.
uint32_t View_SelChEQ::frequencySteps(int32_t index) const
{
    if (index == HandleHP)
        return uint32_t(m_highPassExtent);
    if (index == HandleLP)
        return uint32_t(m_lowPassExtent);
    return kPlotWidth;
}

// Measures both pass filters on the scale of the low band's frequency. If a filter's highest
// frequency falls at index 200 of 600, its whole range is spread over the first 200 pixels, in
// line with the bands' axis.
void View_SelChEQ::computeExtents()
{
    // The pass filters reach as far as their highest frequency lies on the bands' scale; an
    // unbound filter still gets one step.
    const auto extent = [this](uint32_t filterSlot) -> int32_t {
        ModelFramework::IModelData* filter = modelData(filterSlot);
        ModelFramework::IModelData* scale = modelData(SlotLowFrequency);
        const Expression::IExpression* conversion = expression(SlotLowFrequency);
        if (filter == nullptr || scale == nullptr)
            return 1;
        int32_t error = 0;
        const KVariant highest = filter->getMaximum(&error);
        KVariant value;
        UIWidgets::ValueInfo info;
        (void)m_localValue.readValueInfo(value, info, scale);
        uint32_t index = 0;
        // Without an expression the scale is taken as linear. A failed conversion counts as index
        // 0, which the lower bound below raises to one step.
        if (conversion == nullptr)
            index = UIWidgets::LinearConversion::toIndex(highest, kPlotWidth, info.minimum, info.maximum);
        else if (conversion->toIndex(index, kPlotWidth, highest, info) < 0)
            index = 0;
        return std::max<int32_t>(1, int32_t(index));
    };
    m_highPassExtent = extent(SlotHPFFrequency);
    m_lowPassExtent = extent(SlotLPFFrequency);
}

// Positions a handle from its model values, the inverse of moveHandleTo. With frequency index 300
// and a handle 82 wide, the left edge is 21 + 300 - 41 = 280. A hidden handle is left where it is.
void View_SelChEQ::placeHandle(int32_t index)
{
    UIWidgets::PAButton* target = handle(index);
    if (!isShown(target))
        return;
    const uint32_t frequency = handleSlot(index, ColumnFrequency);
    const int32_t x = frequency == SlotNone
        ? 0
        : int32_t(m_localValue.valueIndex(modelData(frequency), expression(frequency), frequencySteps(index)));
    // Handles without a usable gain sit on the middle line, 138 pixels down.
    int32_t y = kPlotHeight / 2;
    if (hasGain(index)) {
        const uint32_t gain = handleSlot(index, ColumnGain);
        // Gain grows upwards while y grows downwards, hence the subtraction: index 276 lands on
        // the top edge and index 0 on the bottom.
        y = kPlotHeight - int32_t(m_localValue.valueIndex(modelData(gain), expression(gain), kPlotHeight));
    }
    target->move(kPlotLeft + x - target->width() / 2, kPlotTop + y - target->height() / 2);
}

// Writes the values that belong to a handle centre given in the page's coordinates. Centre (321,
// 180) gives dx 300 and dy 138, so the gain index is 276 - 138 = 138. It does not move the widget;
// dragTo calls placeHandle for that.
void View_SelChEQ::moveHandleTo(int32_t index, const QPoint& centre)
{
    if (!isShown(handle(index)))
        return;
    // Clamping comes before the unsigned casts below, where a negative offset would wrap to a huge
    // index.
    const int32_t dx = std::clamp(centre.x() - kPlotLeft, 0, kPlotWidth);
    const int32_t dy = std::clamp(centre.y() - kPlotTop, 0, kPlotHeight);
    const uint32_t frequency = handleSlot(index, ColumnFrequency);
    if (frequency != SlotNone)
        (void)m_localValue.setValueFromIndex(
            modelData(frequency), expression(frequency), uint32_t(dx), frequencySteps(index));
    if (hasGain(index)) {
        const uint32_t gain = handleSlot(index, ColumnGain);
        (void)m_localValue.setValueFromIndex(modelData(gain), expression(gain), uint32_t(kPlotHeight - dy), kPlotHeight);
    }
}

// Ignores SlotNone, so callers can pass the result of handleSlot without testing it.
void View_SelChEQ::stepSlot(uint32_t slot, int32_t delta, uint32_t speed, uint32_t acceleration)
{
    if (slot != SlotNone)
        (void)m_localValue.stepValue(modelData(slot), expression(slot), delta, speed, acceleration, 0);
}

// Tests the slot and not hasGain, so a switched band's stored gain is reset too. An index of -1
// resolves to SlotNone and does nothing.
void View_SelChEQ::resetGain(int32_t index)
{
    const uint32_t gain = handleSlot(index, ColumnGain);
    if (gain != SlotNone)
        (void)m_localValue.resetToDefault(modelData(gain), expression(gain));
}

// ----- The curve -----

int32_t View_SelChEQ::renderCurve()
{
    if (m_graph == nullptr || m_pixmap == nullptr)
        return UIWidgets::kResultFailed;
    // Callers that need a repaint mark the curve dirty first; with a clean cache this returns
    // success without drawing.
    if (!m_dirty)
        return UIWidgets::kResultOk;
    // The cache holds the curve alone and is laid over the background and foot in paintGraph, so
    // it must start transparent or old curves would show through.
    m_pixmap->fill(Qt::transparent);
    {
        // The inner scope ends this painter before the graph is asked to repaint from the same
        // pixmap.
        QPainter painter(m_pixmap.get());
        m_curve.paintCurve(painter, SelChEQGraph::readSnapshot(*this), channel().getKind(),
            handleIndex(m_focusedHandle), isOneKnobOn());
    }
    m_graph->update();
    m_dirty = false;
    return UIWidgets::kResultOk;
}

// Paints back to front: background, then analyser or piano, then the curve. The order matters
// because later layers cover earlier ones.
void View_SelChEQ::paintGraph(PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    painter.drawPixmap(0, 0, image(kGraphBackground));
    if (m_foot == FootAnalyser && !isEditor()) {
        m_curve.paintAnalyser(painter, ZephraMeterPool::getInstance().group(SelChEQGraph::kAnalyserMeterBlock),
            parameterInt(SlotRTAOffset), widget.width());
    } else if (m_foot == FootPiano) {
        const QPixmap piano = image(kPiano);
        painter.drawPixmap(0, widget.height() - piano.height(), piano);
    }
    if (m_pixmap != nullptr) {
        painter.drawPixmap(0, 0, *m_pixmap);
    } else {
        // Without a cache the curve is drawn straight onto the widget at this paint.
        m_curve.paintCurve(painter, SelChEQGraph::readSnapshot(*this), channel().getKind(),
            handleIndex(m_focusedHandle), isOneKnobOn());
    }
}

void View_SelChEQ::paintHandle(PAWidget& widget, QPaintEvent&, bool&)
{
    auto* target = qobject_cast<UIWidgets::PAButton*>(&widget);
    // A widget that is no PAButton casts to null and yields -1, so the return below comes before
    // target is dereferenced.
    const int32_t index = handleIndex(target);
    if (index < 0)
        return;
    QPainter painter(target);
    SelChEQHandles::paintHandle(painter, *target, target == m_focusedHandle, knobAssign(), m_blink.currentValue(),
        { kHandleStatic, kHandles[index].image, kHandles[index].handledImage, kFocusRing, kFocusRingF, kFocusRingG,
            kFocusRingQ });
}

void View_SelChEQ::updateFocusHandle()
{
    if (m_focusedHandle != nullptr)
        m_focusedHandle->update();
}

// ----- Focus and the Shift LED -----

int32_t View_SelChEQ::setFocusedHandle(UIWidgets::PAButton* target, bool keepPrevious)
{
    // Must run before m_focusedHandle is overwritten. With keepPrevious the old handle is
    // remembered, which lets mouseGraph recognise a tap on a handle that was already focused.
    m_previousHandle = keepPrevious ? m_focusedHandle : nullptr;
    m_focusedHandle = target;
    (void)updateLabels();
    (void)normalizeKnobAssign();
    (void)updateBandTypeButton();
    // focusSelectedBand reads this number back as an index into m_handles. Clearing the focus
    // writes nothing, so the last selected band can be restored later.
    if (target != nullptr) {
        (void)setParameterValue(KVariant(static_cast<uint32_t>(target->tag() - kFirstHandleTag)), SlotBandSelect);
        // QTimeLine complains when started while running, and a blink under way carries on across
        // a change of handle.
        if (m_blink.state() != QTimeLine::Running)
            m_blink.start();
    } else {
        m_blink.stop();
    }
    (void)updateShiftLed(target == nullptr);
    // The curve is painted with the focused handle's index, so a new focus makes the cache stale.
    // Marking comes first, since renderCurve skips a clean cache.
    markDirty();
    (void)renderCurve();
    update();
    return UIWidgets::kResultOk;
}

// A handle that already has the focus gets no new focus-in event, so the state is set directly.
// The failure result means that no focus was moved, not that the state was left unset.
int32_t View_SelChEQ::focusHandleWidget(UIWidgets::PAButton* target)
{
    if (target == nullptr || target->hasFocus()) {
        (void)setFocusedHandle(target, false);
        return UIWidgets::kResultFailed;
    }
    // Its focus-in makes it the focused handle.
    target->setFocus(Qt::OtherFocusReason);
    target->raise();
    return UIWidgets::kResultOk;
}

int32_t View_SelChEQ::focusSelectedBand(int32_t)
{
    ModelFramework::IModelData* selected = modelData(SlotBandSelect);
    if (selected == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t band = parameterInt(SlotBandSelect);
    // A stored band outside the table leaves the focus untouched; the index is used on m_handles
    // directly below.
    if (band < 0 || band >= kHandleCount)
        return UIWidgets::kResultFailed;
    UIWidgets::PAButton* target = m_handles[size_t(band)];
    // If the stored band is hidden, L takes its place; if L is hidden too, the focus is cleared.
    if (!isShown(target))
        target = isShown(m_handles[HandleL]) ? m_handles[HandleL] : nullptr;
    if (target != nullptr && !target->hasFocus()) {
        target->setFocus(Qt::OtherFocusReason);
        target->raise();
        return UIWidgets::kResultOk;
    }
    (void)setFocusedHandle(target, false);
    return UIWidgets::kResultFailed;
}

// Tries the given widget first, then the one-knob slider while one-knob mode is on, then the
// stored band. Nothing happens unless this is the top view.
int32_t View_SelChEQ::restoreFocus(QWidget* widget)
{
    if (!isTopView())
        return UIWidgets::kResultFailed;
    if (widget != nullptr && widget->isVisible() && widget->isEnabled()) {
        // A handle goes through focusHandleWidget so that its focus state follows; for other
        // widgets the focused handle is cleared before they take the keyboard focus.
        if (auto* target = handle(handleIndex(widget)))
            return focusHandleWidget(target);
        (void)setFocusedHandle(nullptr, false);
        widget->setFocus(Qt::OtherFocusReason);
        return UIWidgets::kResultOk;
    }
    if (isOneKnobOn()) {
        if (m_controls->oneKnobSlider != nullptr)
            m_controls->oneKnobSlider->setFocus(Qt::OtherFocusReason);
        (void)setFocusedHandle(nullptr, false);
        return UIWidgets::kResultOk;
    }
    return focusSelectedBand(channel().getKind());
}

void View_SelChEQ::focusHandle(PAWidget& widget, QFocusEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    auto* target = handle(handleIndex(&widget));
    if (target == nullptr)
        return;
    if (event.type() == QEvent::FocusIn) {
        (void)setFocusedHandle(target, false);
        return;
    }
    // When the focus has passed to another handle, that handle's focus-in sets the state; clearing
    // it here would drop the labels and the blink between the two.
    const bool anyFocused = std::any_of(
        m_handles.begin(), m_handles.end(), [](const UIWidgets::PAButton* h) { return h != nullptr && h->hasFocus(); });
    if (event.type() != QEvent::FocusOut || anyFocused)
        return;
    m_focusedHandle = nullptr;
    m_previousHandle = nullptr;
    (void)updateLabels();
    (void)normalizeKnobAssign();
    (void)updateBandTypeButton();
    m_blink.stop();
    (void)updateShiftLed(true);
    markDirty();
    (void)renderCurve();
    update();
}

// Lights the LED when the focused band's gain differs from its default: with default 0, a gain of
// 30 lights it and 0 turns it off. Passing true for off forces it dark.
int32_t View_SelChEQ::updateShiftLed(bool off)
{
    bool lit = false;
    const int32_t index = handleIndex(m_focusedHandle);
    const uint32_t gain = handleSlot(index, ColumnGain);
    // The slot test also guards the modelData(gain) dereference below.
    if (!off && index >= 0 && isLabelVisible(2) && gain != SlotNone) {
        int32_t error = 0;
        lit = modelData(gain)->getDefault(&error).getInteger() != parameterInt(gain);
    }
    return Surface::setPanelLEDState("Shift", lit ? 1 : 0, 0);
}

// ----- Keys and the screen encoder -----

void View_SelChEQ::encoderHandle(PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool& returnConsumed)
{
    if (&widget != m_focusedHandle || event.panelId().index1() != kScreenEncoder) {
        returnConsumed = false;
        return;
    }
    // m_pushState is 0 when released, 1 when pushed and 2 once turned while pushed. State 2 keeps
    // the release from toggling the knob assignment.
    if (m_pushState == 1)
        m_pushState = 2;
    const int32_t index = handleIndex(m_focusedHandle);
    uint32_t slot = SlotNone;
    int32_t direction = 1;
    uint32_t acceleration = 2;
    switch (knobAssign()) {
    case AssignF:
        slot = handleSlot(index, ColumnFrequency);
        // Turned while pushed: Q until the push is released.
        if (m_pushState == 2 && isLabelVisible(0)) {
            (void)setKnobAssign(AssignQ);
            // The slot is switched within the same event, so the turn that starts the Q mode
            // already steps Q.
            slot = handleSlot(index, ColumnQ);
            // Q runs against the knob: a delta of 3 steps it by -3.
            direction = -1;
        }
        break;
    case AssignG:
        slot = handleSlot(index, ColumnGain);
        // Gain takes acceleration argument 1 while the knob is pushed or the step mode flag is
        // set, and 2 otherwise.
        acceleration = m_pushState == 2 || event.stepModeFlag() != 0 ? 1 : 2;
        break;
    case AssignQ:
        slot = handleSlot(index, ColumnQ);
        direction = -1;
        break;
    default:
        return;
    }
    stepSlot(slot, event.delta() * direction, uint32_t(event.acceleration()), acceleration);
}

void View_SelChEQ::panelHandle(PAWidget& widget, UIWidgets::HUIButtonEvent& event, bool&)
{
    if (&widget != m_focusedHandle || event.panelId().index1() != kScreenEncoder)
        return;
    if (event.type() == UIWidgets::GUIEventTypes::instance().buttonPress) {
        m_pushState = 1;
        return;
    }
    if (event.type() != UIWidgets::GUIEventTypes::instance().buttonRelease)
        return;
    // A push without a turn toggles the assignment.
    if (m_pushState == 1)
        (void)toggleKnobAssign();
    m_pushState = 0;
    // Falls back to frequency on release, which ends the Q mode begun by turning while pushed.
    if (knobAssign() == AssignQ)
        (void)setKnobAssign(AssignF);
}

bool View_SelChEQ::panelButtonPressEvent(UIWidgets::HUIButtonEvent* event)
{
    if (event == nullptr || event->panelId().index1() != kShiftKey)
        return true;
    // m_holdState is 1 while the key is down, 2 after a hold has reset the gain and 0 after
    // release.
    m_holdState = 1;
    if (m_focusedHandle != nullptr && isLabelVisible(2)) {
        // The handle is remembered at the press, so a focus change during the hold does not
        // redirect the reset to another band.
        m_heldHandle = m_focusedHandle;
        m_holdTimer.start();
    }
    return true;
}

// State 2 makes the coming release skip the toggle, so one hold does not also change the knob
// assignment.
void View_SelChEQ::panelShiftHolded()
{
    m_holdState = 2;
    resetGain(handleIndex(m_heldHandle));
}

bool View_SelChEQ::panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event)
{
    if (event == nullptr || event->panelId().index1() != kShiftKey)
        return true;
    if (m_holdState != 2)
        (void)toggleKnobAssign();
    m_holdState = 0;
    m_heldHandle = nullptr;
    // An early release stops the timer, so a short press toggles without resetting the gain.
    m_holdTimer.stop();
    return true;
}

// ----- Pointer and touch -----

int32_t View_SelChEQ::handleAt(const QPoint& point) const
{
    return SelChEQHandles::nearestHandle(m_handles, *this, point, isOneKnobOn());
}

void View_SelChEQ::switchFoot()
{
    m_foot = (m_foot + 1) % 3;
    // The editor has no analyser to show.
    if (m_foot == FootAnalyser && isEditor())
        m_foot = FootPiano;
    if (m_graph != nullptr)
        m_graph->update();
    // A timer id of 0 means that none is running. Testing it prevents a second timer, and leaving
    // the analyser stops the periodic repaints.
    if (m_foot == FootAnalyser && m_analyserTimer == 0) {
        m_analyserTimer = startTimer(kTimerMs, Qt::CoarseTimer);
    } else if (m_foot != FootAnalyser && m_analyserTimer != 0) {
        killTimer(m_analyserTimer);
        m_analyserTimer = 0;
    }
}

// Acts on the point of the press, not on the current pointer, so movement during the delay does
// not pick a neighbouring handle.
void View_SelChEQ::pick()
{
    UIWidgets::PAButton* target = handle(handleAt(m_pressPoint));
    if (target == nullptr) {
        if (SelChEQLayout::kOverlayRect.contains(m_pressPoint))
            switchFoot();
        return;
    }
    // A disabled handle answers with a shake and a warning, and no drag begins.
    if (!target->isEnabled()) {
        shakeOneKnob();
        (void)showWarning("WMID_ONEKNOB_ENABLED");
        return;
    }
    m_draggedHandle = target;
    // A focused handle gets no focus-in, so the state is set here and the previous handle kept:
    // releasing without movement then toggles the assignment. An unfocused handle is selected
    // through its focus-in, which keeps no previous handle, so the first tap does not toggle.
    if (target->hasFocus()) {
        (void)setFocusedHandle(target, true);
    } else {
        target->setFocus(Qt::OtherFocusReason);
        target->raise();
    }
    target->setHandled(true);
    // dragTo adds the pointer's offset to this position.
    m_dragStart = target->pos();
    (void)normalizeKnobAssign();
}

void View_SelChEQ::dragTo(const QPoint& point)
{
    if (m_draggedHandle == nullptr)
        return;
    // The threshold counts until it is first exceeded; after that the handle follows even when the
    // pointer returns close to the press point.
    if (!m_moved) {
        if ((point - m_pressPoint).manhattanLength() <= kDragThreshold)
            return;
        m_moved = true;
    }
    const int32_t index = handleIndex(m_draggedHandle);
    // Offsetting from the press keeps the grabbed spot under the pointer. Start (280, 100), press
    // (300, 120) and point (330, 120) give (310, 100).
    QPoint topLeft = m_dragStart + (point - m_pressPoint);
    // The pass filters move along the frequency axis only.
    if (isPassFilter(index))
        topLeft.setY(m_dragStart.y());
    // The centre as placeHandle puts it: a drag along one axis keeps the other value.
    const QSize size = m_draggedHandle->size();
    moveHandleTo(index, topLeft + QPoint(size.width() / 2, size.height() / 2));
    // Places the handle from the stored values, so it shows what the model holds and not the raw
    // pointer position.
    placeHandle(index);
}

void View_SelChEQ::mouseGraph(PAWidget&, QMouseEvent& event, bool&)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double-click in place of the second press, so it must start a press here too.
    case QEvent::MouseButtonDblClick:
        // A non-negative distance means that a pinch is under way.
        if (m_pinchDistance >= 0)
            return;
        m_pressPoint = event.pos();
        m_pointer = m_pressPoint;
        m_moved = false;
        if (m_pressTimer != 0)
            killTimer(m_pressTimer);
        m_pressTimer = startTimer(kPressDelayMs, Qt::PreciseTimer);
        return;
    case QEvent::MouseMove:
        m_pointer = event.pos();
        // While the delay runs, moves are just recorded; timerEvent picks the handle and then
        // catches up to m_pointer.
        if (m_pressTimer == 0)
            dragTo(m_pointer);
        return;
    case QEvent::MouseButtonRelease:
        // A release before the delay has passed picks at once, so quick taps and flicks are not
        // lost.
        if (m_pressTimer != 0) {
            killTimer(m_pressTimer);
            m_pressTimer = 0;
            pick();
            dragTo(event.pos());
        }
        if (m_draggedHandle != nullptr) {
            // A tap toggles if the handle was focused before the press; a drag does not.
            if (!m_moved && m_draggedHandle == m_previousHandle)
                (void)toggleKnobAssign();
            m_draggedHandle->setHandled(false);
            m_draggedHandle = nullptr;
            m_moved = false;
        }
        return;
    default:
        return;
    }
}

void View_SelChEQ::mouseHandle(PAWidget& widget, QMouseEvent& event, bool&)
{
    if (event.type() == QEvent::MouseButtonDblClick && !isOneKnobOn()) {
        resetGain(handleIndex(&widget));
        return;
    }
    // The graph takes it, in its own coordinates.
    event.ignore();
}

// Pinching steps the Q of the focused handle. It is refused in one-knob mode, during a drag, or
// when the handle has no Q slot or its Q label is hidden.
void View_SelChEQ::touchGraph(PAWidget&, QTouchEvent& event, bool& returnConsumed)
{
    if (isOneKnobOn()) {
        returnConsumed = false;
        return;
    }
    const int32_t index = handleIndex(m_focusedHandle);
    const uint32_t q = handleSlot(index, ColumnQ);
    if (index < 0 || m_draggedHandle != nullptr || !isLabelVisible(0) || q == SlotNone) {
        returnConsumed = false;
        return;
    }
    if (SelChEQHandles::fingersDown(event) != 2) {
        // Resets the baseline, so the next pinch starts afresh and mouseGraph accepts presses
        // again.
        m_pinchDistance = -1;
        returnConsumed = false;
        return;
    }
    // A pinch is no press.
    if (m_pressTimer != 0) {
        killTimer(m_pressTimer);
        m_pressTimer = 0;
    }
    const QList<QTouchEvent::TouchPoint>& points = event.touchPoints();
    const qreal distance = std::abs(points[0].pos().x() - points[1].pos().x());
    // The first two-finger event sets the baseline without stepping. The distance is horizontal,
    // so moving the fingers apart vertically has no effect.
    if (m_pinchDistance < 0) {
        m_pinchDistance = int32_t(distance);
        return;
    }
    // Fingers moving apart lower the Q.
    const int32_t steps = int32_t((m_pinchDistance - distance) / kPinchStep);
    // The baseline is kept when the movement is too small for a step, so a slow pinch adds up
    // until it reaches one.
    if (steps == 0)
        return;
    stepSlot(q, steps, 0, 2);
    m_pinchDistance = int32_t(distance);
}

void View_SelChEQ::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == m_pressTimer) {
        // Qt timers repeat, so the delay is ended by hand. The zero id also lets later moves drag
        // directly.
        killTimer(m_pressTimer);
        m_pressTimer = 0;
        pick();
        dragTo(m_pointer);
    } else if (id == m_curveTimer) {
        (void)renderCurve();
    } else if (id == m_analyserTimer) {
        // The editor draws no analyser: its tick has nothing to show.
        if (m_graph != nullptr && !isEditor())
            m_graph->update();
    } else {
        // Ids that match none of this page's timers belong to the base class.
        View_AbstractSelCh::timerEvent(event);
    }
}

} // namespace ZEPHRA
